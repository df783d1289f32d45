#include <atomic>

#include "platform/keyboard.h"

namespace pvex {
namespace {

// Without a desktop there is no focused window: the strokes go nowhere. The lock keys keep a
// toggle state of their own, switched by each key down as a real keyboard does.
class HeadlessKeyboard final : public Keyboard {
 public:
  void KeyDown(uint8_t virtualKey) override {
    if (std::atomic<bool>* lock = LockOf(virtualKey)) *lock = !lock->load();
  }
  void KeyUp(uint8_t /*virtualKey*/) override {}
  bool IsToggled(uint8_t virtualKey) override {
    std::atomic<bool>* lock = LockOf(virtualKey);
    return lock != nullptr && lock->load();
  }

 private:
  std::atomic<bool>* LockOf(uint8_t virtualKey) {
    switch (virtualKey) {
      case kKeyCapsLock:
        return &capsLock_;
      case kKeyNumLock:
        return &numLock_;
      case kKeyScrollLock:
        return &scrollLock_;
      default:
        return nullptr;
    }
  }

  std::atomic<bool> capsLock_{false};
  std::atomic<bool> numLock_{false};
  std::atomic<bool> scrollLock_{false};
};

}  // namespace

Keyboard& PlatformKeyboard() {
  static HeadlessKeyboard keyboard;
  return keyboard;
}

}  // namespace pvex
