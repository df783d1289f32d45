/*
 * Supplies the process's Clock as one static object: NowMs is the multimedia timer's millisecond
 * count, and SleepMs blocks the calling thread.
 */
#include <windows.h>
#include <mmsystem.h>

#include "platform/clock.h"

namespace pvex {
namespace {

class WindowsClock final : public Clock {
 public:
  uint32_t NowMs() override { return timeGetTime(); }
  void SleepMs(uint32_t milliseconds) override { Sleep(milliseconds); }
};

}  // namespace

Clock& SystemClock() {
  static WindowsClock clock;
  return clock;
}

}  // namespace pvex
