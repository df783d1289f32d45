#pragma once

// Runs a window message's work so that nothing it throws leaves the window procedure: an
// exception that crossed into the simulator's message loop would end the simulator. What was
// thrown is dropped; the message counts as handled as far as it got.

#include <new>

namespace pvex {

template <class Work>
void GuardedDispatch(Work&& work) noexcept {
  try {
    work();
  } catch (...) {
  }
}

}  // namespace pvex
