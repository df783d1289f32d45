#pragma once

// The keyboard as key recording sees it: a hook on the system's keyboard input that sees every
// key going down or up before any window does and may swallow it. Windows: a low-level
// keyboard hook (win32/keyboard_hook_win.*), so keys sent with SendInput are seen like a
// person's; tests use tests/support/fake_keyboard_hook.h.
//
// A hook left installed would swallow the user's keyboard in the simulator: whoever installs it
// removes it, and its owner removes it when it goes.
//
// Threads: installed and removed on the window's thread; the hook reports on that thread too,
// while its message loop runs.

#include <cstdint>
#include <string>

namespace pvex {

// One keyboard event as the hook reports it.
struct KeyEvent {
  uint8_t key = 0;    // virtual-key code; modifiers may come as their left or right codes
  bool down = false;  // a key-down or an auto-repeat; false: a key-up
  // The lock keys' toggle states at the moment of the event.
  bool capsLockOn = false;
  bool numLockOn = false;
  bool scrollLockOn = false;
  // For key-downs: the key's character in the keyboard layout (0 when not printable) and the
  // keyboard's name of the key.
  char character = 0;
  std::string name;
};

class KeyEventSink {
 public:
  virtual ~KeyEventSink() = default;
  // True when the event is swallowed: no window gets it.
  virtual bool OnKeyEvent(const KeyEvent& event) = 0;
};

class KeyboardHook {
 public:
  virtual ~KeyboardHook() = default;
  // Sends every keyboard event to `sink` from now until Remove (installing again changes the
  // sink). False when the system refused the hook: nothing is sent.
  virtual bool Install(KeyEventSink& sink) = 0;
  // Nothing when not installed.
  virtual void Remove() = 0;
};

}  // namespace pvex
