#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace pvex::testing {

// A keyboard that records every stroke with the clock's time and the calling thread. The lock
// keys keep a toggle state that each key down switches, as a real keyboard does.
class RecordingKeyboard final : public Keyboard {
 public:
  struct Stroke {
    uint8_t key;
    bool down;
    uint32_t time;
    std::thread::id thread;
  };

  explicit RecordingKeyboard(Clock* clock = nullptr) : clock_(clock) {}

  void KeyDown(uint8_t virtualKey) override { Record(virtualKey, true); }
  void KeyUp(uint8_t virtualKey) override { Record(virtualKey, false); }
  bool IsToggled(uint8_t virtualKey) override {
    std::lock_guard<std::mutex> guard(mutex_);
    return toggled_[virtualKey];
  }

  void SetToggled(uint8_t virtualKey, bool on) {
    std::lock_guard<std::mutex> guard(mutex_);
    toggled_[virtualKey] = on;
  }

  std::vector<Stroke> strokes() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return strokes_;
  }
  // The strokes as text, e.g. "v17 v65 ^65 ^17" (v down, ^ up, virtual-key codes in decimal).
  std::string text() const {
    std::string all;
    for (const Stroke& stroke : strokes()) {
      if (!all.empty()) all += ' ';
      all += stroke.down ? 'v' : '^';
      all += std::to_string(stroke.key);
    }
    return all;
  }
  // True when every key that went down went up again.
  bool AllUp() const {
    std::lock_guard<std::mutex> guard(mutex_);
    int down[256] = {};
    for (const Stroke& stroke : strokes_) down[stroke.key] += stroke.down ? 1 : -1;
    for (int count : down) {
      if (count > 0) return false;
    }
    return true;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    strokes_.clear();
  }

 private:
  void Record(uint8_t key, bool down) {
    const uint32_t time = clock_ != nullptr ? clock_->NowMs() : 0;
    std::lock_guard<std::mutex> guard(mutex_);
    strokes_.push_back({key, down, time, std::this_thread::get_id()});
    const bool lock = key == kKeyCapsLock || key == kKeyNumLock || key == kKeyScrollLock;
    if (down && lock) toggled_[key] = !toggled_[key];
  }

  Clock* clock_;
  mutable std::mutex mutex_;  // Guards strokes_ and toggled_.
  std::vector<Stroke> strokes_;
  bool toggled_[256] = {};
};

}  // namespace pvex::testing
