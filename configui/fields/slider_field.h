#pragma once

// A slider field on a page (widgets/slider_rules.h): a track bar bound to an edit that takes
// digits. The page forwards the two controls' events; the field keeps them in step, and the
// page stores position() after every change of the edit's text. Main thread only.

#include <string>

#include "configui/page_controls.h"
#include "widgets/slider_rules.h"

namespace pvex {

class SliderField {
 public:
  struct CreateArgs {
    PageControls* controls = nullptr;
    int sliderId = 0;
    int editId = 0;
    SliderRules rules;
  };
  explicit SliderField(const CreateArgs& args);

  int sliderId() const { return sliderId_; }
  int editId() const { return editId_; }
  int position() const { return controls_.SliderPosition(sliderId_); }

  // Puts the slider at `position` and `text` into the edit (a page may show a unit: "50 ms").
  void Show(int position, const std::string& text);
  void Show(int position) { Show(position, SliderPositionText(position)); }
  void Enable(bool enabled);

  bool Owns(int id) const { return id == sliderId_ || id == editId_; }
  // An event of one of its two controls. The slider moved: its position goes into the edit.
  // The edit's text changed: the slider follows, a number beyond a limit is replaced by the
  // limit (which changes the text again), and the result is true: the page stores position().
  bool OnControlEvent(int id, ControlEvent event);

 private:
  PageControls& controls_;
  int sliderId_;
  int editId_;
  SliderRules rules_;
};

}  // namespace pvex
