#pragma once

// A control group: a hidden check box of a dialog template ("Group 1" id 104, "Group 2" id 105)
// that stands for a list of the dialog's controls and enables or disables all of them at once.
// Main thread only.

#include <windows.h>

#include <vector>

namespace pvex {

class ControlGroup {
 public:
  struct CreateArgs {
    HWND dialog = nullptr;
    int groupId = 0;
    std::vector<int> members;
  };
  // Hides the group's check box.
  explicit ControlGroup(const CreateArgs& args);

  void Enable(bool enabled);
  // Whether the group was last enabled.
  bool IsEnabled() const;

 private:
  HWND dialog_;
  int groupId_;
  std::vector<int> members_;
};

}  // namespace pvex
