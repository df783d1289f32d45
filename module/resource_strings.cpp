/*
 * Looks up texts by a linear search of the shared string table, and hands out one static table
 * object that forwards every Load to that search.
 */
#include "module/resource_strings.h"

namespace pvex {
namespace {

class ModuleTable final : public StringResources {
 public:
  std::string Load(uint32_t id) const override { return LoadResourceString(id); }
};

}  // namespace

std::string LoadResourceString(uint32_t id) {
  for (const ResourceString& entry : kResourceStrings) {
    if (entry.id == id) return entry.text;
  }
  return std::string();
}

const StringResources& ModuleStringResources() {
  static const ModuleTable table;
  return table;
}

}  // namespace pvex
