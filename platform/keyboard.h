#pragma once

#include <cstdint>

namespace pvex {

// Virtual-key codes of the modifiers and lock keys, with the platform's numbers.
constexpr uint8_t kKeyShift = 16;
constexpr uint8_t kKeyCtrl = 17;
constexpr uint8_t kKeyAlt = 18;
constexpr uint8_t kKeyCapsLock = 20;
constexpr uint8_t kKeyNumLock = 144;
constexpr uint8_t kKeyScrollLock = 145;

// Keystrokes for whichever window has the keyboard focus, and the toggle state of the lock keys.
// Windows: SendInput with the virtual-key code and scan code 0; the toggle bit of GetKeyState.
// POSIX (no desktop): the strokes go nowhere; the lock states are kept, so that a tap toggles
// them. Tests use a recording fake.
//
// Threads: the send-keys worker's alone.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual void KeyDown(uint8_t virtualKey) = 0;
  virtual void KeyUp(uint8_t virtualKey) = 0;
  // True when the lock key is toggled on, as the calling thread sees it.
  virtual bool IsToggled(uint8_t virtualKey) = 0;
};

Keyboard& PlatformKeyboard();

}  // namespace pvex
