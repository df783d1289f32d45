// A stand-in for the real module, for testing the stand-in host and the virtual driver without
// it. It exports the module's four entries and, once started:
//   - logs to pvex.log in its own folder, as the real module does;
//   - shows a message box in module_init when the byte at GLOBAL + 0x3290 is not zero;
//   - binds the cards of "qxmodules\qxusb" and starts one worker thread that sends AP_MASTER
//     once, then every 10 ms reads every card's inputs and sends GEAR_DOWN / GEAR_UP (parameter:
//     the line) for each line that turns on / off, reads GEAR_HANDLE_POS and writes it as lamp
//     word 0 of card 0's first direct output port, and writes GLOBAL + 0x3281 = GLOBAL + 0x3280
//     + 1 while 0x3280 is not zero;
//   - writes VOR1_IDENTITY's text to card 0's first multiplexed port once;
//   - on Windows, hooks the simulator's window: WM_INITMENU adds "&Stand-in module..." (2005)
//     to the fourth menu, WM_COMMAND 2005 sends event 0x10001 with parameter 2005 from the main
//     thread and shows a message box.

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "devices/driver_library.h"
#include "platform/loaded_module.h"
#include "platform/log_file.h"
#include "platform/message_boxes.h"
#include "platform/module_file.h"
#include "simdata/module_interface.h"

#ifdef _WIN32
#define PVEX_MODULE_EXPORT
#else
#define PVEX_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
PVEX_MODULE_EXPORT void PVEX_STDCALL module_init();
PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit();
}

extern "C" {

PVEX_MODULE_EXPORT pvex::ModuleLinkage Linkage = {
    pvex::kModuleId,
    reinterpret_cast<pvex::LinkageWord>(&module_init),
    reinterpret_cast<pvex::LinkageWord>(&module_deinit),
    0,
    0,
    pvex::kSimulatorVersion,
    0,
    0};

PVEX_MODULE_EXPORT pvex::ModuleImportTable ImportTable = {{{pvex::kPanelTableImportId, nullptr}, {0, nullptr}}};

}  // extern "C"

namespace pvex::standins {
namespace {

constexpr uint32_t kApMaster = 0x1002C;
constexpr uint32_t kGearUp = 0x1021F;
constexpr uint32_t kGearDown = 0x10220;
constexpr uint32_t kCommandEvent = 0x10001;
constexpr uint32_t kGearHandlePosition = 331;
constexpr uint32_t kVor1Identity = 47;
constexpr uint32_t kMenuCommand = 2005;

class StandInModule {
 public:
  void Start() {
    log_.SetPath(FolderOfPath(OwnModulePath()) + "pvex.log");
    log_.Start("standin module: module_init\n");
    global_ = FindLoadedModuleBase("GLOBAL.DLL");
    const bool panels = FindLoadedModuleBase("PANELS.DLL") != nullptr;
    const bool flight = FindLoadedModuleBase("FLIGHT.DLL") != nullptr;
    log_.Append(std::string("standin module: GLOBAL.DLL ") + (global_ ? "found" : "missing") + ", PANELS.DLL " +
                (panels ? "found" : "missing") + ", FLIGHT.DLL " + (flight ? "found" : "missing") + "\n");
    if (global_ != nullptr && global_[0x3290] != 0) {
      PlatformMessageBoxes().Show("Stand-in module started", "Stand-in module", kBoxOk);
    }

    driver_.Load();
    int count = 0;
    if (driver_.DetectHID(&count, identities_.data()).value_or(0) == 0) count = 0;
    count_ = count;
    for (int i = 0; i < count_; ++i) driver_.RetrieveStatus(&identities_[i], &statuses_[i]);
    log_.Append("standin module: " + std::to_string(count_) + " cards\n");
    InstallHooks();
    stop_ = false;
    worker_ = std::thread([this] { Work(); });
  }

  void Stop() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    RemoveHooks();
    driver_.CloseDevices(count_, identities_.data());
    log_.Append("standin module: module_deinit\n");
  }

  void SendEvent(uint32_t eventId, uint32_t parameter) {
    void** table = static_cast<void**>(ImportTable.entries[0].pointer);
    if (table == nullptr) return;
    reinterpret_cast<SendEventFunction>(table[kSendEventSlot])(eventId, parameter);
  }

  void ReadVariable(VariableRecord* record) {
    void** table = static_cast<void**>(ImportTable.entries[0].pointer);
    if (table == nullptr) return;
    reinterpret_cast<ReadVariableFunction>(table[kReadVariableSlot])(record);
  }

 private:
  // The first present port of the card that is an output port of the given mode, or -1.
  int FirstOutputPort(int card, uint8_t mode) const {
    for (int p = 0; p < identities_[card].portCount && p < static_cast<int>(kMaxPorts); ++p) {
      const DeviceStatus& status = statuses_[card];
      if (status.portPresent[p] && !status.portIsInput[p] && status.portMode[p] == mode) return p;
    }
    return -1;
  }

  double ReadNumber(uint32_t id) {
    VariableRecord record{};
    record.id = id;
    ReadVariable(&record);
    double value = 0;
    std::memcpy(&value, record.value, sizeof value);
    return value;
  }

  void Work() {
    SendEvent(kApMaster, 0);
    WriteIdentityText();
    std::vector<std::vector<uint8_t>> previous(count_, std::vector<uint8_t>(kMaxInputs, 0));
    std::vector<int> lastResult(count_, 2);
    double gear = -1;
    while (!stop_) {
      for (int card = 0; card < count_; ++card) {
        uint8_t states[kMaxInputs] = {};
        const int result = driver_.ReadInputData(&identities_[card], states).value_or(1);
        if (result != lastResult[card]) {
          log_.Append("standin module: card " + std::to_string(card) + " read result " + std::to_string(result) + "\n");
          lastResult[card] = result;
        }
        if (result != 2) continue;
        for (uint32_t line = 0; line < kMaxInputs; ++line) {
          if (states[line] == previous[card][line]) continue;
          previous[card][line] = states[line];
          SendEvent(states[line] ? kGearDown : kGearUp, line);
        }
      }
      const double position = ReadNumber(kGearHandlePosition);
      if (position != gear && count_ > 0) {
        gear = position;
        const int port = FirstOutputPort(0, /*mode=*/0);
        uint32_t words[kDirectOutputsPerPort] = {};
        words[0] = gear != 0 ? 1 : 0;
        if (port >= 0) driver_.WriteDirectOutput(&identities_[0], port, words);
      }
      if (global_ != nullptr && global_[0x3280] != 0) global_[0x3281] = static_cast<uint8_t>(global_[0x3280] + 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void WriteIdentityText() {
    if (count_ == 0) return;
    const int port = FirstOutputPort(0, /*mode=*/1);
    if (port < 0) return;
    VariableRecord record{};
    record.id = kVor1Identity;
    ReadVariable(&record);
    uint32_t address = 0;
    std::memcpy(&address, record.value, sizeof address);
    const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    driver_.WriteDisplayOutput(&identities_[0], port, text != nullptr ? text : "", /*level=*/10);
  }

#ifdef _WIN32
  static LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CommandHook(int code, WPARAM wParam, LPARAM lParam);

  void InstallHooks() {
    HWND window = FindWindowA("FS98MAIN", nullptr);
    if (window == nullptr) return;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    menuHook_ = SetWindowsHookExA(WH_CALLWNDPROC, MenuHook, nullptr, thread);
    commandHook_ = SetWindowsHookExA(WH_GETMESSAGE, CommandHook, nullptr, thread);
  }

  void RemoveHooks() {
    if (menuHook_ != nullptr) UnhookWindowsHookEx(menuHook_);
    if (commandHook_ != nullptr) UnhookWindowsHookEx(commandHook_);
    menuHook_ = commandHook_ = nullptr;
  }

  HHOOK menuHook_ = nullptr;
  HHOOK commandHook_ = nullptr;
#else
  void InstallHooks() {}
  void RemoveHooks() {}
#endif

  FileLog log_;
  DriverLibrary driver_;
  std::vector<DeviceIdentity> identities_ = std::vector<DeviceIdentity>(kMaxDevices);
  std::vector<DeviceStatus> statuses_ = std::vector<DeviceStatus>(kMaxDevices);
  int count_ = 0;
  uint8_t* global_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

StandInModule& Module() {
  static StandInModule module;
  return module;
}

#ifdef _WIN32
LRESULT CALLBACK StandInModule::MenuHook(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_INITMENU) {
    HMENU fourth = GetSubMenu(reinterpret_cast<HMENU>(message->wParam), 3);
    if (fourth != nullptr && GetMenuState(fourth, kMenuCommand, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
      AppendMenuA(fourth, MF_STRING, kMenuCommand, "&Stand-in module...");
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK StandInModule::CommandHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_COMMAND &&
      LOWORD(message->wParam) == kMenuCommand) {
    Module().SendEvent(kCommandEvent, kMenuCommand);
    MessageBoxA(message->hwnd, "Command 2005 received", "Stand-in module", MB_OK);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
#endif

}  // namespace
}  // namespace pvex::standins

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_init() { pvex::standins::Module().Start(); }

extern "C" PVEX_MODULE_EXPORT void PVEX_STDCALL module_deinit() { pvex::standins::Module().Stop(); }
