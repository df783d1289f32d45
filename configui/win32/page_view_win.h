#pragma once

// The Win32 side of one page: a child dialog made from the page's template, whose messages go
// to the page's logic (configui/page.h), and the PageControls the logic uses on the dialog's
// controls. Nothing here decides anything: a click is Page::OnControlEvent(id, kClicked).
// Main thread only.

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "configui/page.h"
#include "configui/page_context.h"
#include "configui/ui_ports.h"
#include "widgets/win32/anchor_layout.h"
#include "widgets/win32/control_group.h"
#include "widgets/win32/edit_field.h"
#include "widgets/win32/toggle_button.h"
#include "widgets/win32/value_spinner.h"

namespace pvex {

class PageView final : public PageControls {
 public:
  // Creates the page hidden as a child of `tabControl`, with its template number as control id,
  // and makes its logic.
  static std::unique_ptr<PageView> Create(HWND tabControl, int templateId, PageSetId set, PageContext& context);
  ~PageView() override;
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  HWND handle() const { return page_; }
  int templateId() const { return templateId_; }
  // The logic, owned by the page set once handed over.
  std::unique_ptr<Page> TakePage() { return std::move(owned_); }
  Page* page() const { return page_logic_; }

  // PageControls.
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) override;
  void SetCheck(int id, bool checked) override;
  bool IsChecked(int id) override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) override;
  void Show(int id, bool shown) override;
  void SetFocus(int id) override;
  void ClearList(int id) override;
  int AddListItem(int id, const std::string& text, intptr_t data) override;
  int ListCount(int id) override;
  std::string ListItemText(int id, int index) override;
  intptr_t ListItemData(int id, int index) override;
  void SelectListItem(int id, int index) override;
  int SelectedListItem(int id) override;
  void SetSliderRange(int id, int minimum, int maximum, int tickStep) override;
  void SetSliderPosition(int id, int position) override;
  int SliderPosition(int id) override;
  void Beep() override;
  void SetEditFilter(int id, std::shared_ptr<const EditFilter> filter) override;
  void SetSpinner(int id, int buddyId, const SpinnerRange& range) override;
  void DefineGroup(int groupId, const std::vector<int>& members) override;
  void MakeToggle(int id) override;
  void SetAnchors(int id, uint8_t anchors) override;

 private:
  PageView() = default;
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  HWND Item(int id) const { return GetDlgItem(page_, id); }
  bool IsComboBox(HWND control) const;
  HBRUSH ColourOf(HWND edit, HDC dc);

  HWND page_ = nullptr;
  int templateId_ = 0;
  std::unique_ptr<Page> owned_;
  Page* page_logic_ = nullptr;
  // The widgets the page declared, by control id.
  std::map<int, std::unique_ptr<EditField>> fields_;
  std::map<int, ControlGroup> groups_;
  std::vector<ValueSpinner> spinners_;
  std::vector<ToggleButton> toggles_;
  AnchorLayout layout_;
};

}  // namespace pvex
