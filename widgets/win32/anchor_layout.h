#pragma once

// Keeps the controls of a dialog or page anchored to the edges of its client area as it is
// resized (widgets/layout.h). Controls are recorded with their place at the time they are
// added; Apply moves them all at once. Main thread only.

#include <windows.h>

#include <vector>

#include "widgets/layout.h"

namespace pvex {

class AnchorLayout {
 public:
  // Records the parent's client size now; call before adding controls.
  void Begin(HWND parent);
  void Add(HWND control, uint8_t anchors);
  void Add(int controlId, uint8_t anchors) { Add(GetDlgItem(parent_, controlId), anchors); }
  // Lays every control out for the parent's client size now.
  void Apply();

 private:
  struct Entry {
    HWND control;
    LayoutRect initial;
    uint8_t anchors;
  };
  HWND parent_ = nullptr;
  int initialWidth_ = 0;
  int initialHeight_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace pvex
