#pragma once

namespace pvex {

// The one process-wide lock of the worker threads: it guards their handles, events, queues,
// exit codes and priorities, nothing else. Recursive, like a critical section. It exists from
// library load to unload (a function-local static, so it is usable during static construction).
class ProcessLock {
 public:
  static void Enter();
  static void Leave();
};

class ScopedProcessLock {
 public:
  ScopedProcessLock() { ProcessLock::Enter(); }
  ~ScopedProcessLock() { ProcessLock::Leave(); }
  ScopedProcessLock(const ScopedProcessLock&) = delete;
  ScopedProcessLock& operator=(const ScopedProcessLock&) = delete;
};

}  // namespace pvex
