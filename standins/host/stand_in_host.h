#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "simdata/module_interface.h"
#include "standins/host/aircraft_model.h"
#include "standins/host/host_platform.h"
#include "standins/host/scenario.h"
#include "standins/host/transcript.h"
#include "standins/host/ui_driver.h"
#include "standins/qxusb/virtual_card.h"

namespace pvex::standins {

struct HostOptions {
  std::string moduleFile;  // relative to the simulator folder
  bool traceReads = false;
  bool window = true;      // Windows only
};

// The stand-in simulator: loads its libraries, opens its window, loads the module, hands it the
// panel table, plays the scenario and unloads the module, writing everything to the transcript.
//
// Threads: Run and the scenario steps on the main thread; SendEvent and ReadVariable on whatever
// thread the module calls them from.
class StandInHost {
 public:
  StandInHost(Transcript& transcript, Scenario scenario, HostOptions options);
  ~StandInHost();
  StandInHost(const StandInHost&) = delete;
  StandInHost& operator=(const StandInHost&) = delete;

  // The whole run; returns the exit status (0, or 1 when a problem was reported).
  int Run();

  // The two panel-table operations.
  void SendEvent(uint32_t eventId, uint32_t parameter);
  void ReadVariable(VariableRecord* record);

 private:
  struct SimulatorLibrary {
    std::string name;  // GLOBAL, PANELS, FLIGHT
    Library library = nullptr;
    uint8_t* base = nullptr;
  };

  struct Watch {
    std::string library;
    uint8_t* address = nullptr;
    int64_t distance = 0;
    std::vector<uint8_t> last;
  };

  struct DriverControl {
    Library library = nullptr;
#define PVEX_CONTROL_MEMBER(name, type) type name = nullptr;
    PVEX_VIRTUAL_CARD_PROCEDURES(PVEX_CONTROL_MEMBER)
#undef PVEX_CONTROL_MEMBER
  };

  void LoadSimulatorLibraries();
  // Runs steps until one has to wait; false once every step is done. Re-entered calls (from a
  // message loop inside a step) only observe.
  bool Advance();
  // Reports what the driver recorded, changes of watched memory and message boxes.
  void Observe();
  // Runs or continues the step; false while it waits.
  bool RunStep(const Step& step);

  void LoadModule();
  void CheckExports();
  void LoadDriver();
  void CallInit();
  void CallDeinit();
  void UnloadModule();
  void ReportLog();

  SimulatorLibrary* FindLibrary(const std::string& name);
  bool RequireDriver(const Step& step);
  uint32_t StoreText(const std::string& text);

  Transcript& transcript_;
  Scenario scenario_;
  HostOptions options_;
  AircraftModel model_;
  std::unique_ptr<BoxObserver> boxes_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<UiDriver> ui_;
  int uiPhase_ = 0;  // of the ui step that runs now
  std::vector<SimulatorLibrary> libraries_;
  std::vector<Watch> watches_;
  DriverControl driver_;
  uint32_t mainThread_ = 0;

  // The module and its exports.
  Library module_ = nullptr;
  ModuleLinkage* linkage_ = nullptr;
  ModuleImportTable* importTable_ = nullptr;

  // Scenario progress (main thread).
  size_t next_ = 0;
  bool stepStarted_ = false;
  uint32_t stepStartMs_ = 0;
  size_t waitCursor_ = 0;  // wait-for looks at the transcript from this line on
  bool advancing_ = false;

  // Texts for text variables, below 4 GiB (main thread writes, the module reads).
  uint8_t* textArena_ = nullptr;
  size_t textUsed_ = 0;

  std::atomic<bool> traceReads_{false};
  std::mutex readMutex_;  // guards unknownReads_
  std::set<uint32_t> unknownReads_;
};

}  // namespace pvex::standins
