/*
 * Gives new display rows their entry and reorders a port's entries in place so that the rows'
 * entries come first.
 */
#include "configui/pages/display_entries.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pvex {

DisplayValue NewDisplayValue() {
  DisplayValue value;
  value.maximum = 9999999;
  return value;
}

void CloseUpEntries(DisplayValue (&values)[kDisplayValuesPerPort], const std::vector<size_t>& rowEntries,
                    std::optional<size_t> last) {
  std::array<size_t, kDisplayValuesPerPort> order{};
  std::array<bool, kDisplayValuesPerPort> placed{};
  size_t count = 0;
  // Placing each index once makes order a permutation; e.g. rowEntries {2, 0} with no last gives
  // 2, 0, then every other index in ascending order.
  const auto place = [&](size_t entry) {
    if (entry >= kDisplayValuesPerPort || placed[entry]) return;
    placed[entry] = true;
    order[count++] = entry;
  };
  for (size_t entry : rowEntries) place(entry);
  for (size_t entry = 0; entry < kDisplayValuesPerPort; ++entry) {
    if (entry != last) place(entry);
  }
  if (last) place(*last);

  // Moved through a copy, because moving in place would overwrite entries not yet read.
  DisplayValue moved[kDisplayValuesPerPort];
  for (size_t i = 0; i < kDisplayValuesPerPort; ++i) moved[i] = std::move(values[order[i]]);
  std::move(std::begin(moved), std::end(moved), std::begin(values));
}

}  // namespace pvex
