/*
 * Wraps a Win32 auto-reset event that starts unsignaled, behind an allocated State. A null state_
 * means the event was never created or was closed, and every call checks that first. Create makes
 * the event once, Set wakes a waiter, and Wait reports signaled, timed out or failed.
 */
#include <windows.h>

#include "platform/auto_reset_event.h"

namespace pvex {

struct AutoResetEvent::State {
  HANDLE event = nullptr;
};

AutoResetEvent::AutoResetEvent() = default;

AutoResetEvent::~AutoResetEvent() { Close(); }

bool AutoResetEvent::Create(uint32_t* error) {
  // A second Create keeps the existing event and reports success.
  if (state_) return true;
  // Auto-reset: a completed wait clears the signal, so each Set releases at most one waiter.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (event == nullptr) {
    if (error != nullptr) *error = GetLastError();
    return false;
  }
  state_ = std::make_unique<State>();
  state_->event = event;
  return true;
}

bool AutoResetEvent::IsCreated() const { return state_ != nullptr; }

void AutoResetEvent::Close() {
  if (state_) CloseHandle(state_->event);
  state_.reset();
}

bool AutoResetEvent::Set(uint32_t* error) {
  if (!state_ || !SetEvent(state_->event)) {
    if (error != nullptr) *error = state_ ? GetLastError() : ERROR_INVALID_HANDLE;
    return false;
  }
  return true;
}

WaitResult AutoResetEvent::Wait(uint32_t timeoutMs) {
  if (!state_) return WaitResult::kFailed;
  switch (WaitForSingleObject(state_->event, timeoutMs)) {
    case WAIT_OBJECT_0:
      return WaitResult::kSignaled;
    case WAIT_TIMEOUT:
      return WaitResult::kTimeout;
    default:
      return WaitResult::kFailed;
  }
}

}  // namespace pvex
