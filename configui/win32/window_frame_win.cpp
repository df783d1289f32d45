/*
 * Carries out the window frame, menu bar and file chooser calls on one dialog window and its
 * status bar, both given through Attach before any call. Most calls go straight to a Win32
 * function on that dialog, and the status texts are dropped while no status bar is attached. The
 * "Device Tools" popup is built fresh from a menu state and destroyed after each use. The
 * "Transfer Settings" dialog's procedure reads the offered names from, and writes the chosen index
 * into, a TransferChoice passed in through the dialog's user data.
 */
#include "configui/win32/window_frame_win.h"

#include <algorithm>

#include "configui/configui_ids.h"
#include "configui/device_tools_menu.h"
#include "configui/win32/file_dialogs_win.h"
#include "configui/win32/guarded_dispatch_win.h"
#include "module/win32/module_instance_win.h"

namespace pvex {
namespace {

constexpr const char* kConfigurationFilter = "FSC Files (*.fsc)|*.fsc|All Files (*.*)|*.*||";
constexpr const char* kConfigurationExtension = "fsc";
constexpr const char* kNoMatchingDevices = "No Matching Devices Found";

// A linear search, made once per menu entry for each of the two state lists.
bool Contains(const std::vector<uint32_t>& commands, uint32_t command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// The "Transfer Settings" dialog: the names offered, and the chosen index once closed with OK.
struct TransferChoice {
  const std::vector<std::string>* names;
  int chosen = -1;
};

// Messages that come before WM_INITDIALOG find no user data yet, so choice is null. WM_INITDIALOG
// stores lParam, the caller's TransferChoice, for the later messages, and returning TRUE lets the
// dialog set the default focus.
INT_PTR CALLBACK TransferProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  GuardedDispatch([&] {
    auto* choice = reinterpret_cast<TransferChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
      case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        choice = reinterpret_cast<TransferChoice*>(lParam);
        HWND list = GetDlgItem(dialog, IDC_TRANSFER_TARGETS);
        // With no names the list shows only a disabled placeholder, and the selection check below
        // ignores it, so chosen stays -1 and even OK gives no target.
        if (choice->names->empty()) {
          SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoMatchingDevices));
          SendMessageA(list, CB_SETCURSEL, 0, 0);
          EnableWindow(list, FALSE);
        } else {
          for (const std::string& name : *choice->names) {
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
          }
        }
        result = TRUE;
        return;
      }
      case WM_COMMAND:
        if (choice == nullptr) return;
        // The index is taken on every selection change, also when the dialog is then cancelled;
        // the caller keeps it only when the result is IDOK.
        if (LOWORD(wParam) == IDC_TRANSFER_TARGETS && HIWORD(wParam) == CBN_SELCHANGE && !choice->names->empty()) {
          choice->chosen = static_cast<int>(SendDlgItemMessageA(dialog, IDC_TRANSFER_TARGETS, CB_GETCURSEL, 0, 0));
          result = TRUE;
        } else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
          EndDialog(dialog, LOWORD(wParam));
          result = TRUE;
        }
        return;
      default:
        return;
    }
  });
  return result;
}

}  // namespace

void WindowFrameWin::StartTimer(uint32_t milliseconds) { SetTimer(dialog_, kLiveViewTimer, milliseconds, nullptr); }

void WindowFrameWin::StopTimer() { KillTimer(dialog_, kLiveViewTimer); }

void WindowFrameWin::Hide() { ShowWindow(dialog_, SW_HIDE); }

bool WindowFrameWin::IsShown() { return IsWindowVisible(dialog_) != FALSE; }

void WindowFrameWin::EnableCloseButtons(bool enabled) {
  EnableWindow(GetDlgItem(dialog_, IDC_SAVE_AND_EXIT), enabled ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog_, IDC_CANCEL), enabled ? TRUE : FALSE);
}

void WindowFrameWin::SetStatusText(const std::string& text) {
  if (statusBar_ != nullptr) statusBar_->SetText(0, text);
}

void WindowFrameWin::SetHintText(const std::string& text) {
  if (statusBar_ != nullptr) statusBar_->SetText(1, text);
}

uint32_t WindowFrameWin::TrackDeviceTools(const DeviceToolsMenuState& state) {
  HMENU menu = CreatePopupMenu();
  // A menu that cannot be created reads as a dismissed menu: both give 0.
  if (menu == nullptr) return 0;
  // The title: shown bold, chosen by nothing.
  AppendMenuA(menu, MF_STRING | MF_DISABLED, 0, kDeviceToolsTitle);
  // By position, so item 0, the title, is the one drawn bold.
  SetMenuDefaultItem(menu, 0, TRUE);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  for (const MenuEntry& entry : kDeviceToolsEntries) {
    // An entry with command 0 stands for a separator.
    if (entry.command == 0) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    // Commands missing from state.enabled are grayed, not left out, so the menu keeps the same
    // shape.
    if (!Contains(state.enabled, entry.command)) flags |= MF_GRAYED;
    if (Contains(state.checked, entry.command)) flags |= MF_CHECKED;
    AppendMenuA(menu, flags, entry.command, entry.text);
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // The owner must be in the foreground, or the popup does not close when the user clicks outside
  // it.
  SetForegroundWindow(dialog_);
  // TPM_RETURNCMD makes the call return the chosen command id instead of posting WM_COMMAND, and 0
  // when the menu is dismissed.
  const UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                                        cursor.x, cursor.y, 0, dialog_, nullptr));
  DestroyMenu(menu);
  return command;
}

std::optional<size_t> WindowFrameWin::ChooseTransferTarget(const std::vector<std::string>& names) {
  TransferChoice choice{&names};
  const INT_PTR result = DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(IDD_TRANSFER_SETTINGS), dialog_,
                                         TransferProcedure, reinterpret_cast<LPARAM>(&choice));
  // No target when the dialog ended by Cancel, or by OK with nothing selected (chosen still -1).
  if (result != IDOK || choice.chosen < 0) return std::nullopt;
  return static_cast<size_t>(choice.chosen);
}

std::optional<std::string> WindowFrameWin::AskOpenPath() {
  return AskFileToOpen(dialog_, kConfigurationFilter, kConfigurationExtension);
}

std::optional<std::string> WindowFrameWin::AskSavePath() {
  return AskFileToSave(dialog_, kConfigurationFilter, kConfigurationExtension);
}

void WindowFrameWin::ShowAbout() {}

void WindowFrameWin::Beep() { MessageBeep(MB_OK); }

void WindowFrameWin::SetChecked(uint32_t command, bool checked) {
  // By command id, so the item is found wherever it sits in the bar's submenus.
  CheckMenuItem(GetMenu(dialog_), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void WindowFrameWin::EnableTopLevel(bool enabled) {
  HMENU bar = GetMenu(dialog_);
  const int count = GetMenuItemCount(bar);
  // Each top-level item is changed by its position; the items inside the submenus keep their own
  // state.
  for (int i = 0; i < count; ++i) {
    EnableMenuItem(bar, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  // EnableMenuItem alone does not repaint the menu bar.
  DrawMenuBar(dialog_);
}

std::optional<std::string> WindowFrameWin::ChooseFileToOpen(const std::string& filter,
                                                            const std::string& defaultExtension) {
  return AskFileToOpen(dialog_, filter, defaultExtension);
}

}  // namespace pvex
