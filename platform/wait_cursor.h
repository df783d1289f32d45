#pragma once

namespace pvex {

// The busy cursor shown while the main thread waits for something (Windows: the hourglass over
// the program's windows, then the cursor that was there before; POSIX: nothing). Main thread
// only. Begin and End pair up; tests use a counting fake.
class WaitCursor {
 public:
  virtual ~WaitCursor() = default;
  virtual void Begin() = 0;
  virtual void End() = 0;
};

WaitCursor& PlatformWaitCursor();

// Shows the wait cursor for a scope.
class ScopedWaitCursor {
 public:
  explicit ScopedWaitCursor(WaitCursor& cursor) : cursor_(cursor) { cursor_.Begin(); }
  ~ScopedWaitCursor() { cursor_.End(); }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

 private:
  WaitCursor& cursor_;
};

}  // namespace pvex
