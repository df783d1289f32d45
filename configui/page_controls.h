#pragma once

// The controls of one page as its logic sees them: addressed by control id, with the few
// operations the pages use. The Win32 page view implements it with the dialog's controls;
// tests use FakePageControls (tests/support), which raises events as Windows does.
//
// Events flow the other way: the view forwards what happens to a control as
// Page::OnControlEvent(id, event). Setting a single-line edit's text raises kTextChanged, as
// Windows' EN_CHANGE does; a multi-line edit raises it only when the user types.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/edit_filter.h"
#include "widgets/grid_view.h"
#include "widgets/spinner_range.h"

namespace pvex {

enum class ControlEvent : uint8_t {
  kClicked,           // a button, check box, radio button or toggle
  kDoubleClicked,     // a list box item
  kTextChanged,       // an edit's text changed (typed, pasted or set)
  kFocusLost,         // an edit lost the keyboard focus
  kSelectionChanged,  // a combo box or list box selection changed by the user
  kScrolled,          // a slider moved
};

// The pictures the window draws for buttons that show one instead of their text.
enum class ButtonIcon : uint8_t { kRefresh, kUpdates, kHelpFile, kWebSite, kAddRow, kDeleteRow };

class PageControls {
 public:
  virtual ~PageControls() = default;

  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string Text(int id) = 0;
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool IsChecked(int id) = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual bool IsEnabled(int id) = 0;
  virtual void Show(int id, bool shown) = 0;
  virtual void SetFocus(int id) = 0;

  // Combo boxes and list boxes. AddListItem returns the index the item got (a sorted list
  // places it by its text); `data` is kept with the item.
  virtual void ClearList(int id) = 0;
  virtual int AddListItem(int id, const std::string& text, intptr_t data) = 0;
  virtual int ListCount(int id) = 0;
  virtual std::string ListItemText(int id, int index) = 0;
  virtual intptr_t ListItemData(int id, int index) = 0;
  // Selects an item (-1: none) without raising kSelectionChanged, as Windows does.
  virtual void SelectListItem(int id, int index) = 0;
  virtual int SelectedListItem(int id) = 0;

  // Sliders (track bars).
  virtual void SetSliderRange(int id, int minimum, int maximum, int tickStep) = 0;
  virtual void SetSliderPosition(int id, int position) = 0;
  virtual int SliderPosition(int id) = 0;

  virtual void Beep() = 0;

  // A button that shows a picture; its text stays its text (automation reads it).
  virtual void SetButtonIcon(int id, ButtonIcon icon) = 0;

  // Widgets (widgets/): a page says in its constructor which control is which.
  //
  // An edit field: typed and pasted text passes `filter` or is refused with a beep, and the
  // edit takes the filter's colours. A later call replaces the filter.
  virtual void SetEditFilter(int id, std::shared_ptr<const EditFilter> filter) = 0;
  // A value spinner stepping the number in edit `buddyId`; the spinner writes the edit's text,
  // which raises kTextChanged on the edit.
  virtual void SetSpinner(int id, int buddyId, const SpinnerRange& range) = 0;
  // A control group: `groupId` (a hidden check box) stands for `members`, and
  // Enable(groupId, ...) enables or disables all of them at once.
  virtual void DefineGroup(int groupId, const std::vector<int>& members) = 0;
  // A toggle button: a check box drawn as a small square push button, down while checked.
  virtual void MakeToggle(int id) = 0;
  // How a control follows the page's size (widgets/layout.h anchors); kAnchorTopLeft when not
  // said. Call before the page is first sized.
  virtual void SetAnchors(int id, uint8_t anchors) = 0;
  // A grid (widgets/grid_view.h): what the user does to grid `id` reaches `listener`, which
  // outlives these controls. Declare it once, in the page's constructor.
  virtual void DeclareGrid(int id, GridListener& listener) = 0;
  // Grid `id` as the page fills and reads it, looked up at each use (keep no reference): a grid
  // that does not exist, or no longer, answers as an empty one.
  virtual GridView& Grid(int id) = 0;

  // Places given in pixels, for the few controls whose place the page states so. Call them
  // before SetAnchors. PlaceInside puts control `id` inside control `frameId` (a group box) at
  // these distances from the frame's edges; SetPixelSize sizes it where it stands.
  virtual void PlaceInside(int id, int frameId, int left, int top, int right, int bottom) = 0;
  virtual void SetPixelSize(int id, int width, int height) = 0;
};

}  // namespace pvex
