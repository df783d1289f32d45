#pragma once

// What the two message hooks do with the simulator's menu and commands, apart from the hook
// plumbing itself (module/win32/hooks_win.cpp): the entry "&QX Devices..." is appended, with a
// separator, to the fourth top-level menu whenever the menu bar is initialised and the entry is
// not there yet; the entry's command shows the configuration window.

#include <cstdint>
#include <string>

namespace pvex {

constexpr uint32_t kConfigWindowCommand = 2005;
constexpr const char* kConfigWindowMenuText = "&QX Devices...";
constexpr int kConfigWindowMenuPosition = 3;  // the fourth top-level menu

using MenuHandle = void*;

// The few menu operations the hook needs; Win32 menus in production, a fake in tests.
class MenuApi {
 public:
  virtual ~MenuApi() = default;
  virtual bool IsMenu(MenuHandle menu) = 0;
  virtual MenuHandle SubMenu(MenuHandle menu, int position) = 0;  // null when none
  virtual int ItemCount(MenuHandle menu) = 0;
  // The text of the item at a position; false for an item without text.
  virtual bool ItemText(MenuHandle menu, int position, std::string* text) = 0;
  virtual void AppendSeparator(MenuHandle menu) = 0;
  virtual void AppendItem(MenuHandle menu, uint32_t command, const std::string& text) = 0;
};

// The position of the item whose text equals `text` byte for byte, or -1.
int FindMenuItem(MenuApi& menus, MenuHandle menu, const std::string& text);

// WM_INITMENU with the menu bar: adds the entry once. True when it was added.
bool AddConfigWindowEntry(MenuApi& menus, MenuHandle menuBar);

// WM_COMMAND: whether the command opens the configuration window (only its low 16 bits count).
inline bool IsConfigWindowCommand(uintptr_t wParam) { return (wParam & 0xFFFF) == kConfigWindowCommand; }

}  // namespace pvex
