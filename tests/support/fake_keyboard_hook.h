#pragma once

// The keyboard hook in memory: tests see whether it is installed and type keys through it as
// the system would report them (key-downs carry their name and character), with the lock
// states the test sets.

#include <cstdint>
#include <string>
#include <vector>

#include "configui/keyboard_hook.h"

namespace pvex::testing {

class FakeKeyboardHook final : public KeyboardHook {
 public:
  bool Install(KeyEventSink& sink) override {
    ++installs;
    if (refuse) return false;
    sink_ = &sink;
    return true;
  }
  void Remove() override { sink_ = nullptr; }

  bool installed() const { return sink_ != nullptr; }

  // A key going down or up; true when the hook swallowed it (never when none is installed).
  bool Down(uint8_t key) { return Send(key, true); }
  bool Up(uint8_t key) { return Send(key, false); }
  // Keys pressed together, the last one's key-down swallowed or not: downs in order, then ups
  // in the other order.
  bool Press(const std::vector<uint8_t>& keys) {
    bool swallowed = false;
    for (uint8_t key : keys) swallowed = Down(key);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) Up(*key);
    return swallowed;
  }

  // Names as a keyboard gives them: letters and digits as themselves, a few others by name.
  static std::string NameOf(uint8_t key) {
    if (IsLetterOrDigit(key)) return std::string(1, static_cast<char>(key));
    switch (key) {
      case 0x0D:
        return "Enter";
      case 0x20:
        return "Space";
      case 0x74:
        return "F5";
      default:
        return "Key " + std::to_string(key);
    }
  }

  // The key codes of letters and digits are their capitals and digits.
  static bool IsLetterOrDigit(uint8_t key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

  int installs = 0;
  bool refuse = false;  // the system refuses the hook
  bool capsLockOn = false;
  bool numLockOn = false;
  bool scrollLockOn = false;

 private:
  bool Send(uint8_t key, bool down) {
    if (sink_ == nullptr) return false;
    KeyEvent event;
    event.key = key;
    event.down = down;
    event.capsLockOn = capsLockOn;
    event.numLockOn = numLockOn;
    event.scrollLockOn = scrollLockOn;
    if (down) {
      event.name = NameOf(key);
      event.character = IsLetterOrDigit(key) ? static_cast<char>(key) : 0;
    }
    return sink_->OnKeyEvent(event);
  }

  KeyEventSink* sink_ = nullptr;
};

}  // namespace pvex::testing
