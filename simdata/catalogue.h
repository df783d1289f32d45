#pragma once

// The event catalogue and the token catalogue: the simulator's numbered events and token
// variables with their names, one line of help each and, for events, the parameter they take.
//
// Both are constant data (generated from simdata/data/*.tsv by simdata/data/generate_catalogues.py),
// one instance each, read by any thread without a lock. Entry 0 of each is the empty entry
// (id 0, empty name, empty description); the named entries follow in catalogue order (see
// CatalogueOrderLess). Event ids repeat where the simulator has two names for one event; token
// ids are unique.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pvex {

// One simulator event. On the 32-bit build this is the 64-byte record that the key-name gauge
// reads from the caller (the name pointer in the second word); the layout is checked below.
struct EventEntry {
  uint32_t id;              // 0x10001 and up; 0 in the empty entry
  const char* name;         // the simulator's key name without "KEY_"
  const char* description;  // one line of help
  uint32_t reserved;        // 0
  uint32_t parameterKind;   // 0: no parameter; 1, 2, 8 or 9: the kind of field that takes it
  uint32_t wholeDigits;     // digits before the decimal point
  uint32_t decimalPlaces;   // digits after it (0 everywhere)
  uint32_t allowNegative;   // 1: the parameter may be negative
  double scaleNumerator;    // typed value x numerator / denominator is what is sent
  double scaleDenominator;
  double minimum;  // range of the parameter
  double maximum;
};

// One token variable.
struct TokenEntry {
  uint32_t id;              // 1 .. 908; 0 in the empty entry
  const char* name;         // the simulator's variable name
  const char* description;  // unit or value range, one line
};

#if defined(_WIN32) && defined(__i386__)
static_assert(sizeof(EventEntry) == 64, "event entry size");
static_assert(offsetof(EventEntry, name) == 4, "event entry layout");
static_assert(offsetof(EventEntry, description) == 8, "event entry layout");
static_assert(offsetof(EventEntry, reserved) == 12, "event entry layout");
static_assert(offsetof(EventEntry, parameterKind) == 16, "event entry layout");
static_assert(offsetof(EventEntry, wholeDigits) == 20, "event entry layout");
static_assert(offsetof(EventEntry, decimalPlaces) == 24, "event entry layout");
static_assert(offsetof(EventEntry, allowNegative) == 28, "event entry layout");
static_assert(offsetof(EventEntry, scaleNumerator) == 32, "event entry layout");
static_assert(offsetof(EventEntry, scaleDenominator) == 40, "event entry layout");
static_assert(offsetof(EventEntry, minimum) == 48, "event entry layout");
static_assert(offsetof(EventEntry, maximum) == 56, "event entry layout");
static_assert(sizeof(TokenEntry) == 12, "token entry size");
#endif

inline constexpr uint32_t kEventCatalogueSize = 1021;
inline constexpr uint32_t kTokenCatalogueSize = 909;

extern const EventEntry kEventCatalogue[kEventCatalogueSize];
extern const TokenEntry kTokenCatalogue[kTokenCatalogueSize];

// What the lookups below return when no entry qualifies.
inline constexpr int kNotInCatalogue = -1;

// The entry at a picker's index; null past the end.
[[nodiscard]] const EventEntry* EventAt(size_t index);
[[nodiscard]] const TokenEntry* TokenAt(size_t index);

// The index of the first entry whose name equals `name` exactly (case-sensitive); the empty
// name finds entry 0.
[[nodiscard]] int EventIndexByName(std::string_view name);
[[nodiscard]] int TokenIndexByName(std::string_view name);

// The index of the first entry with that id; id 0 finds entry 0.
[[nodiscard]] int EventIndexById(uint32_t id);
[[nodiscard]] int TokenIndexById(uint32_t id);

// Catalogue order: names compared byte by byte (unsigned), with '_' weighing like a blank, so
// that it sorts before digits and letters ("ADF_1_DEC" < "ADF_10_DEC" < "ADF1_RADIO_TENTHS_DEC").
[[nodiscard]] constexpr bool CatalogueOrderLess(const char* a, const char* b) {
  auto weight = [](char c) { return c == '_' ? static_cast<unsigned char>(' ') : static_cast<unsigned char>(c); };
  for (;; ++a, ++b) {
    const unsigned char x = weight(*a);
    const unsigned char y = weight(*b);
    if (x != y) return x < y;
    if (x == 0) return false;
  }
}

// True when entries 1 .. count-1 are in strictly ascending catalogue order (entry 0 is the
// empty entry and stays first).
template <typename Entry>
[[nodiscard]] constexpr bool InCatalogueOrder(const Entry* entries, size_t count) {
  for (size_t i = 2; i < count; ++i) {
    if (!CatalogueOrderLess(entries[i - 1].name, entries[i].name)) return false;
  }
  return true;
}

}  // namespace pvex
