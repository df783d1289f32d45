#pragma once

// A two-pane status bar (msctls_statusbar32) at the bottom of a window: the first pane as wide
// as the client area less a fixed width, the second pane the rest. Main thread only.

#include <windows.h>

#include <string>

namespace pvex {

struct StatusBarCreateArgs {
  HWND parent = nullptr;
  int id = 0;
  int secondPaneWidth = 100;
};

class StatusBar {
 public:
  bool Create(const StatusBarCreateArgs& args);
  HWND handle() const { return bar_; }
  void SetText(int pane, const std::string& text);
  std::string Text(int pane) const;
  // The parent was resized: the bar moves to its bottom and the panes follow its width.
  void Layout();
  int Height() const;

 private:
  HWND bar_ = nullptr;
  HWND parent_ = nullptr;
  int secondPaneWidth_ = 100;
};

}  // namespace pvex
