#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace pvex::testing {

// A clock that moves only when told to; sleeping advances it at once.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint32_t start = 1000) : now_(start) {}
  uint32_t NowMs() override { return now_.fetch_add(advanceOnRead_.load()); }
  void SleepMs(uint32_t milliseconds) override {
    now_ += milliseconds;
    slept_ += milliseconds;
  }
  void Advance(uint32_t milliseconds) { now_ += milliseconds; }
  void Set(uint32_t now) { now_ = now; }
  // Each reading moves the clock on by `milliseconds` afterwards: work that watches the clock
  // sees time pass.
  void AdvanceOnEachRead(uint32_t milliseconds) { advanceOnRead_ = milliseconds; }
  uint32_t totalSlept() const { return slept_.load(); }

 private:
  std::atomic<uint32_t> now_;
  std::atomic<uint32_t> slept_{0};
  std::atomic<uint32_t> advanceOnRead_{0};
};

}  // namespace pvex::testing
