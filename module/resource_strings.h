#pragma once

// The module's string table: one list that the code reads (LoadResourceString) and that the
// resource script pvex.rc expands into its STRINGTABLE, so both always hold the same texts.
// This header is read by the resource compiler too (RC_INVOKED): above the C++ part it holds
// only preprocessor definitions.

#include "pvex_version_values.h"

#define IDS_UPDATE_ADDRESS 32778
#define IDS_NEW_VERSION 61458
#define IDS_NO_UPDATE 61459
#define IDS_CHECK_FAILED 61460

// Formatted with major (decimal), minor and build (hexadecimal).
#define PVEX_TEXT_NEW_VERSION "New version %d.%x.%x is available online. Visit online update page?"
#define PVEX_TEXT_NO_UPDATE "No Updates available."
#define PVEX_TEXT_CHECK_FAILED "Unable to check for updates."

// X(id, text) for every string of the table.
#define PVEX_RESOURCE_STRINGS(X)            \
  X(IDS_UPDATE_ADDRESS, PVEX_UPDATE_URL)    \
  X(IDS_NEW_VERSION, PVEX_TEXT_NEW_VERSION) \
  X(IDS_NO_UPDATE, PVEX_TEXT_NO_UPDATE)     \
  X(IDS_CHECK_FAILED, PVEX_TEXT_CHECK_FAILED)

#ifndef RC_INVOKED

#include <cstddef>
#include <cstdint>
#include <string>

namespace pvex {

struct ResourceString {
  uint32_t id;
  const char* text;
};

#define PVEX_RESOURCE_STRING_ENTRY(id, text) ResourceString{id, text},
inline constexpr ResourceString kResourceStrings[] = {PVEX_RESOURCE_STRINGS(PVEX_RESOURCE_STRING_ENTRY)};
#undef PVEX_RESOURCE_STRING_ENTRY

// The text of a string resource; empty for an id the table does not hold (as loading a missing
// string resource gives).
std::string LoadResourceString(uint32_t id);

// Where a class that shows texts loads them from: the module's table in production, a table of
// the test's own in tests.
class StringResources {
 public:
  virtual ~StringResources() = default;
  virtual std::string Load(uint32_t id) const = 0;
};

// The module's table (LoadResourceString). Safe from any thread.
const StringResources& ModuleStringResources();

}  // namespace pvex

#endif  // RC_INVOKED
