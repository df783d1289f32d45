#pragma once

// The controls of a dialog as a page's (or a picker's) logic sees them (configui/page_controls.h),
// on the real dialog controls found by id; and the translation of a dialog's WM_COMMAND
// notifications into control events. Shared by the page views and the modal pickers. Main
// thread only.

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "configui/page_controls.h"
#include "widgets/grid_model.h"
#include "widgets/win32/anchor_layout.h"
#include "widgets/win32/control_group.h"
#include "widgets/win32/edit_field.h"
#include "widgets/win32/toggle_button.h"
#include "widgets/win32/value_spinner.h"

namespace pvex {

class DialogControls : public PageControls {
 public:
  DialogControls() = default;
  explicit DialogControls(HWND dialog) : dialog_(dialog) {}
  ~DialogControls() override;
  DialogControls(const DialogControls&) = delete;
  DialogControls& operator=(const DialogControls&) = delete;

  // Binds to the dialog; its size now is where the anchors start from.
  void Attach(HWND dialog) {
    dialog_ = dialog;
    layout_.Begin(dialog);
  }
  HWND dialog() const { return dialog_; }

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
  void SetButtonIcon(int id, ButtonIcon icon) override;
  void SetEditFilter(int id, std::shared_ptr<const EditFilter> filter) override;
  void SetSpinner(int id, int buddyId, const SpinnerRange& range) override;
  void DefineGroup(int groupId, const std::vector<int>& members) override;
  void MakeToggle(int id) override;
  void SetAnchors(int id, uint8_t anchors) override;
  void DeclareGrid(int id, GridListener& listener) override;
  GridView& Grid(int id) override;
  void PlaceInside(int id, int frameId, int left, int top, int right, int bottom) override;
  void SetPixelSize(int id, int width, int height) override;

  // For the dialog's procedure: WM_CTLCOLOREDIT of an edit field (null: not a field), WM_SIZE,
  // and WM_NOTIFY of a declared grid (false: not one).
  HBRUSH ColourOf(HWND edit, HDC dc);
  void ApplyLayout() { layout_.Apply(); }
  bool OnGridNotify(NMHDR* header);

 private:
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  HWND dialog_ = nullptr;
  std::vector<HICON> icons_;  // the buttons' pictures, destroyed with these controls
  // The widgets the logic declared, by control id.
  std::map<int, std::unique_ptr<EditField>> fields_;
  std::map<int, ControlGroup> groups_;
  std::vector<ValueSpinner> spinners_;
  std::vector<ToggleButton> toggles_;
  std::map<int, GridListener*> gridListeners_;
  GridModel noGrid_;  // what Grid answers for a grid that is not there
  AnchorLayout layout_;
};

// The control event of a WM_COMMAND notification from a control (BN_CLICKED, EN_CHANGE,
// EN_KILLFOCUS, CBN_SELCHANGE / LBN_SELCHANGE, LBN_DBLCLK of a list box); false for anything
// else (menus, accelerators, other notifications).
bool ControlEventOf(WPARAM wParam, LPARAM lParam, int* id, ControlEvent* event);

}  // namespace pvex
