/*
 * FakeWindow wires these fakes together. It builds a CConfigWindow on the host and seven view
 * fakes, points the host back at the window and runs OnCreate, so every test starts with a created
 * window. Each fake keeps its last argument or a call count in public fields the test reads, and
 * answers from public fields the test sets beforehand. FakeConfigHost appends each command it
 * receives to calls as text, in order, so a test can compare a whole sequence of host actions.
 */
#pragma once

// Fakes of the configuration window's screen ports and of its host, recording what the logic
// asks of them and answering the modal dialogs with scripted choices.

#include <algorithm>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "configui/config_window.h"
#include "configui/config_window_host.h"
#include "configui/page_context.h"
#include "configui/ui_ports.h"
#include "devices/device_table.h"
#include "devices/worker_control.h"
#include "engine/worker_requests.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_keyboard_hook.h"
#include "tests/support/fake_tree_view.h"
#include "tests/support/memory_settings.h"
#include "tests/support/recording_message_boxes.h"

namespace pvex::testing {

class FakePageArea final : public PageArea {
 public:
  void ShowPageSet(PageSetId set) override { shown = set; }
  // Only the latest state per (page set, tab) pair is kept, while tabIconChanges counts every
  // call, repeats included.
  void SetTabRecordIcon(PageSetId set, int tab, bool recordIsSet) override {
    tabIcons[{set, tab}] = recordIsSet;
    ++tabIconChanges;
  }
  PageSetId shown = PageSetId::kNone;
  std::map<std::pair<PageSetId, int>, bool> tabIcons;
  int tabIconChanges = 0;
};

class FakeMenuBar final : public MenuBar {
 public:
  void SetChecked(uint32_t command, bool isChecked) override { checked[command] = isChecked; }
  void EnableTopLevel(bool enabled) override { topLevelEnabled = enabled; }
  std::map<uint32_t, bool> checked;
  bool topLevelEnabled = true;
};

class FakeWindowFrame final : public WindowFrame {
 public:
  void StartTimer(uint32_t milliseconds) override {
    timerMs = milliseconds;
    timerRuns = true;
  }
  void StopTimer() override { timerRuns = false; }
  void Hide() override { shown = false; }
  bool IsShown() override { return shown; }
  void EnableCloseButtons(bool enabled) override { closeButtonsEnabled = enabled; }
  void SetStatusText(const std::string& text) override { statusText = text; }
  void SetHintText(const std::string& text) override { hintText = text; }
  // Keeps the state the window built, for MenuEnables and MenuChecks to query later, and returns
  // menuChoice as the picked command (0 unless set).
  uint32_t TrackDeviceTools(const DeviceToolsMenuState& state) override {
    lastMenu = state;
    ++menusShown;
    return menuChoice;
  }
  // transferChoice starts empty, which the window receives as no target chosen.
  std::optional<size_t> ChooseTransferTarget(const std::vector<std::string>& names) override {
    transferNames = names;
    return transferChoice;
  }
  std::optional<std::string> AskOpenPath() override { return openPath; }
  std::optional<std::string> AskSavePath() override {
    ++saveDialogs;
    return savePath;
  }
  void ShowAbout() override { ++aboutShown; }
  void Beep() override { ++beeps; }

  // Answers only for the most recent menu tracked, and false before any.
  bool MenuEnables(uint32_t command) const {
    return std::find(lastMenu.enabled.begin(), lastMenu.enabled.end(), command) != lastMenu.enabled.end();
  }
  bool MenuChecks(uint32_t command) const {
    return std::find(lastMenu.checked.begin(), lastMenu.checked.end(), command) != lastMenu.checked.end();
  }

  bool shown = true;
  bool timerRuns = false;
  uint32_t timerMs = 0;
  bool closeButtonsEnabled = true;
  std::string statusText;
  std::string hintText;
  DeviceToolsMenuState lastMenu;
  int menusShown = 0;
  uint32_t menuChoice = 0;
  std::vector<std::string> transferNames;
  std::optional<size_t> transferChoice;
  std::optional<std::string> openPath;
  std::optional<std::string> savePath;
  int saveDialogs = 0;
  int aboutShown = 0;
  int beeps = 0;
};

class FakePickers final : public Pickers {
 public:
  // Answers are used front first, one per call. An empty queue answers nullopt like a cancel.
  // Every call is recorded in asked, answered or not.
  std::optional<size_t> Pick(Catalogue catalogue) override {
    asked.push_back(catalogue);
    if (answers.empty()) return std::nullopt;
    const std::optional<size_t> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<std::optional<size_t>> answers;  // nullopt: cancelled
  std::vector<Catalogue> asked;
};

class FakeFileChooser final : public FileChooser {
 public:
  // Each call returns the same answer, and the arguments of every call are kept in order.
  std::optional<std::string> ChooseFileToOpen(const std::string& filter, const std::string& extension) override {
    filters.push_back(filter);
    extensions.push_back(extension);
    return answer;
  }
  std::optional<std::string> answer;
  std::vector<std::string> filters;
  std::vector<std::string> extensions;
};

// The application as the window sees it: a real device table, recorded workers and commands.
class FakeConfigHost final : public ConfigWindowHost, public WorkerControl {
 public:
  DeviceTable& table() override { return deviceTable; }
  WorkerControl& workers() override { return *this; }
  WorkerRequests& workerRequests() override { return requests; }
  SettingsStore& settings() override { return settingsStore; }
  MessageBoxes& boxes() override { return messageBoxes; }
  Clock& clock() override { return fakeClock; }
  // Brackets the test's onRefresh with the window's BeforeDeviceRefresh and AfterDeviceRefresh. A
  // test can then change the device table in between, as a real refresh would. Both window calls
  // are skipped while window is null.
  void RefreshDevices() override {
    calls.push_back("refresh");
    if (window != nullptr) window->BeforeDeviceRefresh();
    if (onRefresh) onRefresh();
    if (window != nullptr) window->AfterDeviceRefresh();
  }
  bool LoadConfiguration(const std::string& path) override {
    calls.push_back("load " + path);
    return loadResult;
  }
  bool SaveConfiguration(const std::string& path) override {
    // " (paused)" records that PauseWorkers was called with no RunWorkers since, so tests can
    // check that saving happens with workers paused. savedOrder copies deviceOrder before onSave
    // runs.
    calls.push_back("save " + path + (paused ? " (paused)" : ""));
    savedOrder = deviceTable.deviceOrder;
    if (onSave) onSave();
    return saveResult;
  }
  void CheckForUpdates() override { calls.push_back("version check"); }
  void OpenHelpFile() override { calls.push_back("help"); }
  void StartSilentVersionCheck() override { calls.push_back("silent version check"); }
  void OpenWebPage(const std::string& address) override { calls.push_back("web " + address); }
  void PauseWorkers() override {
    paused = true;
    calls.push_back("pause");
  }
  void RunWorkers() override {
    paused = false;
    calls.push_back("run");
  }

  DeviceTable deviceTable;
  MemorySettings settingsStore;
  RecordingMessageBoxes messageBoxes;
  FakeClock fakeClock;
  WorkerRequests requests;
  // Set by FakeWindow's constructor; stays null when a host is used on its own.
  CConfigWindow* window = nullptr;
  std::function<void()> onRefresh;
  std::function<void()> onSave;  // runs while the configuration is saved
  std::vector<std::string> calls;
  std::list<size_t> savedOrder;
  // Returned by LoadConfiguration and SaveConfiguration whatever the path.
  bool loadResult = true;
  bool saveResult = true;
  bool paused = false;
};

// A configuration window on fakes, as the tests of the window and of the pages use it.
struct FakeWindow {
  // Members are built in declaration order, so the host and views exist before window, which is
  // declared last and receives references to them. Moving window up would hand it unbuilt objects.
  FakeWindow() : window(host, ConfigWindowViews{tree, pageArea, menu, frame, pickers, files, keyboardHook}) {
    host.window = &window;
    // The back pointer is set before OnCreate, so a refresh requested during OnCreate can already
    // call into the window.
    window.OnCreate();
  }
  FakeConfigHost host;
  FakeTreeView tree;
  FakePageArea pageArea;
  FakeMenuBar menu;
  FakeWindowFrame frame;
  FakePickers pickers;
  FakeFileChooser files;
  FakeKeyboardHook keyboardHook;
  CConfigWindow window;
};

}  // namespace pvex::testing
