#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "keynamegauge/key_name_entry.h"
#include "simdata/catalogue.h"

namespace pvex {

// The first name of `table` with the given id that the caller's catalogue also holds (exact
// byte comparison), or the name of table entry 0, the empty text. Names are compared only for
// table entries with the requested id. A null catalogue counts as an empty one and catalogue
// entries without a name are passed over, so a careless caller gets "" rather than a crash.
[[nodiscard]] constexpr const char* FindKeyName(const KeyNameEntry* table, size_t tableSize, uint32_t id,
                                                const EventEntry* catalogue, uint32_t count) {
  if (catalogue == nullptr) count = 0;
  for (size_t i = 0; i < tableSize && count > 0; ++i) {
    if (table[i].id != id) continue;
    const std::string_view name = table[i].name;
    for (uint32_t j = 0; j < count; ++j) {
      if (catalogue[j].name != nullptr && name == catalogue[j].name) return table[i].name;
    }
  }
  return table[0].name;
}

}  // namespace pvex
