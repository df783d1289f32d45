/*
 * Turns hook key events into captured keys. The held modifiers are tracked in a bitset by exact
 * key code, and the plain, left and right codes of each modifier are folded into one value in the
 * record. A key-down that is neither a modifier nor a lock fills the record. The record goes to
 * the listener together with ModifierText, and then its key is cleared. Reset clears both the
 * bitset and the record before the hook is installed again.
 */
#include "configui/key_capture.h"

#include "platform/keyboard.h"

namespace pvex {
namespace {

// The left and right codes the system reports for the modifiers besides their plain codes.
constexpr uint8_t kKeyLeftShift = 0xA0;
constexpr uint8_t kKeyRightShift = 0xA1;
constexpr uint8_t kKeyLeftCtrl = 0xA2;
constexpr uint8_t kKeyRightCtrl = 0xA3;
constexpr uint8_t kKeyLeftAlt = 0xA4;
constexpr uint8_t kKeyRightAlt = 0xA5;

// The modifiers in the order of the modifier text.
struct Modifier {
  // A pointer to a member lets one loop read and write alt, ctrl and shift.
  uint8_t KeyCaptureRecord::*held;
  uint8_t code;  // what the record holds while the modifier is down
  uint8_t keys[3];
  const char* text;
};
// This order fixes the order of the text, ALT before CTRL before SHIFT.
constexpr Modifier kModifiers[] = {
    {&KeyCaptureRecord::alt, kKeyAlt, {kKeyAlt, kKeyLeftAlt, kKeyRightAlt}, "ALT"},
    {&KeyCaptureRecord::ctrl, kKeyCtrl, {kKeyCtrl, kKeyLeftCtrl, kKeyRightCtrl}, "CTRL"},
    {&KeyCaptureRecord::shift, kKeyShift, {kKeyShift, kKeyLeftShift, kKeyRightShift}, "SHIFT"},
};

bool IsModifier(uint8_t key) {
  for (const Modifier& modifier : kModifiers) {
    for (uint8_t code : modifier.keys) {
      if (key == code) return true;
    }
  }
  return false;
}

bool IsLock(uint8_t key) { return key == kKeyCapsLock || key == kKeyNumLock || key == kKeyScrollLock; }

}  // namespace

std::string ModifierText(const KeyCaptureRecord& record) {
  std::string text;
  for (const Modifier& modifier : kModifiers) {
    // With ctrl and shift held the result is "CTRL+SHIFT".
    if (record.*modifier.held == 0) continue;
    if (!text.empty()) text += '+';
    text += modifier.text;
  }
  return text;
}

bool KeyCapture::OnKeyEvent(const KeyEvent& event) {
  // The lock states are refreshed on every event, key-ups included.
  record_.capsLock = event.capsLockOn ? kKeyCapsLock : 0;
  record_.numLock = event.numLockOn ? kKeyNumLock : 0;
  record_.scrollLock = event.scrollLockOn ? kKeyScrollLock : 0;
  if (IsModifier(event.key)) {
    modifiersDown_.set(event.key, event.down);
    for (const Modifier& modifier : kModifiers) {
      bool down = false;
      // A modifier counts as held while any of its three codes is down. If left Shift goes up
      // while right Shift is still down, shift stays set.
      for (uint8_t code : modifier.keys) down = down || modifiersDown_.test(code);
      record_.*modifier.held = down ? modifier.code : 0;
    }
  }
  // Returning false lets the key-up through.
  if (!event.down) return false;
  // A modifier or lock going down is swallowed but captures nothing.
  if (IsModifier(event.key) || IsLock(event.key)) return true;
  record_.key = event.key;
  record_.character = event.character;
  record_.name = event.name.substr(0, kMaxKeyNameLength);
  listener_.OnKeyCaptured(record_, ModifierText(record_));
  // After the callback the key is cleared, so record() no longer shows a captured key. Modifiers
  // and locks stay.
  record_.key = 0;
  return true;
}

void KeyCapture::Reset() {
  modifiersDown_.reset();
  record_ = KeyCaptureRecord();
}

}  // namespace pvex
