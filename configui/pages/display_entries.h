#pragma once

// Which display entries of a port the display grid's rows show, and how the entries are kept in
// the order the card drives them. The output worker drives a port's entries from the first up to
// the first one without a source, while the grid shows every entry with a source, so a stored
// port may have gaps (entries 0 and 2 in use) that the grid closes up. CloseUpEntries reorders
// the entries so that row r shows entry r - 1: what the grid shows is then what the card drives.

#include <cstddef>
#include <optional>
#include <vector>

#include "devices/settings_records.h"

namespace pvex {

// An entry with a source: a token variable or an offset.
[[nodiscard]] inline bool DisplayValueInUse(const DisplayValue& value) {
  return value.tokenId != 0 || value.offset != 0;
}

// The entry of a new display row: no source, factor 1, the whole range.
[[nodiscard]] DisplayValue NewDisplayValue();

// Moves the entries that `rowEntries` lists (row 1's entry first) to the front in that order; the
// other entries follow in their own order, `last` (when given and not a row's) after them. No
// entry is lost: the entries are only moved. Indices beyond the entries, and repeats, are skipped.
void CloseUpEntries(DisplayValue (&values)[kDisplayValuesPerPort], const std::vector<size_t>& rowEntries,
                    std::optional<size_t> last = std::nullopt);

}  // namespace pvex
