/*
 * Provides one process-wide lock: a critical section built on first use by a function-local
 * static, so it exists before any Enter, and the same thread may enter it again.
 */
#include <windows.h>

#include "platform/process_lock.h"

namespace pvex {
namespace {

class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  ~CriticalSection() { DeleteCriticalSection(&section_); }
  CRITICAL_SECTION* get() { return &section_; }

 private:
  CRITICAL_SECTION section_;
};

CRITICAL_SECTION* Lock() {
  static CriticalSection lock;
  return lock.get();
}

}  // namespace

void ProcessLock::Enter() { EnterCriticalSection(Lock()); }
void ProcessLock::Leave() { LeaveCriticalSection(Lock()); }

}  // namespace pvex
