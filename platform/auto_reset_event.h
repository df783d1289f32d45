#pragma once

#include <cstdint>
#include <memory>

namespace pvex {

enum class WaitResult { kSignaled, kTimeout, kFailed };

// An auto-reset event, initially not signalled: one Wait consumes one Set.
class AutoResetEvent {
 public:
  AutoResetEvent();
  ~AutoResetEvent();
  AutoResetEvent(const AutoResetEvent&) = delete;
  AutoResetEvent& operator=(const AutoResetEvent&) = delete;

  // Creates the platform object; false with *error on failure. Create on a created event is a no-op.
  [[nodiscard]] bool Create(uint32_t* error);
  bool IsCreated() const;
  void Close();

  // Signals the event; false with *error when signalling fails.
  [[nodiscard]] bool Set(uint32_t* error);
  // Waits at most timeoutMs for the event to be signalled.
  WaitResult Wait(uint32_t timeoutMs);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pvex
