/*
 * Implements the system clock on the monotonic clock, with sleeps that survive signal
 * interruptions.
 */
#include <time.h>

#include <cerrno>

#include "platform/clock.h"

namespace pvex {
namespace {

class PosixClock final : public Clock {
 public:
  uint32_t NowMs() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeping the low 32 bits makes the value wrap about every 49.7 days.
    return static_cast<uint32_t>(ms);
  }

  void SleepMs(uint32_t milliseconds) override {
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep writes the time left into remaining, so each retry sleeps only the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

Clock& SystemClock() {
  static PosixClock clock;
  return clock;
}

}  // namespace pvex
