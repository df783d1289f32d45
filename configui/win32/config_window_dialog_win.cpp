/*
 * Runs the configuration window's dialog. Create registers the control classes and builds the
 * dialog from its template; WM_INITDIALOG stores the object in DWLP_USER and runs OnInit, which
 * attaches the views and makes the logic. Procedure finds the object through DWLP_USER and runs
 * each later message through Handle inside GuardedDispatch, where window and tree notifications
 * become calls of the logic. Layout places the tree, splitter, buttons and page area from the
 * client size, the status bar's height and the splitter position.
 */
#include "configui/win32/config_window_dialog_win.h"

#include <commctrl.h>

#include "configui/configui_ids.h"
#include "configui/win32/pickers_win.h"
#include "configui/win32/guarded_dispatch_win.h"
#include "configui/window_layout.h"
#include "module/win32/module_instance_win.h"
#include "platform/system_error.h"
#include "widgets/win32/grid.h"
#include "widgets/win32/seven_segment_view.h"

namespace pvex {

ConfigWindowDialog::~ConfigWindowDialog() {
  if (dialog_ != nullptr && IsWindow(dialog_)) {
    KillTimer(dialog_, kLiveViewTimer);
    // Clearing the pointer first makes Procedure return FALSE for the messages DestroyWindow
    // sends, so none of them reaches the logic being torn down.
    SetWindowLongPtrA(dialog_, DWLP_USER, 0);
    DestroyWindow(dialog_);
  }
  dialog_ = nullptr;
  // The pages forward to the logic: they go first.
  pages_.Destroy();
  logic_.reset();
  keyboardHook_.Remove();
  // The classes are unregistered only after the dialog and the pages are gone, when no window of
  // theirs is left.
  UnregisterGridClass(ModuleInstance());
  UnregisterSevenSegmentClass(ModuleInstance());
}

void ConfigWindowDialog::OnModuleStop() {
  // The logic is null when Create failed; the hook is removed either way.
  if (logic_) GuardedDispatch([&] { logic_->OnModuleStop(); });
  keyboardHook_.Remove();
}

bool ConfigWindowDialog::Create(std::string* errorText) {
  // The template's tree, tab, status bar, up-down and list-view controls need their classes
  // registered before CreateDialogParamA builds them.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                                                     ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterGridClass(ModuleInstance());  // the key macro editor's grids are made with the pages
  RegisterSevenSegmentClass(ModuleInstance());  // the display page's preview
  // CreateDialogParamA sends WM_INITDIALOG before it returns, so OnInit has run by the time this
  // call comes back.
  dialog_ = CreateDialogParamA(ModuleInstance(), MAKEINTRESOURCEA(IDD_CONFIG_WINDOW), nullptr, Procedure,
                               reinterpret_cast<LPARAM>(this));
  if (dialog_ == nullptr) {
    if (errorText != nullptr) *errorText = ErrorMessageText(GetLastError());
    return false;
  }
  return true;
}

INT_PTR CALLBACK ConfigWindowDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<ConfigWindowDialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->dialog_ = window;
    GuardedDispatch([&] { self->OnInit(); });
    return TRUE;
  }
  auto* self = reinterpret_cast<ConfigWindowDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  // Messages before WM_INITDIALOG, before OnInit has made the logic, or after the destructor
  // cleared the pointer get the default handling.
  if (self == nullptr || !self->logic_) return FALSE;
  INT_PTR result = FALSE;
  GuardedDispatch([&] { result = self->Handle(message, wParam, lParam); });
  return result;
}

void ConfigWindowDialog::OnInit() {
  host_.SetOwner(dialog_);
  tree_.Attach(GetDlgItem(dialog_, IDC_DEVICE_TREE));
  statusBar_.Create({dialog_, IDC_STATUS_BAR, 100});
  frame_.Attach(dialog_, &statusBar_);
  frame_.SetVersionText(host_.versionString());
  splitter_.Attach(GetDlgItem(dialog_, IDC_SPLITTER));
  // Layout may clamp the dragged position and writes the clamped value back to splitterX_.
  splitter_.onDrag = [this](int x) {
    splitterX_ = x;
    Layout();
  };
  pickers_ = MakePickers(dialog_);
  // The frame serves as three of the views. The pickers must exist before this line, and the pages
  // are made after it because they take the logic's page sets and forward to it.
  logic_ = std::make_unique<CConfigWindow>(host_, ConfigWindowViews{tree_, pages_, frame_, frame_, *pickers_, frame_, keyboardHook_});
  pages_.Create(dialog_, logic_->pageSets(), *logic_);
  logic_->OnCreate();
  statusBar_.SetText(0, "Interface file : " + host_.table().configPath);

  // Start centred on the screen, at the template's size.
  RECT window{};
  GetWindowRect(dialog_, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // Example: on a 1920-pixel-wide screen, an 800-pixel-wide window goes to x = (1920 - 800) / 2 =
  // 560.
  SetWindowPos(dialog_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

INT_PTR ConfigWindowDialog::Result(LRESULT result) {
  SetWindowLongPtrA(dialog_, DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR ConfigWindowDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // This check comes before the switch because the message id is a function's result, not a
  // constant a case label can use.
  if (message == SilentVersionCheckMessage()) {
    host_.DeliverSilentVersionCheck();
    return TRUE;
  }
  switch (message) {
    case WM_SIZE:
      // A minimized window has an empty client area, and laying it out would squeeze every part to
      // nothing.
      if (wParam != SIZE_MINIMIZED) Layout();
      return TRUE;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      // The minimum width is derived for the client area and then turned into a window width,
      // including the menu bar flag TRUE.
      RECT frame{0, 0, MinimumWindowWidth(splitterX_ + kSplitterWidth), kMinWindowHeight};
      AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog_, GWL_STYLE)), TRUE,
                         static_cast<DWORD>(GetWindowLongA(dialog_, GWL_EXSTYLE)));
      limits->ptMinTrackSize.x = frame.right - frame.left;
      limits->ptMinTrackSize.y = kMinWindowHeight;
      return TRUE;
    }
    case WM_SHOWWINDOW:
      // lParam 0 means a ShowWindow call rather than a parent being minimized or restored. FALSE
      // lets the default handling go on.
      if (lParam == 0) {
        if (wParam != FALSE) {
          logic_->OnShown();
        } else {
          logic_->OnHidden();
        }
      }
      return FALSE;
    case WM_TIMER:
      if (wParam == kLiveViewTimer) logic_->OnTimer();
      return TRUE;
    case WM_COMMAND:
      // Enter and Esc arrive as IDOK and IDCANCEL: neither closes the window; Esc stops waiting
      // for a pressed input.
      if (LOWORD(wParam) == IDOK) return TRUE;
      if (LOWORD(wParam) == IDCANCEL) {
        logic_->OnEscape();
        return TRUE;
      }
      return logic_->OnCommand(LOWORD(wParam)) ? TRUE : FALSE;
    case WM_CLOSE:
      // The window is not destroyed here; CancelEdits decides what happens to it.
      logic_->CancelEdits();
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    default:
      return FALSE;
  }
}

INT_PTR ConfigWindowDialog::OnNotify(const NMHDR* header) {
  if (header == nullptr) return FALSE;
  if (header->idFrom == IDC_DEVICE_TREE) {
    switch (header->code) {
      case NM_CUSTOMDRAW:
        return Result(tree_.control().OnCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(const_cast<NMHDR*>(header))));
      case NM_CLICK:
      case NM_DBLCLK:
      case NM_RCLICK:
        OnTreeMouse(header->code);
        // Nonzero for NM_RCLICK keeps the control from passing the right click on as a
        // context-menu message.
        return Result(header->code == NM_RCLICK ? TRUE : FALSE);
      case TVN_KEYDOWN: {
        // Ctrl+C and Ctrl+V copy and paste the current item's settings.
        const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(header);
        // The key state's high bit is set while Ctrl is down. TVGN_CARET gives the focused item,
        // not the item under the cursor.
        if ((GetKeyState(VK_CONTROL) & 0x8000) != 0 && (key->wVKey == 'C' || key->wVKey == 'V')) {
          const HTREEITEM item = reinterpret_cast<HTREEITEM>(
              SendMessageA(header->hwndFrom, TVM_GETNEXTITEM, TVGN_CARET, 0));
          logic_->OnTreeShortcut(item, key->wVKey == 'C' ? ID_COPY_ITEM_SETTINGS : ID_PASTE_ITEM_SETTINGS);
          // Nonzero keeps the key out of the control's incremental search.
          return Result(TRUE);
        }
        return Result(FALSE);
      }
      case TVN_ITEMEXPANDINGA:
      case TVN_ITEMEXPANDINGW: {
        const auto* change = reinterpret_cast<const NMTREEVIEWA*>(header);
        // Only expansions are passed on, so the logic can fill a folder on its first expansion.
        // Returning FALSE lets the expansion go ahead.
        if ((change->action & TVE_EXPAND) != 0) logic_->OnTreeExpanding(change->itemNew.hItem);
        return Result(FALSE);
      }
      case TVN_SELCHANGEDA:
      case TVN_SELCHANGEDW: {
        const auto* change = reinterpret_cast<const NMTREEVIEWA*>(header);
        // Mouse selections arrive through NM_CLICK, so only keyboard changes are forwarded here.
        if (change->action == TVC_BYKEYBOARD) logic_->OnTreeKeyboardSelection(change->itemNew.hItem);
        return FALSE;
      }
      default:
        return FALSE;
    }
  }
  // Every tab control's selection change goes to the page area, which finds the tab control by its
  // handle.
  if (header->code == TCN_SELCHANGE) pages_.OnTabChanged(header->hwndFrom);
  return FALSE;
}

void ConfigWindowDialog::OnTreeMouse(UINT code) {
  POINT cursor{};
  GetCursorPos(&cursor);
  // The hit test needs tree client coordinates, and it uses the cursor position at the time the
  // notification is handled.
  ScreenToClient(tree_.control().handle(), &cursor);
  bool onItem = false;
  HTREEITEM item = tree_.control().HitTest(cursor, &onItem);
  switch (code) {
    case NM_CLICK:
      logic_->OnTreeLeftClick(item, onItem);
      return;
    case NM_DBLCLK:
      logic_->OnTreeDoubleClick(item, onItem);
      return;
    default:
      // Only NM_CLICK, NM_DBLCLK and NM_RCLICK reach here, so the default case is the right click.
      logic_->OnTreeRightClick(item, onItem);
      return;
  }
}

void ConfigWindowDialog::Layout() {
  RECT client{};
  GetClientRect(dialog_, &client);
  statusBar_.Layout();
  const WindowLayout layout = LayOutWindow(client.right, client.bottom, statusBar_.Height(), splitterX_);
  splitterX_ = layout.splitter.left;
  auto place = [this](int id, const LayoutRect& rect) {
    MoveWindow(GetDlgItem(dialog_, id), rect.left, rect.top, rect.width(), rect.height(), TRUE);
  };
  place(IDC_DEVICE_TREE, layout.tree);
  place(IDC_SPLITTER, layout.splitter);
  place(IDC_SAVE_AND_EXIT, layout.saveAndExit);
  place(IDC_CANCEL, layout.cancel);
  // The page area gets what the tree, splitter and buttons leave.
  pages_.Layout(layout.pageArea);
}

}  // namespace pvex
