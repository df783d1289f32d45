/*
 * Synthesizes key presses and releases by virtual-key code through SendInput, and reads a key's
 * toggle state as the calling thread sees it.
 */
#include <windows.h>

#include "platform/keyboard.h"

namespace pvex {
namespace {

class WindowsKeyboard final : public Keyboard {
 public:
  void KeyDown(uint8_t virtualKey) override { Send(virtualKey, 0); }
  void KeyUp(uint8_t virtualKey) override { Send(virtualKey, KEYEVENTF_KEYUP); }
  // The low bit of GetKeyState is the toggle, for example Caps Lock being on.
  bool IsToggled(uint8_t virtualKey) override { return (GetKeyState(virtualKey) & 1) != 0; }

 private:
  static void Send(uint8_t virtualKey, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = 0;
    input.ki.dwFlags = flags;
    (void)SendInput(1, &input, sizeof input);  // nobody looks at the result
  }
};

}  // namespace

Keyboard& PlatformKeyboard() {
  static WindowsKeyboard keyboard;
  return keyboard;
}

}  // namespace pvex
