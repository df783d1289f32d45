/*
 * Builds the auto-reset event from a mutex, a condition variable and a flag. Set raises the flag
 * and wakes one waiter; Wait sleeps until the flag is up or the time runs out, then lowers it. Two
 * Sets before any Wait therefore release only one Wait.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/auto_reset_event.h"

namespace pvex {

struct AutoResetEvent::State {
  std::mutex mutex;
  std::condition_variable signalled;
  bool isSet = false;
};

AutoResetEvent::AutoResetEvent() = default;
AutoResetEvent::~AutoResetEvent() = default;

bool AutoResetEvent::Create(uint32_t* /*error*/) {
  if (!state_) state_ = std::make_unique<State>();
  return true;
}

bool AutoResetEvent::IsCreated() const { return state_ != nullptr; }

void AutoResetEvent::Close() { state_.reset(); }

bool AutoResetEvent::Set(uint32_t* error) {
  if (!state_) {
    if (error != nullptr) *error = 6;  // an invalid handle, as Windows reports it
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->isSet = true;
  }
  state_->signalled.notify_one();
  return true;
}

WaitResult AutoResetEvent::Wait(uint32_t timeoutMs) {
  if (!state_) return WaitResult::kFailed;
  std::unique_lock<std::mutex> guard(state_->mutex);
  // The predicate ignores spurious wakeups and returns at once when a Set came before the Wait.
  const bool set = state_->signalled.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                              [this] { return state_->isSet; });
  if (!set) return WaitResult::kTimeout;
  state_->isSet = false;
  return WaitResult::kSignaled;
}

}  // namespace pvex
