#pragma once

// The controls of one page as its logic sees them: addressed by control id, with the few
// operations the pages use. The Win32 page view implements it with the dialog's controls;
// tests use FakePageControls (tests/support), which raises events as Windows does.
//
// Events flow the other way: the view forwards what happens to a control as
// Page::OnControlEvent(id, event). Setting a single-line edit's text raises kTextChanged, as
// Windows' EN_CHANGE does; a multi-line edit raises it only when the user types.

#include <cstdint>
#include <string>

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
enum class ButtonIcon : uint8_t { kRefresh, kUpdates, kHelpFile, kWebSite };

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
};

}  // namespace pvex
