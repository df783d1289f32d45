#pragma once

// The controls of one page in memory, behaving as the Windows controls do where the pages rely
// on it: setting a single-line edit's text raises kTextChanged (EN_CHANGE), a multi-line edit's
// does not; selecting a list item from code raises nothing; clicking an auto check box toggles
// it before the click arrives; a sorted list places items by text. Declare each control's kind
// before the page is used (undeclared ids behave as static texts).
//
// User actions (Type, Paste, Click, Choose, LeaveFocus, Slide, Spin) raise the events a user's
// action raises, so a test drives a page as a person would. The widgets a page declares act as
// their Win32 controls do: an edit's filter sees every typed character and pasted text, a
// control group enables its members, a spinner writes its edit's text, a toggle is a check box,
// a grid is a FakeGrid (grid(id)) that tells its listener what the user does to it.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "configui/page.h"
#include "configui/page_controls.h"
#include "tests/support/fake_grid.h"
#include "widgets/digits.h"
#include "widgets/layout.h"

namespace pvex::testing {

class FakePageControls final : public PageControls {
 public:
  enum class Kind {
    kStatic,
    kEdit,
    kMultiLineEdit,
    kButton,
    kCheckBox,
    kRadio,
    kCombo,
    kList,
    kSortedList,
    kSlider,
    kSpinner
  };

  struct Control {
    Kind kind = Kind::kStatic;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool shown = true;
    std::vector<std::pair<std::string, intptr_t>> items;
    int selected = -1;
    int minimum = 0;
    int maximum = 100;
    int tickStep = 1;
    int position = 0;
    std::shared_ptr<const EditFilter> filter;  // edit fields
    SpinnerRange spinner;                      // value spinners
    int buddy = 0;
    std::vector<int> members;  // control groups
    bool toggle = false;
    uint8_t anchors = kAnchorTopLeft;
    int frame = 0;  // PlaceInside: the frame and the distances from its edges
    LayoutRect insets;
    int pixelWidth = 0;  // SetPixelSize
    int pixelHeight = 0;
  };

  void Attach(Page* page) { page_ = page; }
  void Declare(int id, Kind kind) { controls_[id].kind = kind; }
  template <class... Ids>
  void DeclareAll(Kind kind, Ids... ids) {
    (Declare(ids, kind), ...);
  }

  // PageControls.
  void SetText(int id, const std::string& text) override {
    Control& c = controls_[id];
    c.text = text;
    if (c.kind == Kind::kEdit) Raise(id, ControlEvent::kTextChanged);
  }
  std::string Text(int id) override { return controls_[id].text; }
  void SetCheck(int id, bool checked) override { controls_[id].checked = checked; }
  bool IsChecked(int id) override { return controls_[id].checked; }
  void Enable(int id, bool enabled) override {
    Control& c = controls_[id];
    c.enabled = enabled;
    for (int member : c.members) controls_[member].enabled = enabled;
  }
  bool IsEnabled(int id) override { return controls_[id].enabled; }
  void Show(int id, bool shown) override { controls_[id].shown = shown; }
  void SetFocus(int id) override { focus = id; }
  void ClearList(int id) override {
    controls_[id].items.clear();
    controls_[id].selected = -1;
  }
  int AddListItem(int id, const std::string& text, intptr_t data) override {
    Control& c = controls_[id];
    auto at = c.items.end();
    if (c.kind == Kind::kSortedList) {
      at = std::upper_bound(c.items.begin(), c.items.end(), text,
                            [](const std::string& t, const auto& item) { return t < item.first; });
    }
    const int index = static_cast<int>(at - c.items.begin());
    c.items.insert(at, {text, data});
    return index;
  }
  int ListCount(int id) override { return static_cast<int>(controls_[id].items.size()); }
  std::string ListItemText(int id, int index) override {
    const Control& c = controls_[id];
    return index >= 0 && index < static_cast<int>(c.items.size()) ? c.items[index].first : std::string();
  }
  intptr_t ListItemData(int id, int index) override {
    const Control& c = controls_[id];
    return index >= 0 && index < static_cast<int>(c.items.size()) ? c.items[index].second : -1;
  }
  void SelectListItem(int id, int index) override {
    Control& c = controls_[id];
    c.selected = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
    if (c.kind == Kind::kCombo) c.text = c.selected >= 0 ? c.items[c.selected].first : std::string();
  }
  int SelectedListItem(int id) override { return controls_[id].selected; }
  void SetSliderRange(int id, int minimum, int maximum, int tickStep) override {
    Control& c = controls_[id];
    c.minimum = minimum;
    c.maximum = maximum;
    c.tickStep = tickStep;
    c.position = std::clamp(c.position, minimum, maximum);
  }
  void SetSliderPosition(int id, int position) override {
    Control& c = controls_[id];
    c.position = std::clamp(position, c.minimum, c.maximum);
  }
  int SliderPosition(int id) override { return controls_[id].position; }
  void Beep() override { ++beeps; }
  void SetButtonIcon(int id, ButtonIcon icon) override { icons[id] = icon; }
  void SetEditFilter(int id, std::shared_ptr<const EditFilter> filter) override {
    Control& c = controls_[id];
    if (c.kind == Kind::kStatic) c.kind = Kind::kEdit;
    c.filter = std::move(filter);
  }
  void SetSpinner(int id, int buddyId, const SpinnerRange& range) override {
    Control& c = controls_[id];
    c.kind = Kind::kSpinner;
    c.buddy = buddyId;
    c.spinner = range;
  }
  void DefineGroup(int groupId, const std::vector<int>& members) override {
    Control& c = controls_[groupId];
    c.kind = Kind::kCheckBox;
    c.shown = false;
    c.members = members;
  }
  void MakeToggle(int id) override {
    controls_[id].kind = Kind::kCheckBox;
    controls_[id].toggle = true;
  }
  void SetAnchors(int id, uint8_t anchors) override { controls_[id].anchors = anchors; }
  void DeclareGrid(int id, GridListener& listener) override { grids_[id] = std::make_unique<FakeGrid>(id, &listener); }
  GridView& Grid(int id) override {
    auto grid = grids_.find(id);
    if (grid != grids_.end()) return *grid->second;
    noGrid_ = FakeGrid(0);
    return noGrid_;
  }
  void PlaceInside(int id, int frameId, int left, int top, int right, int bottom) override {
    controls_[id].frame = frameId;
    controls_[id].insets = LayoutRect{left, top, right, bottom};
  }
  void SetPixelSize(int id, int width, int height) override {
    controls_[id].pixelWidth = width;
    controls_[id].pixelHeight = height;
  }

  // A user's actions.
  //
  // Types `text` over the whole text of the edit. Into an edit field, character by character as
  // Windows delivers them: each passes the filter (or is refused with a beep) and raises
  // kTextChanged, and the page may rewrite the text in between.
  void Type(int id, const std::string& text) {
    if (!controls_[id].filter) {
      controls_[id].text = text;
      Raise(id, ControlEvent::kTextChanged);
      return;
    }
    bool first = true;
    for (char typed : text) {
      Control& c = controls_[id];
      const std::string inserted(1, c.filter->Typed(typed));
      const std::string result = first ? inserted : c.text + inserted;
      if (!c.filter->Accepts(inserted, result)) {
        ++beeps;
        continue;
      }
      first = false;
      c.text = result;
      Raise(id, ControlEvent::kTextChanged);
    }
  }
  // Pastes `text` over the whole text of the edit; an edit field's filter may refuse it.
  void Paste(int id, const std::string& text) {
    Control& c = controls_[id];
    if (c.filter && !c.filter->Accepts(text, text)) {
      ++beeps;
      return;
    }
    c.text = text;
    Raise(id, ControlEvent::kTextChanged);
  }
  // Clicks on a value spinner's arrows (negative: down).
  void Spin(int id, int clicks) {
    const Control& c = controls_[id];
    const int64_t value = LeadingInteger(controls_[c.buddy].text).value_or(0);
    SetText(c.buddy, std::to_string(Spun(c.spinner, value, clicks)));
  }
  // The colours an edit field shows now; nullopt: the system's.
  std::optional<FieldColours> Colours(int id) {
    const Control& c = controls_[id];
    return c.filter ? c.filter->ColoursFor(c.text) : std::nullopt;
  }
  void Click(int id) {
    Control& c = controls_[id];
    if (!c.enabled) return;
    if (c.kind == Kind::kCheckBox) c.checked = !c.checked;
    if (c.kind == Kind::kRadio) c.checked = true;
    Raise(id, ControlEvent::kClicked);
  }
  void Choose(int id, int index) {
    SelectListItem(id, index);
    Raise(id, ControlEvent::kSelectionChanged);
  }
  void DoubleClick(int id, int index) {
    SelectListItem(id, index);
    Raise(id, ControlEvent::kDoubleClicked);
  }
  void LeaveFocus(int id) { Raise(id, ControlEvent::kFocusLost); }
  void Slide(int id, int position) {
    SetSliderPosition(id, position);
    Raise(id, ControlEvent::kScrolled);
  }

  const Control& control(int id) { return controls_[id]; }
  // A grid the page declared; the test acts on it as the user (Click, Edit ...).
  FakeGrid& grid(int id) { return *grids_.at(id); }

  int focus = 0;
  int beeps = 0;
  std::map<int, ButtonIcon> icons;

 private:
  void Raise(int id, ControlEvent event) {
    if (page_ != nullptr) page_->OnControlEvent(id, event);
  }

  Page* page_ = nullptr;
  std::map<int, Control> controls_;
  std::map<int, std::unique_ptr<FakeGrid>> grids_;
  FakeGrid noGrid_{0};
};

}  // namespace pvex::testing
