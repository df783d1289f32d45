/*
 * Checks the key capture used to record a key combination. A fake keyboard hook feeds key-down and
 * key-up events to a KeyCapture, which reports each non-modifier key-down to the fixture, acting
 * as its listener, along with the modifiers and lock states held at that moment. Down returns true
 * when the event is swallowed, and key-ups pass through. The tests cover which keys are recorded,
 * how the modifier text is built and ordered, left and right modifier keys, lock toggles, name
 * truncation and Reset.
 */
#include "configui/key_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/fake_keyboard_hook.h"

namespace pvex::testing {
namespace {

constexpr uint8_t kShift = kKeyShift;
constexpr uint8_t kCtrl = kKeyCtrl;
constexpr uint8_t kAlt = kKeyAlt;
// The left and right codes the system reports for modifiers.
constexpr uint8_t kLeftShift = 0xA0;
constexpr uint8_t kRightShift = 0xA1;
constexpr uint8_t kRightAlt = 0xA5;
constexpr uint8_t kF5 = 0x74;

struct Captured {
  KeyCaptureRecord record;
  std::string modifierText;
};

// The fixture is its own listener: capture_ is built with *this and installed on the hook in the
// constructor, so every captured key lands in captured_.
class KeyCaptureTest : public ::testing::Test, public KeyCaptureListener {
 protected:
  KeyCaptureTest() { hook_.Install(capture_); }
  void OnKeyCaptured(const KeyCaptureRecord& record, const std::string& modifierText) override {
    captured_.push_back({record, modifierText});
  }

  FakeKeyboardHook hook_;
  // Members are initialised before the constructor body runs, so capture_ already exists when
  // Install is called on it.
  KeyCapture capture_{*this};
  std::vector<Captured> captured_;
};

TEST_F(KeyCaptureTest, AKeyIsCapturedWithTheModifiersHeldAndSwallowed) {
  EXPECT_TRUE(hook_.Down(kShift));
  EXPECT_TRUE(hook_.Down('A'));
  ASSERT_EQ(captured_.size(), 1u);
  EXPECT_EQ(captured_[0].record.key, 'A');
  EXPECT_EQ(captured_[0].record.shift, 16);
  EXPECT_EQ(captured_[0].record.alt, 0);
  EXPECT_EQ(captured_[0].record.ctrl, 0);
  EXPECT_EQ(captured_[0].record.name, "A");
  EXPECT_EQ(captured_[0].record.character, 'A');
  EXPECT_EQ(captured_[0].modifierText, "SHIFT");
  // Key-ups pass; the key code is cleared once the capture was handed over.
  EXPECT_FALSE(hook_.Up('A'));
  EXPECT_FALSE(hook_.Up(kShift));
  EXPECT_EQ(capture_.record().key, 0);
  EXPECT_EQ(capture_.record().shift, 0);
}

TEST_F(KeyCaptureTest, ModifiersAndLocksAloneRecordNothing) {
  // Each modifier or lock key, including the left and right codes, is swallowed on its first down
  // and on auto-repeat, but never produces a capture.
  for (uint8_t key : {kShift, kCtrl, kAlt, kLeftShift, kRightAlt, kKeyCapsLock, kKeyNumLock, kKeyScrollLock}) {
    EXPECT_TRUE(hook_.Down(key)) << int(key);
    EXPECT_TRUE(hook_.Down(key)) << int(key);  // auto-repeat
    EXPECT_FALSE(hook_.Up(key)) << int(key);
  }
  EXPECT_TRUE(captured_.empty());
}

TEST_F(KeyCaptureTest, ModifierTextNamesEveryModifierHeldInItsOrder) {
  hook_.Down(kShift);
  hook_.Down(kRightAlt);
  hook_.Down(kCtrl);
  hook_.Down(kF5);
  ASSERT_EQ(captured_.size(), 1u);
  // The text follows a fixed order, not the order the keys were pressed: Shift, right Alt, then
  // Ctrl were pressed, yet it reads ALT+CTRL+SHIFT. The right Alt code also fills the alt field.
  EXPECT_EQ(captured_[0].modifierText, "ALT+CTRL+SHIFT");
  EXPECT_EQ(captured_[0].record.alt, 18);
  EXPECT_EQ(captured_[0].record.ctrl, 17);
  EXPECT_EQ(captured_[0].record.name, "F5");
  // F5 has a name but no printable character, so character stays 0.
  EXPECT_EQ(captured_[0].record.character, 0);
}

TEST_F(KeyCaptureTest, AModifierStaysHeldWhileEitherOfItsKeysIsDown) {
  hook_.Down(kLeftShift);
  hook_.Down(kRightShift);
  // Releasing left Shift while right Shift is still down keeps SHIFT held for B; C is captured
  // without it only after both are up.
  hook_.Up(kLeftShift);
  hook_.Down('B');
  hook_.Up(kRightShift);
  hook_.Down('C');
  ASSERT_EQ(captured_.size(), 2u);
  EXPECT_EQ(captured_[0].modifierText, "SHIFT");
  EXPECT_EQ(captured_[1].modifierText, "");
  EXPECT_EQ(captured_[1].record.shift, 0);
}

TEST_F(KeyCaptureTest, LocksAreTakenFromTheirToggleStatesAtEachEvent) {
  hook_.capsLockOn = true;
  hook_.scrollLockOn = true;
  // Lock states are read from the hook's toggle flags at each key-down rather than tracked from
  // lock key presses, so a change between events affects only the later record.
  hook_.Down('1');
  hook_.capsLockOn = false;
  hook_.numLockOn = true;
  hook_.Down('2');
  ASSERT_EQ(captured_.size(), 2u);
  EXPECT_EQ(captured_[0].record.capsLock, 20);
  EXPECT_EQ(captured_[0].record.numLock, 0);
  EXPECT_EQ(captured_[0].record.scrollLock, 145);
  EXPECT_EQ(captured_[1].record.capsLock, 0);
  EXPECT_EQ(captured_[1].record.numLock, 144);
}

TEST_F(KeyCaptureTest, LongNamesAreCutAndResetForgetsTheModifiers) {
  KeyEvent event;
  event.key = 'Q';
  event.down = true;
  event.name = std::string(40, 'n');
  hook_.Down(kCtrl);
  // The event goes straight to OnKeyEvent with a 40-character name, and the record keeps only the
  // first 31 characters.
  capture_.OnKeyEvent(event);
  ASSERT_EQ(captured_.size(), 1u);
  EXPECT_EQ(captured_[0].record.name, std::string(31, 'n'));
  // Reset forgets that Ctrl was held, so the next key carries no modifier text even though no Ctrl
  // key-up was seen.
  capture_.Reset();
  hook_.Down('Q');
  EXPECT_EQ(captured_.back().modifierText, "");
}

}  // namespace
}  // namespace pvex::testing
