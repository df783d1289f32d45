/*
 * Checks whether a range can be read or written; an empty range always passes, even at null, and
 * null with a nonzero size fails.
 */
#include <windows.h>

#include "platform/memory_check.h"

namespace pvex {

bool IsReadableRange(const void* address, size_t size) {
  if (size == 0) return true;
  if (address == nullptr) return false;
  return !IsBadReadPtr(address, size);
}

bool IsWritableRange(void* address, size_t size) {
  if (size == 0) return true;
  if (address == nullptr) return false;
  return !IsBadWritePtr(address, size);
}

}  // namespace pvex
