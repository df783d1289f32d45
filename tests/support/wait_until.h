#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace pvex::testing {

// Polls `done` until it holds or 10 s have passed (a generous bound for a loaded machine);
// returns whether it held. For tests that watch real worker threads.
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace pvex::testing
