#pragma once

#include <cstddef>

namespace pvex {

// Whether [address, address + size) can be read or written by this process right now
// (IsBadReadPtr / IsBadWritePtr on Windows; the process's own mappings on POSIX). A size of 0
// is always good; a null address with a non-zero size is always bad. Like the Windows calls, the
// answer can be outdated by the time the caller uses it.
bool IsReadableRange(const void* address, size_t size);
bool IsWritableRange(void* address, size_t size);

}  // namespace pvex
