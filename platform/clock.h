#pragma once

#include <cstdint>

namespace pvex {

// The system's millisecond clock. Values are unsigned 32-bit and wrap; intervals are unsigned
// differences, so they stay right across the wrap. Tests inject a fake.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t milliseconds) = 0;
};

// The real clock (timeGetTime / CLOCK_MONOTONIC). Safe from any thread.
Clock& SystemClock();

}  // namespace pvex
