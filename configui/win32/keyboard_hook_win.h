#pragma once

// The keyboard hook of key recording on Windows: a low-level keyboard hook (WH_KEYBOARD_LL), so
// that it sees every key before any window, keys sent with SendInput included. It reports on
// the thread that installed it, while that thread's message loop runs. One hook at a time in
// the process; removed at the latest when its owner goes. Main thread only.

#include <windows.h>

#include "configui/keyboard_hook.h"

namespace pvex {

class KeyboardHookWin final : public KeyboardHook {
 public:
  KeyboardHookWin() = default;
  ~KeyboardHookWin() override { Remove(); }
  KeyboardHookWin(const KeyboardHookWin&) = delete;
  KeyboardHookWin& operator=(const KeyboardHookWin&) = delete;

  bool Install(KeyEventSink& sink) override;
  void Remove() override;

 private:
  static LRESULT CALLBACK Procedure(int code, WPARAM wParam, LPARAM lParam);

  HHOOK hook_ = nullptr;
  KeyEventSink* sink_ = nullptr;
};

}  // namespace pvex
