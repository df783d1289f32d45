// What the fault guard around a simulator read costs (platform/guarded_call.h): the time of a
// guarded call of an empty callback against a plain call of the same callback through a
// function pointer, over ten million calls each, best of five rounds. A plain program, built
// natively and by the win32 preset, so that the win32 guard can be timed under Wine:
//
//   cmake --build --preset native --target pvex_guard_cost && build/native/bench/pvex_guard_cost
//   cmake --build --preset win32 --target pvex_guard_cost &&
//     xvfb-run -a scripts/wine-run.sh build/win32/bench/pvex_guard_cost.exe
//
// Times, not instructions: compare the two lines of one run, on a quiet machine.

#include <chrono>
#include <cstdio>

#include "platform/guarded_call.h"

namespace {

constexpr int kCalls = 10000000;
constexpr int kRounds = 5;

volatile unsigned gCount = 0;

void Callback(void*) noexcept { gCount = gCount + 1; }

using Plain = void (*)(void*) noexcept;
Plain volatile gPlain = &Callback;

template <class Body>
double BestNanosecondsPerCall(Body body) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) body();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed.count() / kCalls < best) best = elapsed.count() / kCalls;
  }
  return best;
}

}  // namespace

int main() {
  const double plain = BestNanosecondsPerCall([] { gPlain(nullptr); });
  const double guarded = BestNanosecondsPerCall([] { (void)pvex::GuardedCall(&Callback, nullptr); });
  std::printf("plain call    %6.1f ns\n", plain);
  std::printf("guarded call  %6.1f ns\n", guarded);
  std::printf("the guard     %6.1f ns per call\n", guarded - plain);
  return 0;
}
