#pragma once

// The record of the key-name gauge's own event table: an event catalogue entry without its
// description. 60 bytes on the 32-bit build, the floating-point columns on 4-byte boundaries
// there; the native build keeps its natural layout (nothing outside the process reads it).

#include <cstddef>
#include <cstdint>

namespace pvex {

#if defined(_WIN32) && defined(__i386__)
#pragma pack(push, 4)
#endif
struct KeyNameEntry {
  uint32_t id;
  const char* name;
  uint32_t reserved;
  uint32_t parameterKind;
  uint32_t wholeDigits;
  uint32_t decimalPlaces;
  uint32_t allowNegative;
  double scaleNumerator;
  double scaleDenominator;
  double minimum;
  double maximum;
};
#if defined(_WIN32) && defined(__i386__)
#pragma pack(pop)
static_assert(sizeof(KeyNameEntry) == 60, "key-name entry size");
static_assert(offsetof(KeyNameEntry, name) == 4, "key-name entry layout");
static_assert(offsetof(KeyNameEntry, parameterKind) == 12, "key-name entry layout");
static_assert(offsetof(KeyNameEntry, scaleNumerator) == 28, "key-name entry layout");
static_assert(offsetof(KeyNameEntry, maximum) == 52, "key-name entry layout");
#endif

inline constexpr size_t kKeyNameTableSize = 908;

}  // namespace pvex
