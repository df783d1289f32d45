#pragma once

// The Win32 side of one page: a child dialog made from the page's template, whose messages go
// to the page's logic (configui/page.h), and the PageControls the logic uses on the dialog's
// controls. Nothing here decides anything: a click is Page::OnControlEvent(id, kClicked).
// Main thread only.

#include <windows.h>

#include <memory>

#include "configui/page.h"
#include "configui/page_context.h"
#include "configui/ui_ports.h"
#include "configui/win32/dialog_controls_win.h"

namespace pvex {

class PageView final : public DialogControls {
 public:
  // Creates the page hidden as a child of `tabControl`, with its template number as control id,
  // and makes its logic.
  static std::unique_ptr<PageView> Create(HWND tabControl, int templateId, PageSetId set, PageContext& context);
  ~PageView() override;
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  HWND handle() const { return dialog(); }
  int templateId() const { return templateId_; }
  // The logic, owned by the page set once handed over.
  std::unique_ptr<Page> TakePage() { return std::move(owned_); }
  Page* page() const { return page_logic_; }

 private:
  PageView() = default;
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);

  int templateId_ = 0;
  std::unique_ptr<Page> owned_;
  Page* page_logic_ = nullptr;
};

}  // namespace pvex
