/*
 * Turns the configuration window's events into work on the device tree, the selection, the live
 * view and the command objects, all of them members built in the constructor. A busy flag, set by
 * BusyScope while a command runs, makes the timer and the tree handlers return at once, including
 * while a command's modal dialog loop is running. Showing the window takes a snapshot of the table
 * and rebuilds the tree. Cancel restores that snapshot; Save and Exit deletes the devices marked
 * for removal and then saves. Both do their table work with the workers paused. Each rebuild first
 * cancels any running expand or collapse, stops the timer and drops the selection's tree item,
 * because the old item handles are gone.
 */
#include "configui/config_window.h"

#include <optional>

#include "configui/configui_ids.h"
#include "devices/worker_control.h"
#include "module/app_settings.h"
#include "platform/clock.h"

namespace pvex {
namespace {

// Marks the window busy for the time of one command, so that a timer tick or a message that a
// modal dialog's loop delivers meanwhile does not run into the half-done command.
class BusyScope {
 public:
  // Keeping the earlier value instead of writing false on exit lets scopes nest: an inner scope on
  // a window that is already busy leaves it busy when it ends.
  explicit BusyScope(bool& busy) : busy_(busy), was_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = was_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
  bool was_;
};

}  // namespace

// Initialisation follows the member order in the class: pageSets_ and tree_ are built before
// selection_, liveView_ and commands_, which take them by reference.
CConfigWindow::CConfigWindow(ConfigWindowHost& host, const ConfigWindowViews& views)
    : host_(host),
      treeView_(views.tree),
      pageArea_(views.pageArea),
      menu_(views.menu),
      frame_(views.frame),
      pickers_(views.pickers),
      files_(views.files),
      keyboardHook_(views.keyboardHook),
      tree_(views.tree),
      selection_(tree_, views.pageArea, pageSets_, host.table()),
      liveView_(tree_, selection_, pageSets_, views.pageArea),
      commands_(host, tree_, selection_, views.frame),
      fileCommands_(host, views.frame) {}

// Each option is read from the device tree section of the settings, and any non-zero value means
// on. The check marks are set from the same values, so the menu and options_ start in step.
void CConfigWindow::OnCreate() {
  SettingsStore& settings = host_.settings();
  options_.hideUnusedItems = ReadSetting(settings, "HideItems", SettingsReader::kDeviceTree) != 0;
  options_.hideInactivePorts = ReadSetting(settings, "HidePorts", SettingsReader::kDeviceTree) != 0;
  options_.hideInactiveModes = ReadSetting(settings, "HideModes", SettingsReader::kDeviceTree) != 0;
  menu_.SetChecked(ID_HIDE_UNUSED_ITEMS, options_.hideUnusedItems);
  menu_.SetChecked(ID_HIDE_INACTIVE_PORTS, options_.hideInactivePorts);
  menu_.SetChecked(ID_HIDE_INACTIVE_MODES, options_.hideInactiveModes);
}

// The expand or collapse is cancelled before BuildTree replaces the items it works on, and the
// timer is stopped while the tree is half built. The selection and the live view then forget
// handles of the old tree before the timer restarts at its rebuild period.
void CConfigWindow::RebuildTree() {
  EndExpansion();
  frame_.StopTimer();
  tree_.BuildTree(host_.table(), options_);
  selection_.ForgetTreeItem();
  liveView_.ForgetTabIcons();
  frame_.StartTimer(kTimerAfterBuildMs);
}

void CConfigWindow::OnShown() {
  // The window is busy for the whole method, so a tick from the timer started below cannot run
  // before the tree has been rebuilt.
  BusyScope busy(busy_);
  // The item that was selected the last time the window was shown loses its bold look and gets the
  // default colour before the selection goes back to device 0.
  if (TreeNode* node = tree_.NodeOf(selection_.current().treeItem)) {
    node->bold = false;
    node->colour = kTreeTextDefault;
    treeView_.SetBold(node->handle, false);
  }
  selection_.SetDevice(0);
  selection_.ForgetTreeItem();
  // Application Settings is selected through its tree item when there is one; otherwise only its
  // page set is shown.
  if (TreeItem root = tree_.applicationSettingsItem()) {
    selection_.SelectItem(root);
  } else {
    selection_.ShowPageSet(PageSetId::kApplicationSettings);
  }
  // This starts the timer at the shown period, but RebuildTree below restarts it at the rebuild
  // period.
  frame_.StartTimer(kTimerWhenShownMs);
  // The snapshot is taken before any edit, so CancelEdits returns the table to its state at this
  // point.
  host_.table().TakeSnapshot();
  RebuildTree();
  // The tree shows "Application Settings" as selected, which its page already is.
  if (TreeItem root = tree_.applicationSettingsItem()) treeView_.Select(root);
}

// Ends every momentary state: the expansion, waiting for a pressed input, the timer, and the
// selected item.
void CConfigWindow::OnHidden() {
  EndExpansion();
  ArmPressToSelect(false);
  frame_.StopTimer();
  selection_.LeaveItem();
}

void CConfigWindow::OnModuleStop() { OnHidden(); }

// Does nothing while a command is busy. Otherwise each tick continues an expansion, refreshes the
// live view with the current time, ticks the shown page set, and selects the input that
// press-to-select reports as pressed, if any.
void CConfigWindow::OnTimer() {
  if (busy_) return;
  if (expansion_.running()) StepExpansion();
  liveView_.Tick(host_.table(), options_, host_.clock().NowMs());
  if (PageSet* shown = pageSets_.Find(selection_.shownPageSet())) shown->Tick();
  if (std::optional<PressedInput> pressed = pressToSelect_.Check(host_.table())) SelectPressedInput(*pressed);
}

void CConfigWindow::StartExpansion(bool expand) {
  expansion_.Start(expand);
  frame_.SetHintText(expand ? kExpandingAllItems : kCollapsingAllItems);
  StepExpansion();  // a small tree is done at once
}

// Works in batches of kExpansionItemsPerStep until the walk is done or kExpansionMsPerTick has
// passed, and always runs at least one batch. The subtraction is unsigned, so it stays right
// across a wrap of NowMs: a start of 4294967290 and a now of 5 give 11 ms.
void CConfigWindow::StepExpansion() {
  Clock& clock = host_.clock();
  const uint32_t start = clock.NowMs();
  bool more = true;
  do {
    more = expansion_.Step(kExpansionItemsPerStep);
  } while (more && clock.NowMs() - start < kExpansionMsPerTick);
  // When the walk is done, the hint goes back to the press-to-select prompt if that is still
  // armed, and is blank otherwise.
  if (!more) frame_.SetHintText(pressToSelect_.armed() ? kPressASwitch : "");
}

// Does nothing when no expansion runs, so RebuildTree and OnHidden can call it every time.
void CConfigWindow::EndExpansion() {
  if (!expansion_.running()) return;
  expansion_.Cancel();
  frame_.SetHintText(pressToSelect_.armed() ? kPressASwitch : "");
}

void CConfigWindow::ArmPressToSelect(bool armed) {
  if (armed) {
    pressToSelect_.Arm(host_.table());
  } else {
    pressToSelect_.Disarm();
  }
  // The menu check mark and the hint follow the new state both when arming and when disarming.
  menu_.SetChecked(ID_SELECT_BY_PRESSING, armed);
  frame_.SetHintText(armed ? kPressASwitch : "");
}

// Press-to-select fires only once, because it is disarmed before the tree is searched.
// ShownInputOf adds the input's item if the hide option left it out. It returns null when the
// input's port has no inputs folder in the tree.
void CConfigWindow::SelectPressedInput(const PressedInput& pressed) {
  ArmPressToSelect(false);
  const TreeItem item = tree_.ShownInputOf(pressed.device, pressed.input);
  if (item == nullptr) {
    frame_.Beep();  // its port is hidden
    return;
  }
  treeView_.Select(item);
  treeView_.EnsureVisible(item);
  // The old item is left before the new one is selected, as the mouse handlers do.
  selection_.LeaveItem();
  selection_.SelectItem(item);
}

void CConfigWindow::OnTreeShortcut(TreeItem item, uint32_t command) {
  if (busy_) return;
  // A shortcut on a row without a node is ignored.
  TreeNode* node = tree_.NodeOf(item);
  if (node != nullptr) commands_.Execute(command, *node);
}

void CConfigWindow::OnEscape() {
  if (pressToSelect_.armed()) ArmPressToSelect(false);
}

// Any click leaves the current item, even a click on empty space. A click on a row's free space
// only moves the tree's highlight. A click on the item that is already selected does not select it
// again.
void CConfigWindow::OnTreeLeftClick(TreeItem item, bool onItem) {
  if (busy_) return;
  selection_.LeaveItem();
  if (item == nullptr) return;
  treeView_.Select(item);
  if (onItem && item != selection_.current().treeItem) selection_.SelectItem(item);
}

// A double click on an item node disables it through the tree commands. It then acts as a left
// click if the item is not yet the selected one. A double click on empty space does nothing.
void CConfigWindow::OnTreeDoubleClick(TreeItem item, bool onItem) {
  if (busy_ || item == nullptr) return;
  treeView_.Select(item);
  if (TreeNode* node = tree_.NodeOf(item); node != nullptr && node->IsItem()) commands_.DisableItem(*node);
  if (item != selection_.current().treeItem) OnTreeLeftClick(item, onItem);
}

void CConfigWindow::OnTreeRightClick(TreeItem item, bool onItem) {
  if (busy_) return;
  // Selecting first builds the popup's state for the item under the cursor.
  OnTreeLeftClick(item, onItem);
  ShowDeviceTools(item);
}

// A folder's items are added on its first expansion; later calls to Populate do nothing.
void CConfigWindow::OnTreeExpanding(TreeItem item) {
  if (TreeNode* node = tree_.NodeOf(item)) tree_.Populate(*node);
}

void CConfigWindow::OnTreeKeyboardSelection(TreeItem item) {
  // An item that is already selected is not selected again.
  if (busy_ || item == nullptr || item == selection_.current().treeItem) return;
  selection_.LeaveItem();
  selection_.SelectItem(item);
}

// The popup runs while the window is busy. A command that the tree commands handle for the node
// ends here. Any other command, including any command chosen over empty space where node is null,
// goes to OnCommand.
void CConfigWindow::ShowDeviceTools(TreeItem item) {
  BusyScope busy(busy_);
  TreeNode* node = tree_.NodeOf(item);
  const CDevice* device = node != nullptr ? host_.table().device(node->device) : nullptr;
  DeviceToolsMenuState state = DeviceToolsStateFor(node, device, options_);
  if (pressToSelect_.armed()) state.checked.push_back(ID_SELECT_BY_PRESSING);
  const uint32_t command = frame_.TrackDeviceTools(state);
  if (command == 0) return;
  if (node != nullptr && commands_.Execute(command, *node)) return;
  // OnCommand returns at once while busy_ is set, so the flag is cleared first. When this scope
  // ends, busy_ goes back to the value it had on entry.
  busy_ = false;  // the menu is closed; the command runs as if chosen from the menu bar
  OnCommand(command);
}

// Returns true for every known id, even when the command is skipped because the window is busy or
// locked. locked_ blocks only Save and Exit, Cancel and File Exit.
bool CConfigWindow::OnCommand(uint32_t command) {
  if (busy_) return true;
  BusyScope busy(busy_);
  switch (command) {
    case IDC_SAVE_AND_EXIT:
      if (!locked_) SaveAndExit();
      return true;
    case IDC_CANCEL:
    case ID_FILE_EXIT:
      if (!locked_) CancelEdits();
      return true;
    case ID_FILE_LOAD:
      LoadFile();
      return true;
    case ID_FILE_SAVE:
      selection_.LeaveItem();  // a lamp test is never saved on
      fileCommands_.Save();
      return true;
    case ID_FILE_SAVE_AS:
      selection_.LeaveItem();
      fileCommands_.SaveAs();
      return true;
    case ID_SOFTWARE_VERSION_CHECK:
      host_.CheckForUpdates();
      return true;
    case ID_HELP_TOPICS:
      host_.OpenHelpFile();
      return true;
    case ID_ABOUT:
      frame_.ShowAbout();
      return true;
    case ID_REFRESH_DEVICE_LIST:
      host_.RefreshDevices();
      return true;
    case ID_HIDE_UNUSED_ITEMS:
      ToggleOption("HideItems", options_.hideUnusedItems, command);
      return true;
    case ID_HIDE_INACTIVE_PORTS:
      ToggleOption("HidePorts", options_.hideInactivePorts, command);
      return true;
    case ID_HIDE_INACTIVE_MODES:
      ToggleOption("HideModes", options_.hideInactiveModes, command);
      return true;
    case ID_SELECT_BY_PRESSING:
      ArmPressToSelect(!pressToSelect_.armed());
      return true;
    case ID_EXPAND_ALL:
      StartExpansion(true);
      return true;
    case ID_COLLAPSE_ALL:
      StartExpansion(false);
      return true;
    default:
      return false;
  }
}

void CConfigWindow::ToggleOption(const char* name, bool& option, uint32_t command) {
  // The selected item may be gone from the new tree: its lamp test ends here.
  selection_.LeaveItem();
  // ToggleHideOption returns the stored value, so options_ follows the settings store rather than
  // flipping on its own.
  option = ToggleHideOption(host_.settings(), name, option ? 1 : 0) != 0;
  menu_.SetChecked(command, option);
  // The item that was selected stays selected when the new tree still lists it.
  const Selection before = selection_.current();
  TreeExpansion::Run(tree_, /*expand=*/false);
  RebuildTree();
  TreeItem again = nullptr;
  if (before.HasItem()) {
    // Port displays are looked up by their port and every other kind by item index, which is the
    // third argument ItemOf expects.
    again = tree_.ItemOf(before.device, before.kind, before.kind == kTreePortDisplay ? before.port : before.item);
  }
  if (again != nullptr) {
    treeView_.Select(again);
    treeView_.EnsureVisible(again);
    selection_.SelectItem(again);
  } else if (before.treeItem != nullptr) {
    selection_.ClearSelection();
  }
}

void CConfigWindow::LoadFile() {
  // A failed load leaves the window as it was. A successful one refreshes the devices, rebuilds
  // the tree and selects Application Settings.
  if (!fileCommands_.Load()) return;
  frame_.SetStatusText("Interface file : " + host_.table().configPath);
  selection_.ClearSelection();
  host_.RefreshDevices();
  RebuildTree();
  if (TreeItem root = tree_.applicationSettingsItem()) {
    treeView_.Select(root);
    selection_.SelectItem(root);
  }
}

void CConfigWindow::SaveAndExit() {
  ArmPressToSelect(false);
  selection_.LeaveItem();
  frame_.StopTimer();
  WorkerControl& workers = host_.workers();
  // The workers are paused while devices marked for removal are deleted and the file is saved.
  workers.PauseWorkers();
  DeviceTable& table = host_.table();
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    const CDevice* device = table.device(slot);
    if (device != nullptr && device->pendingRemoval != 0) table.DeleteDevice(slot);
  }
  const bool saved = fileCommands_.Save();
  workers.RunWorkers();
  // A failed save leaves the window open (its box said so), so that the user can save elsewhere.
  if (!saved && table.configPath != "NONE") {
    frame_.StartTimer(kTimerAfterBuildMs);
    return;
  }
  frame_.Hide();
}

void CConfigWindow::CancelEdits() {
  ArmPressToSelect(false);
  selection_.LeaveItem();
  frame_.StopTimer();
  {
    WorkerControl& workers = host_.workers();
    workers.PauseWorkers();
    // The snapshot from OnShown is restored while the workers are paused.
    host_.table().RestoreSnapshot();
    workers.RunWorkers();
  }
  selection_.ForgetTreeItem();
  frame_.Hide();
}

// The host calls this before it closes the cards and detects them again. AfterDeviceRefresh
// rebuilds the tree, and the rebuild restarts the timer.
void CConfigWindow::BeforeDeviceRefresh() {
  ArmPressToSelect(false);
  selection_.LeaveItem();
  selection_.ClearSelection();
  frame_.StopTimer();
}

void CConfigWindow::AfterDeviceRefresh() { RebuildTree(); }

std::string CConfigWindow::TreeItemText(TreeItem item) { return item != nullptr ? treeView_.Label(item) : std::string(); }

TreeItem CConfigWindow::TreeParent(TreeItem item) { return item != nullptr ? treeView_.Parent(item) : nullptr; }

std::string CConfigWindow::TreeBaseLabel(TreeItem item) {
  const TreeNode* node = tree_.NodeOf(item);
  return node != nullptr ? node->BaseLabel() : std::string();
}

void CConfigWindow::SetTreeItemText(TreeItem item, const std::string& text) {
  if (item != nullptr) treeView_.SetLabel(item, text);
}

MessageBoxes& CConfigWindow::boxes() { return host_.boxes(); }

// Only a selected input of an existing device can be tested. The request is queued for the
// workers, and the result is whether Post accepted it.
bool CConfigWindow::TestSelectedInput(InputTestKind kind) {
  const Selection& selected = selection_.current();
  if (selected.treeItem == nullptr || selected.kind != kTreeInput) return false;
  const CDevice* device = host_.table().device(selected.device);
  if (device == nullptr) return false;
  return host_.workerRequests().inputTests.Post({selected.device, device, selected.item, kind});
}

// While the window is locked, its close buttons and top-level menus are disabled, and OnCommand
// skips Save and Exit, Cancel and File Exit.
void CConfigWindow::LockWindow(bool locked) {
  locked_ = locked;
  frame_.EnableCloseButtons(!locked);
  menu_.EnableTopLevel(!locked);
}

}  // namespace pvex
