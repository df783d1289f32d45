#pragma once

// The rules of key recording, behind the keyboard hook (keyboard_hook.h): the modifiers and
// locks held are tracked from the hook's own events (a swallowed key-down never reaches the
// system's key state, so the system cannot be asked), Shift, Ctrl, Alt and the locks alone
// record nothing, and any other key going down is captured, with its name and the modifiers
// held, and swallowed. Key-ups pass. Main thread only, like the hook.

#include <bitset>
#include <cstdint>
#include <string>

#include "configui/keyboard_hook.h"

namespace pvex {

// The names of captured keys are cut to this many characters.
inline constexpr size_t kMaxKeyNameLength = 31;

// What recording knows after an event: the captured key, the modifiers held (their key codes,
// 18, 17, 16, or 0) and the locks toggled on (20, 144, 145, or 0).
struct KeyCaptureRecord {
  uint8_t key = 0;  // 0: no key captured
  uint8_t alt = 0;
  uint8_t ctrl = 0;
  uint8_t shift = 0;
  uint8_t capsLock = 0;
  uint8_t numLock = 0;
  uint8_t scrollLock = 0;
  char character = 0;
  std::string name;
};

// "ALT", "CTRL", "SHIFT" for the modifiers held, in that order, joined by "+"; empty for none.
[[nodiscard]] std::string ModifierText(const KeyCaptureRecord& record);

class KeyCaptureListener {
 public:
  virtual ~KeyCaptureListener() = default;
  // A key was captured; `record.key` is not 0.
  virtual void OnKeyCaptured(const KeyCaptureRecord& record, const std::string& modifierText) = 0;
};

class KeyCapture final : public KeyEventSink {
 public:
  explicit KeyCapture(KeyCaptureListener& listener) : listener_(listener) {}

  bool OnKeyEvent(const KeyEvent& event) override;
  // Forgets the modifiers held, before the hook is installed again.
  void Reset();
  const KeyCaptureRecord& record() const { return record_; }

 private:
  KeyCaptureListener& listener_;
  KeyCaptureRecord record_;
  std::bitset<256> modifiersDown_;  // by key code, left and right codes apart
};

}  // namespace pvex
