/*
 * Stands in for the settings store with one map keyed by section and name, where each value is
 * either an integer or a text. Each read and write appends only the value's name, not its section,
 * to reads or writes, so a test can check which names were touched and in what order. Set, Has and
 * Get work only in the "Settings" section and are not recorded, so a test can preset or inspect
 * values without changing the record.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/settings_store.h"

namespace pvex::testing {

// Settings kept in memory; every read and write is recorded.
class MemorySettings final : public SettingsStore {
 public:
  using Value = std::variant<uint32_t, std::string>;

  uint32_t ReadInt(const std::string& section, const std::string& name, uint32_t defaultValue) override {
    // The name is recorded before the lookup, so a read that falls back to the default is counted
    // too.
    reads.push_back(name);
    const auto it = values.find({section, name});
    // A value of the other kind counts as missing: after Set("AutoCheck", std::string("1")),
    // ReadInt returns defaultValue.
    if (it == values.end() || !std::holds_alternative<uint32_t>(it->second)) return defaultValue;
    return std::get<uint32_t>(it->second);
  }
  std::string ReadText(const std::string& section, const std::string& name, const std::string& defaultValue) override {
    reads.push_back(name);
    const auto it = values.find({section, name});
    if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
    return std::get<std::string>(it->second);
  }
  void WriteInt(const std::string& section, const std::string& name, uint32_t value) override {
    values[{section, name}] = value;
    // A write replaces any earlier value of either kind under the same section and name.
    writes.push_back(name);
  }
  void WriteText(const std::string& section, const std::string& name, const std::string& value) override {
    values[{section, name}] = value;
    writes.push_back(name);
  }

  void Set(const std::string& name, Value value) { values[{"Settings", name}] = std::move(value); }
  bool Has(const std::string& name) const { return values.count({"Settings", name}) != 0; }
  // at throws std::out_of_range for a name never set, so tests call Has first when the value may
  // be absent.
  Value Get(const std::string& name) const { return values.at({"Settings", name}); }

  std::map<std::pair<std::string, std::string>, Value> values;
  std::vector<std::string> reads;
  std::vector<std::string> writes;
};

}  // namespace pvex::testing
