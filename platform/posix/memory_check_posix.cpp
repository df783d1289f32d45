#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "platform/memory_check.h"

namespace pvex {
namespace {

// Whether the process's mappings cover [begin, end) with the given permission ('r' or 'w').
bool MappingsCover(uintptr_t begin, uintptr_t end, char permission) {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (maps == nullptr) return false;
  uintptr_t covered = begin;
  char line[512];
  while (covered < end && fgets(line, sizeof line, maps) != nullptr) {
    uintptr_t low = 0;
    uintptr_t high = 0;
    char permissions[5] = {};
    if (sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &low, &high, permissions) != 3) continue;
    if (high <= covered) continue;
    if (low > covered) break;  // a gap: the mappings are listed in address order
    const bool allowed = permission == 'r' ? permissions[0] == 'r' : permissions[1] == 'w';
    if (!allowed) break;
    covered = high;
  }
  fclose(maps);
  return covered >= end;
}

bool RangeIsValid(const void* address, size_t size, uintptr_t* begin, uintptr_t* end) {
  *begin = reinterpret_cast<uintptr_t>(address);
  if (address == nullptr || *begin + size < *begin) return false;
  *end = *begin + size;
  return true;
}

}  // namespace

bool IsReadableRange(const void* address, size_t size) {
  if (size == 0) return true;
  uintptr_t begin = 0;
  uintptr_t end = 0;
  if (!RangeIsValid(address, size, &begin, &end)) return false;
  // Reading our own memory through the kernel reports a fault as a short read instead of a signal.
  char scratch[256];
  for (uintptr_t at = begin; at < end;) {
    const size_t chunk = end - at < sizeof scratch ? end - at : sizeof scratch;
    iovec local{scratch, chunk};
    iovec remote{reinterpret_cast<void*>(at), chunk};
    const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (copied < 0 && (errno == ENOSYS || errno == EPERM)) return MappingsCover(begin, end, 'r');
    if (copied != static_cast<ssize_t>(chunk)) return false;
    at += chunk;
  }
  return true;
}

bool IsWritableRange(void* address, size_t size) {
  if (size == 0) return true;
  uintptr_t begin = 0;
  uintptr_t end = 0;
  if (!RangeIsValid(address, size, &begin, &end)) return false;
  return MappingsCover(begin, end, 'w');
}

}  // namespace pvex
