#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace pvex::testing {

// A clock that moves only when told to; sleeping advances it at once.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint32_t start = 1000) : now_(start) {}
  uint32_t NowMs() override { return now_.load(); }
  void SleepMs(uint32_t milliseconds) override {
    now_ += milliseconds;
    slept_ += milliseconds;
  }
  void Advance(uint32_t milliseconds) { now_ += milliseconds; }
  void Set(uint32_t now) { now_ = now; }
  uint32_t totalSlept() const { return slept_.load(); }

 private:
  std::atomic<uint32_t> now_;
  std::atomic<uint32_t> slept_{0};
};

}  // namespace pvex::testing
