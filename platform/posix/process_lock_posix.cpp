/*
 * Backs ProcessLock with one recursive mutex, built on first use and shared by every Enter and
 * Leave.
 */
#include <mutex>

#include "platform/process_lock.h"

namespace pvex {
namespace {

std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

void ProcessLock::Enter() { Lock().lock(); }
void ProcessLock::Leave() { Lock().unlock(); }

}  // namespace pvex
