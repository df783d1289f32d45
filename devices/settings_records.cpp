#include "devices/settings_records.h"

#include <algorithm>
#include <iterator>

namespace pvex {

// Each test looks only at the fields that make a record worth storing; the others (thresholds,
// switches, sizes, operators) are kept in a file only while one of these is set.

bool InputConditions::IsSet() const { return executeTabs != 0 || !notes.empty(); }

bool FsKeysSettings::IsSet() const {
  // repeatEnabled alone does not count.
  return pressEventId != 0 || releaseEventId != 0 || pressParameter != 0 || releaseParameter != 0 ||
         !pressFile.empty() || !releaseFile.empty() || !notes.empty() || repeatRate != 50;
}

bool SendKeysSettings::IsSet() const {
  return pressMacro[0].key != 0 || releaseMacro[0].key != 0 || !notes.empty();
}

bool OffsetSettings::IsSet() const {
  return pressOffset != 0 || releaseOffset != 0 || pressAddress != 0 || releaseAddress != 0 || !notes.empty();
}

bool OutputConditions::IsSet() const {
  // lampTest and appliedOverride do not count.
  return overrideSegments != 0 || executeTabs != 0 || invert != 0 || level != 10 || !notes.empty();
}

bool TokenOutputSettings::IsSet() const { return !notes.empty() || tokenId != 0 || compareValue != 0.0; }

bool OffsetOutputSettings::IsSet() const {
  return !notes.empty() || offset != 0 || address != 0 || compareValue != 0.0;
}

bool DisplaySettings::IsSet() const {
  const auto shown = [](const DisplayValue& v) {
    return (v.tokenId != 0 || v.offset != 0) && (v.integerDigits != 0 || v.decimalDigits != 0);
  };
  return !notes.empty() || std::any_of(std::begin(values), std::end(values), shown);
}

}  // namespace pvex
