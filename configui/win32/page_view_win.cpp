#include "configui/win32/page_view_win.h"

#include <commctrl.h>

#include <cstring>

#include "configui/pages/page_factory.h"
#include "configui/win32/guarded_dispatch_win.h"
#include "module/win32/module_instance_win.h"
#include "widgets/win32/window_text.h"

namespace pvex {
namespace {

// EN_KILLFOCUS comes while the focus is still moving; the page hears of it once the move is
// over, so that a field may show a message box and take the focus back.
constexpr UINT kFocusLostMessage = WM_APP + 0x51;

}  // namespace

std::unique_ptr<PageView> PageView::Create(HWND tabControl, int templateId, PageSetId set, PageContext& context) {
  std::unique_ptr<PageView> view(new PageView());
  view->templateId_ = templateId;
  HWND page = CreateDialogParamA(ModuleInstance(), MAKEINTRESOURCEA(templateId), tabControl, Procedure,
                                 reinterpret_cast<LPARAM>(view.get()));
  if (page == nullptr) return nullptr;
  SetWindowLongPtrA(page, GWLP_ID, templateId);
  view->owned_ = MakePage(templateId, set, *view, context);
  view->page_logic_ = view->owned_.get();
  return view;
}

PageView::~PageView() {
  if (page_ != nullptr && IsWindow(page_)) {
    SetWindowLongPtrA(page_, DWLP_USER, 0);
    DestroyWindow(page_);
  }
}

INT_PTR CALLBACK PageView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<PageView*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->page_ = window;
    self->layout_.Begin(window);
    return FALSE;
  }
  auto* self = reinterpret_cast<PageView*>(GetWindowLongPtrA(window, DWLP_USER));
  if (self == nullptr || self->page_logic_ == nullptr) return FALSE;
  INT_PTR result = FALSE;
  GuardedDispatch([&] { result = self->Handle(message, wParam, lParam); });
  return result;
}

INT_PTR PageView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      HWND control = reinterpret_cast<HWND>(lParam);
      if (control == nullptr) return FALSE;  // menus and accelerators are the window's
      switch (HIWORD(wParam)) {
        case BN_CLICKED:
          page_logic_->OnControlEvent(id, ControlEvent::kClicked);
          return TRUE;
        case EN_CHANGE:
          page_logic_->OnControlEvent(id, ControlEvent::kTextChanged);
          return TRUE;
        case EN_KILLFOCUS:
          PostMessageA(page_, kFocusLostMessage, static_cast<WPARAM>(id), 0);
          return TRUE;
        case CBN_SELCHANGE:  // LBN_SELCHANGE has the same number
          page_logic_->OnControlEvent(id, ControlEvent::kSelectionChanged);
          return TRUE;
        case LBN_DBLCLK:
          if (!IsComboBox(control)) page_logic_->OnControlEvent(id, ControlEvent::kDoubleClicked);
          return TRUE;
        default:
          return FALSE;
      }
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam != 0) {
        page_logic_->OnControlEvent(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), ControlEvent::kScrolled);
        return TRUE;
      }
      return FALSE;
    case kFocusLostMessage:
      page_logic_->OnControlEvent(static_cast<int>(wParam), ControlEvent::kFocusLost);
      return TRUE;
    case WM_SIZE:
      layout_.Apply();
      return FALSE;
    case WM_CTLCOLOREDIT:
      return reinterpret_cast<INT_PTR>(ColourOf(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_SHOWWINDOW:
      page_logic_->OnShown(wParam != FALSE);
      return FALSE;
    default:
      return FALSE;
  }
}

bool PageView::IsComboBox(HWND control) const {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  return std::strcmp(name, "ComboBox") == 0;
}

void PageView::SetText(int id, const std::string& text) { SetDlgItemTextA(page_, id, text.c_str()); }

std::string PageView::Text(int id) {
  HWND control = Item(id);
  return control != nullptr ? WindowText(control) : std::string();
}

void PageView::SetCheck(int id, bool checked) { CheckDlgButton(page_, id, checked ? BST_CHECKED : BST_UNCHECKED); }

bool PageView::IsChecked(int id) { return IsDlgButtonChecked(page_, id) == BST_CHECKED; }

void PageView::Enable(int id, bool enabled) {
  if (auto group = groups_.find(id); group != groups_.end()) {
    group->second.Enable(enabled);
    return;
  }
  if (HWND control = Item(id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

bool PageView::IsEnabled(int id) {
  if (auto group = groups_.find(id); group != groups_.end()) return group->second.IsEnabled();
  HWND control = Item(id);
  return control != nullptr && IsWindowEnabled(control) != FALSE;
}

void PageView::Show(int id, bool shown) {
  if (HWND control = Item(id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void PageView::SetFocus(int id) {
  if (HWND control = Item(id)) ::SetFocus(control);
}

void PageView::ClearList(int id) {
  HWND control = Item(id);
  if (control == nullptr) return;
  SendMessageA(control, IsComboBox(control) ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
}

int PageView::AddListItem(int id, const std::string& text, intptr_t data) {
  HWND control = Item(id);
  if (control == nullptr) return -1;
  const bool combo = IsComboBox(control);
  const LRESULT index =
      SendMessageA(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (index >= 0) {
    SendMessageA(control, combo ? CB_SETITEMDATA : LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  }
  return static_cast<int>(index);
}

int PageView::ListCount(int id) {
  HWND control = Item(id);
  if (control == nullptr) return 0;
  return static_cast<int>(SendMessageA(control, IsComboBox(control) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

std::string PageView::ListItemText(int id, int index) {
  HWND control = Item(id);
  if (control == nullptr) return std::string();
  const bool combo = IsComboBox(control);
  const LRESULT length = SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

intptr_t PageView::ListItemData(int id, int index) {
  HWND control = Item(id);
  if (control == nullptr) return -1;
  return static_cast<intptr_t>(
      SendMessageA(control, IsComboBox(control) ? CB_GETITEMDATA : LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void PageView::SelectListItem(int id, int index) {
  HWND control = Item(id);
  if (control == nullptr) return;
  SendMessageA(control, IsComboBox(control) ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int PageView::SelectedListItem(int id) {
  HWND control = Item(id);
  if (control == nullptr) return -1;
  return static_cast<int>(SendMessageA(control, IsComboBox(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

void PageView::SetSliderRange(int id, int minimum, int maximum, int tickStep) {
  HWND control = Item(id);
  if (control == nullptr) return;
  SendMessageA(control, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
  SendMessageA(control, TBM_SETTICFREQ, static_cast<WPARAM>(tickStep > 0 ? tickStep : 1), 0);
}

void PageView::SetSliderPosition(int id, int position) {
  if (HWND control = Item(id)) SendMessageA(control, TBM_SETPOS, TRUE, position);
}

int PageView::SliderPosition(int id) {
  HWND control = Item(id);
  return control != nullptr ? static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0)) : 0;
}

void PageView::Beep() { MessageBeep(MB_OK); }

void PageView::SetEditFilter(int id, std::shared_ptr<const EditFilter> filter) {
  if (auto field = fields_.find(id); field != fields_.end()) {
    field->second->SetFilter(std::move(filter));
    return;
  }
  if (std::unique_ptr<EditField> field = EditField::Attach({Item(id), std::move(filter)})) {
    fields_.emplace(id, std::move(field));
  }
}

HBRUSH PageView::ColourOf(HWND edit, HDC dc) {
  auto field = fields_.find(GetDlgCtrlID(edit));
  return field != fields_.end() ? field->second->OnColour(dc) : nullptr;
}

void PageView::SetSpinner(int id, int buddyId, const SpinnerRange& range) {
  if (HWND spinner = Item(id)) spinners_.emplace_back(ValueSpinner::CreateArgs{spinner, Item(buddyId), range});
}

void PageView::DefineGroup(int groupId, const std::vector<int>& members) {
  groups_.erase(groupId);
  groups_.emplace(groupId, ControlGroup({page_, groupId, members}));
}

void PageView::MakeToggle(int id) {
  if (HWND button = Item(id)) toggles_.emplace_back(ToggleButton::CreateArgs{button});
}

void PageView::SetAnchors(int id, uint8_t anchors) { layout_.Add(id, anchors); }

}  // namespace pvex
