#pragma once

// A page whose template has no controls of its own yet: it shows nothing and stores nothing.

#include "configui/page.h"

namespace pvex {

class PlaceholderPage final : public Page {
 public:
  void ShowItem() override {}
  void RefreshStatus() override {}
  void OnControlEvent(int /*id*/, ControlEvent /*event*/) override {}
};

}  // namespace pvex
