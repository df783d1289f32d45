/*
 * Runs the catalogue picker as a modal dialog. Pick puts a PickerSession on its stack and passes
 * it to PickerProcedure. On WM_INITDIALOG, PickerProcedure stores the session, builds the
 * CataloguePicker over the dialog's controls and subclasses the filter edit with FilterProcedure,
 * so that Up and Down reach the picker. After that, commands go to the picker. Close restores the
 * edit's own procedure before the dialog ends, so nothing refers to the session once Pick returns;
 * the chosen index comes back through PickersWin's selectedIndex_.
 */
#include "configui/win32/pickers_win.h"

#include "configui/configui_ids.h"
#include "configui/pages/catalogue_picker.h"
#include "configui/win32/dialog_controls_win.h"
#include "configui/win32/guarded_dispatch_win.h"
#include "module/win32/module_instance_win.h"

namespace pvex {
namespace {

const char* CaptionOf(Catalogue catalogue) {
  switch (catalogue) {
    case Catalogue::kEvents:
      return "Select FS Key";
    case Catalogue::kTokens:
      return "Select FS Token";
  }
  // Reached only for a value outside the enum, which gives an empty caption.
  return "";
}

// One opened picker: the dialog's controls, the logic on them, the filter edit's own window
// procedure (the dialog takes its Up and Down keys).
struct PickerSession {
  Catalogue catalogue;
  // Points at the PickersWin's selectedIndex_, which outlives the session.
  size_t* selectedIndex;
  DialogControls controls;
  std::unique_ptr<CataloguePicker> picker;
  WNDPROC filterProcedure = nullptr;
};

LRESULT CALLBACK FilterProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* session = reinterpret_cast<PickerSession*>(GetWindowLongPtrA(edit, GWLP_USERDATA));
  if (session == nullptr) return DefWindowProcA(edit, message, wParam, lParam);
  // Up and Down go to the picker and return 0, so the edit never sees them; every other message
  // goes on to the edit's own procedure.
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && session->picker) {
    GuardedDispatch([&] {
      session->picker->OnFilterKey(wParam == VK_UP ? CataloguePicker::FilterKey::kUp
                                                   : CataloguePicker::FilterKey::kDown);
    });
    return 0;
  }
  return CallWindowProcA(session->filterProcedure, edit, message, wParam, lParam);
}

void Close(HWND dialog, PickerSession* session, int result) {
  if (HWND filter = GetDlgItem(dialog, IDC_PICKER_FILTER); filter != nullptr && session->filterProcedure != nullptr) {
    // Restored before EndDialog, while the session on Pick's stack still exists.
    SetWindowLongPtrA(filter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session->filterProcedure));
    SetWindowLongPtrA(filter, GWLP_USERDATA, 0);
  }
  EndDialog(dialog, result);
}

INT_PTR CALLBACK PickerProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  GuardedDispatch([&] {
    if (message == WM_INITDIALOG) {
      auto* session = reinterpret_cast<PickerSession*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SetWindowTextA(dialog, CaptionOf(session->catalogue));
      session->controls.Attach(dialog);
      // Built after the controls are attached, since it works on them, and given the current
      // selected index.
      session->picker =
          std::make_unique<CataloguePicker>(session->controls, session->catalogue, *session->selectedIndex);
      if (HWND filter = GetDlgItem(dialog, IDC_PICKER_FILTER)) {
        // The session is stored before subclassing, so FilterProcedure finds it from the first
        // message.
        SetWindowLongPtrA(filter, GWLP_USERDATA, lParam);
        session->filterProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(filter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FilterProcedure)));
      }
      return;  // FALSE: the picker put the focus on the filter
    }
    auto* session = reinterpret_cast<PickerSession*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (session == nullptr || !session->picker || message != WM_COMMAND) return;
    // Every WM_COMMAND counts as handled unless ControlEventOf cannot read it.
    result = TRUE;
    switch (LOWORD(wParam)) {
      case IDOK:
        session->picker->Accept();
        // Accept runs before the dialog ends, while the picker and its controls still exist.
        Close(dialog, session, IDOK);
        return;
      case IDCANCEL:
        // Cancel, which Esc also sends, closes without Accept, and Pick then returns no index.
        Close(dialog, session, IDCANCEL);
        return;
      default:
        break;
    }
    int id = 0;
    ControlEvent event{};
    if (!ControlEventOf(wParam, lParam, &id, &event)) {
      result = FALSE;
      return;
    }
    const bool refill = id == IDC_PICKER_FILTER;
    HWND list = GetDlgItem(dialog, IDC_PICKER_LIST);
    // A new filter refills the list: drawn once, when it is full.
    if (refill) SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    const bool closes = session->picker->OnControlEvent(id, event);
    if (refill) {
      SendMessageA(list, WM_SETREDRAW, TRUE, 0);
      // Redraw is turned back on, and the whole list is then painted once.
      InvalidateRect(list, nullptr, TRUE);
    }
    // When the logic returns true, the dialog ends as IDOK and Pick returns selectedIndex_.
    if (closes) Close(dialog, session, IDOK);
  });
  return result;
}

class PickersWin final : public Pickers {
 public:
  explicit PickersWin(HWND owner) : owner_(owner) {}

  std::optional<size_t> Pick(Catalogue catalogue) override {
    PickerSession session{catalogue, &selectedIndex_, {}, nullptr};
    const INT_PTR result = DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(IDD_PICKER), owner_, PickerProcedure,
                                           reinterpret_cast<LPARAM>(&session));
    // IDCANCEL, and -1 if the dialog could not be made, both give nullopt.
    if (result != IDOK) return std::nullopt;
    return selectedIndex_;
  }

 private:
  HWND owner_;
  size_t selectedIndex_ = 0;  // the one index both pickers hand their choice back through
};

}  // namespace

// The owner window becomes the owner of every picker dialog opened through the result.
std::unique_ptr<Pickers> MakePickers(HWND owner) { return std::make_unique<PickersWin>(owner); }

}  // namespace pvex
