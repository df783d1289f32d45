/*
 * Implements PageControls on a real dialog by looking up each control by id with GetDlgItem, so an
 * operation on an id that is not there does nothing or answers a neutral value (-1, 0 or empty
 * text). List calls serve both list boxes and combo boxes by checking the control's window class
 * and sending the matching CB_ or LB_ message. Filtered edit fields, groups, spinners, toggles and
 * grid listeners are made on request and kept by control id. The dialog procedure then calls
 * ColourOf, ApplyLayout and OnGridNotify so those widgets get their messages. ControlEventOf turns
 * WM_COMMAND notifications into control events.
 */
#include "configui/win32/dialog_controls_win.h"

#include <commctrl.h>

#include <cstring>

#include "configui/win32/icons_win.h"
#include "widgets/win32/grid.h"
#include "widgets/win32/window_text.h"

namespace pvex {
namespace {

// The class name is compared exactly; a failed GetClassNameA leaves the buffer empty, so that
// control counts as a list box.
bool IsComboBox(HWND control) {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  return std::strcmp(name, "ComboBox") == 0;
}

}  // namespace

DialogControls::~DialogControls() {
  // Icons made by SetButtonIcon are kept here and freed only when these controls go, since
  // BM_SETIMAGE does not hand them to the button.
  for (HICON icon : icons_) DestroyIcon(icon);
}

void DialogControls::SetText(int id, const std::string& text) { SetDlgItemTextA(dialog_, id, text.c_str()); }

std::string DialogControls::Text(int id) {
  HWND control = Item(id);
  return control != nullptr ? WindowText(control) : std::string();
}

void DialogControls::SetCheck(int id, bool checked) {
  CheckDlgButton(dialog_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool DialogControls::IsChecked(int id) { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }

void DialogControls::Enable(int id, bool enabled) {
  // A group id takes precedence over a control with the same id: the whole group is enabled or
  // disabled instead.
  if (auto group = groups_.find(id); group != groups_.end()) {
    group->second.Enable(enabled);
    return;
  }
  if (HWND control = Item(id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

bool DialogControls::IsEnabled(int id) {
  if (auto group = groups_.find(id); group != groups_.end()) return group->second.IsEnabled();
  HWND control = Item(id);
  return control != nullptr && IsWindowEnabled(control) != FALSE;
}

void DialogControls::Show(int id, bool shown) {
  if (HWND control = Item(id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void DialogControls::SetFocus(int id) {
  if (HWND control = Item(id)) ::SetFocus(control);
}

void DialogControls::ClearList(int id) {
  HWND control = Item(id);
  if (control == nullptr) return;
  SendMessageA(control, IsComboBox(control) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
}

int DialogControls::AddListItem(int id, const std::string& text, intptr_t data) {
  HWND control = Item(id);
  if (control == nullptr) return -1;
  const bool combo = IsComboBox(control);
  // The add returns the new item's index, or a negative error code; item data is attached only on
  // success, and the negative code is passed back to the caller as is.
  const LRESULT index =
      SendMessageA(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (index >= 0) {
    SendMessageA(control, combo ? CB_SETITEMDATA : LB_SETITEMDATA, static_cast<WPARAM>(index),
                 static_cast<LPARAM>(data));
  }
  return static_cast<int>(index);
}

int DialogControls::ListCount(int id) {
  HWND control = Item(id);
  if (control == nullptr) return 0;
  return static_cast<int>(SendMessageA(control, IsComboBox(control) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

std::string DialogControls::ListItemText(int id, int index) {
  HWND control = Item(id);
  if (control == nullptr) return std::string();
  const bool combo = IsComboBox(control);
  // The length excludes the terminating zero, so the buffer gets one extra char and is cut back
  // afterwards: an item "COM3" gives length 4, a 5-char buffer, then a 4-char string. A bad index
  // gives a negative length and an empty string.
  const LRESULT length = SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

intptr_t DialogControls::ListItemData(int id, int index) {
  HWND control = Item(id);
  if (control == nullptr) return -1;
  // A missing control answers -1, the same value the list messages return for a bad index.
  return static_cast<intptr_t>(
      SendMessageA(control, IsComboBox(control) ? CB_GETITEMDATA : LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void DialogControls::SelectListItem(int id, int index) {
  HWND control = Item(id);
  if (control == nullptr) return;
  SendMessageA(control, IsComboBox(control) ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int DialogControls::SelectedListItem(int id) {
  HWND control = Item(id);
  if (control == nullptr) return -1;
  return static_cast<int>(SendMessageA(control, IsComboBox(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

void DialogControls::SetSliderRange(int id, int minimum, int maximum, int tickStep) {
  HWND control = Item(id);
  if (control == nullptr) return;
  // MAKELPARAM packs each end into a 16-bit half, so both ends must fit in 16 bits; TRUE redraws
  // the slider at once.
  SendMessageA(control, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
  // A tick step of zero or less falls back to one tick per unit.
  SendMessageA(control, TBM_SETTICFREQ, static_cast<WPARAM>(tickStep > 0 ? tickStep : 1), 0);
}

void DialogControls::SetSliderPosition(int id, int position) {
  if (HWND control = Item(id)) SendMessageA(control, TBM_SETPOS, TRUE, position);
}

int DialogControls::SliderPosition(int id) {
  HWND control = Item(id);
  return control != nullptr ? static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0)) : 0;
}

void DialogControls::Beep() { MessageBeep(MB_OK); }

void DialogControls::SetButtonIcon(int id, ButtonIcon icon) {
  HWND control = Item(id);
  if (control == nullptr) return;
  HICON picture = CreateButtonIcon(icon);
  if (picture == nullptr) return;
  // The icon is recorded before the button gets it so the destructor frees it; each call makes a
  // new icon, even for the same button.
  icons_.push_back(picture);
  // BS_ICON is OR-ed into the existing style so the button shows the picture in place of its text.
  SetWindowLongPtrA(control, GWL_STYLE, GetWindowLongPtrA(control, GWL_STYLE) | BS_ICON);
  SendMessageA(control, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(picture));
}

void DialogControls::SetEditFilter(int id, std::shared_ptr<const EditFilter> filter) {
  // A field that already exists only gets the new filter; otherwise one is attached and kept only
  // if Attach returned one.
  if (auto field = fields_.find(id); field != fields_.end()) {
    field->second->SetFilter(std::move(filter));
    return;
  }
  if (std::unique_ptr<EditField> field = EditField::Attach({Item(id), std::move(filter)})) {
    fields_.emplace(id, std::move(field));
  }
}

HBRUSH DialogControls::ColourOf(HWND edit, HDC dc) {
  // Fields are found by control id; an edit that was never given a filter gets null, so the dialog
  // procedure keeps the default colouring.
  auto field = fields_.find(GetDlgCtrlID(edit));
  return field != fields_.end() ? field->second->OnColour(dc) : nullptr;
}

void DialogControls::SetSpinner(int id, int buddyId, const SpinnerRange& range) {
  // Only the spinner control has to exist for one to be made.
  if (HWND spinner = Item(id)) spinners_.emplace_back(ValueSpinner::CreateArgs{spinner, Item(buddyId), range});
}

void DialogControls::DefineGroup(int groupId, const std::vector<int>& members) {
  // Erasing first lets a redefinition replace the old group, since emplace leaves an existing
  // entry in place.
  groups_.erase(groupId);
  groups_.emplace(groupId, ControlGroup({dialog_, groupId, members}));
}

void DialogControls::MakeToggle(int id) {
  if (HWND button = Item(id)) toggles_.emplace_back(ToggleButton::CreateArgs{button});
}

void DialogControls::SetAnchors(int id, uint8_t anchors) { layout_.Add(id, anchors); }

// The listener is held by pointer, so it must stay alive while grid notifications can arrive;
// declaring the same id again replaces the earlier listener.
void DialogControls::DeclareGrid(int id, GridListener& listener) { gridListeners_[id] = &listener; }

GridView& DialogControls::Grid(int id) {
  if (pvex::Grid* grid = pvex::Grid::FromHandle(Item(id))) return grid->view();
  // Without a grid, an empty model reset on each call is returned, so writes go nowhere visible
  // and nothing from an earlier call remains.
  noGrid_ = GridModel();
  return noGrid_;
}

bool DialogControls::OnGridNotify(NMHDR* header) {
  if (header == nullptr) return false;
  // idFrom is the id of the sending control; only grids declared with DeclareGrid are dispatched,
  // and false leaves the notification to the dialog procedure.
  auto listener = gridListeners_.find(static_cast<int>(header->idFrom));
  return listener != gridListeners_.end() && DispatchGridNotification(header, *listener->second);
}

void DialogControls::PlaceInside(int id, int frameId, int left, int top, int right, int bottom) {
  HWND control = Item(id);
  HWND frame = Item(frameId);
  if (control == nullptr || frame == nullptr) return;
  RECT box{};
  GetWindowRect(frame, &box);
  // The frame's screen rectangle is mapped into the dialog's client coordinates, where MoveWindow
  // places a child; the RECT's two corners are treated as two POINTs.
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&box), 2);
  // Margins come off each side and a negative size is clamped to zero: a frame 200 wide with
  // margins 8 and 8 gives a control 184 wide at box.left + 8.
  const int width = box.right - box.left - left - right;
  const int height = box.bottom - box.top - top - bottom;
  MoveWindow(control, box.left + left, box.top + top, width > 0 ? width : 0, height > 0 ? height : 0, TRUE);
}

void DialogControls::SetPixelSize(int id, int width, int height) {
  if (HWND control = Item(id)) {
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool ControlEventOf(WPARAM wParam, LPARAM lParam, int* id, ControlEvent* event) {
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control == nullptr) return false;  // menus and accelerators
  *id = LOWORD(wParam);
  switch (HIWORD(wParam)) {
    // BN_CLICKED is zero, so any control notification with code zero counts as a click.
    case BN_CLICKED:
      *event = ControlEvent::kClicked;
      return true;
    case EN_CHANGE:
      *event = ControlEvent::kTextChanged;
      return true;
    case EN_KILLFOCUS:
      *event = ControlEvent::kFocusLost;
      return true;
    case CBN_SELCHANGE:  // LBN_SELCHANGE has the same number
      *event = ControlEvent::kSelectionChanged;
      return true;
    case LBN_DBLCLK:
      *event = ControlEvent::kDoubleClicked;
      // LBN_DBLCLK has the same number as CBN_DBLCLK, so a double click counts only when the
      // sender is not a combo box.
      return !IsComboBox(control);
    default:
      return false;
  }
}

}  // namespace pvex
