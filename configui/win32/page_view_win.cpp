/*
 * Connects one page's child dialog to its logic. Create builds the PageView first and passes it as
 * the dialog's creation parameter. On WM_INITDIALOG, Procedure stores it in DWLP_USER and reads it
 * back for every later message, handing each one to Handle. Handle turns control notifications
 * into Page::OnControlEvent calls. Messages that come before MakePage returns, or after the
 * destructor clears DWLP_USER, reach no logic.
 */
#include "configui/win32/page_view_win.h"

#include "configui/pages/page_factory.h"
#include "configui/win32/guarded_dispatch_win.h"
#include "module/win32/module_instance_win.h"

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
  // The template number becomes the control id, so the page can be found under the tab control by
  // that number.
  SetWindowLongPtrA(page, GWLP_ID, templateId);
  // Until this returns, page_logic_ is null and Procedure drops the page's messages.
  view->owned_ = MakePage(templateId, set, *view, context);
  view->page_logic_ = view->owned_.get();
  return view;
}

PageView::~PageView() {
  HWND page = handle();
  if (page != nullptr && IsWindow(page)) {
    // Cleared first, so that messages sent while the window is destroyed find no PageView and
    // reach no logic.
    SetWindowLongPtrA(page, DWLP_USER, 0);
    DestroyWindow(page);
  }
}

INT_PTR CALLBACK PageView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<PageView*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    self->Attach(window);
    // Returning FALSE tells the dialog manager to set no default focus on the page.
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
      int id = 0;
      ControlEvent event{};
      if (!ControlEventOf(wParam, lParam, &id, &event)) return FALSE;
      if (event == ControlEvent::kFocusLost) {
        // Posted rather than handled here, so the logic hears of the lost focus only after the
        // focus move has ended.
        PostMessageA(handle(), kFocusLostMessage, static_cast<WPARAM>(id), 0);
      } else {
        page_logic_->OnControlEvent(id, event);
      }
      return TRUE;
    }
    case kFocusLostMessage:
      page_logic_->OnControlEvent(static_cast<int>(wParam), ControlEvent::kFocusLost);
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // An lParam of 0 means the page's own scroll bar, not a slider, and that is left to default
      // handling.
      if (lParam != 0) {
        page_logic_->OnControlEvent(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), ControlEvent::kScrolled);
        return TRUE;
      }
      return FALSE;
    case WM_SIZE:
      ApplyLayout();
      // Returns FALSE so that the dialog manager still does its default WM_SIZE handling.
      return FALSE;
    case WM_CTLCOLOREDIT:
      // For this message, a dialog procedure returns the brush itself.
      return reinterpret_cast<INT_PTR>(ColourOf(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_SHOWWINDOW:
      page_logic_->OnShown(wParam != FALSE);
      return FALSE;
    case WM_NOTIFY:
      return OnGridNotify(reinterpret_cast<NMHDR*>(lParam)) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

}  // namespace pvex
