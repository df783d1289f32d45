/*
 * Wraps a common-controls status bar with two panes. Create makes it as a child of the parent and
 * lays it out, Layout re-docks it and splits the width, and SetText and Text address a pane by
 * index. Before Create succeeds, each method does nothing or returns empty or zero.
 */
#include "widgets/win32/status_bar.h"

#include <commctrl.h>

namespace pvex {

bool StatusBar::Create(const StatusBarCreateArgs& args) {
  parent_ = args.parent;
  secondPaneWidth_ = args.secondPaneWidth;
  bar_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, args.parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleA(nullptr), nullptr);
  if (bar_ == nullptr) return false;
  Layout();
  return true;
}

void StatusBar::SetText(int pane, const std::string& text) {
  if (bar_ != nullptr) SendMessageA(bar_, SB_SETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.c_str()));
}

std::string StatusBar::Text(int pane) const {
  if (bar_ == nullptr) return std::string();
  // The low word is the text length; the high word carries drawing flags.
  const LRESULT length = LOWORD(SendMessageA(bar_, SB_GETTEXTLENGTHA, static_cast<WPARAM>(pane), 0));
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(bar_, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void StatusBar::Layout() {
  if (bar_ == nullptr) return;
  // An empty WM_SIZE makes the bar fit itself to the parent's bottom edge.
  SendMessageA(bar_, WM_SIZE, 0, 0);
  RECT client{};
  GetClientRect(parent_, &client);
  // Right edges of the panes, with -1 running to the bar's end. Example: client width 500, second
  // pane 100, first pane ends at 400; a parent narrower than the second pane gives 0.
  int parts[2] = {client.right - secondPaneWidth_, -1};
  if (parts[0] < 0) parts[0] = 0;
  SendMessageA(bar_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

int StatusBar::Height() const {
  if (bar_ == nullptr) return 0;
  RECT rect{};
  GetWindowRect(bar_, &rect);
  return rect.bottom - rect.top;
}

}  // namespace pvex
