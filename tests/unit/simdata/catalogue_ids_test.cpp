#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "simdata/catalogue.h"
#include "simdata/event_ids.h"
#include "simdata/offset_ids.h"
#include "simdata/token_ids.h"

namespace pvex {
namespace {

// The repository's root, from this file's own path (…/tests/unit/simdata/this_file.cpp).
std::string SourceRoot() {
  std::string path = __FILE__;
  for (int i = 0; i < 4; ++i) path = path.substr(0, path.find_last_of("\\/"));
  return path + "/";
}

// "MIXTURE1_SET" -> "Mixture1Set", the shape of the constants' names.
std::string PascalCase(const std::string& name) {
  std::string result;
  bool wordStart = true;
  for (char c : name) {
    if (c == '_') {
      wordStart = true;
      continue;
    }
    result += wordStart ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    wordStart = false;
  }
  return result;
}

struct Constant {
  std::string identifier;
  uint32_t value;
  std::string name;  // the catalogue name in the constant's comment
};

// Every "inline constexpr uint32_t kPrefixName = value;  // NAME ..." line of a header.
std::vector<Constant> ConstantsOf(const std::string& header, const std::string& prefix) {
  std::ifstream in(SourceRoot() + header);
  EXPECT_TRUE(in.good()) << header;
  const std::regex line("inline constexpr uint32_t (" + prefix + "\\w+) = (0x[0-9A-F]+|[0-9]+); +// (\\w+).*");
  std::vector<Constant> constants;
  std::smatch match;
  for (std::string text; std::getline(in, text);) {
    if (text.rfind("inline constexpr", 0) != 0) continue;
    EXPECT_TRUE(std::regex_match(text, match, line)) << text;
    if (match.empty()) continue;
    constants.push_back({match[1], static_cast<uint32_t>(std::stoul(match[2], nullptr, 0)), match[3]});
  }
  return constants;
}

TEST(CatalogueIdsTest, EveryIdConstantNamesItsCatalogueEntry) {
  const auto events = ConstantsOf("simdata/event_ids.h", "kEvent");
  const auto tokens = ConstantsOf("simdata/token_ids.h", "kToken");
  EXPECT_EQ(events.size(), 106u);
  EXPECT_EQ(tokens.size(), 234u);
  for (const Constant& c : events) {
    EXPECT_EQ(c.identifier, "kEvent" + PascalCase(c.name));
    const int index = EventIndexByName(c.name);
    ASSERT_NE(index, kNotInCatalogue) << c.name;
    EXPECT_EQ(kEventCatalogue[index].id, c.value) << c.name;
  }
  for (const Constant& c : tokens) {
    EXPECT_EQ(c.identifier, "kToken" + PascalCase(c.name));
    const int index = TokenIndexByName(c.name);
    ASSERT_NE(index, kNotInCatalogue) << c.name;
    EXPECT_EQ(kTokenCatalogue[index].id, c.value) << c.name;
  }
  // The compiled constants are the ones read above.
  EXPECT_EQ(kEventFlapsDown, 0x10043u);
  EXPECT_EQ(kEventPushbackSet, 0x103B3u);
  EXPECT_EQ(kTokenGroundAltitude, 2u);
  EXPECT_EQ(kTokenGeneralEngine4FuelPressure, 902u);
}

// The offset map keeps its own copy of the ids it reads and sends (simdata/offset_ids.h: names
// without the kToken / kEvent prefix in namespaces tokens and events); each is its entry's id.
TEST(CatalogueIdsTest, OffsetMapIdsAreTheCataloguesIds) {
  std::map<std::string, uint32_t> tokenIds;
  std::map<std::string, uint32_t> eventIds;
  for (const TokenEntry& entry : kTokenCatalogue) tokenIds.emplace(PascalCase(entry.name), entry.id);
  for (const EventEntry& entry : kEventCatalogue) eventIds.emplace(PascalCase(entry.name), entry.id);

  std::ifstream in(SourceRoot() + "simdata/offset_ids.h");
  ASSERT_TRUE(in.good());
  const std::regex line("constexpr uint32_t k(\\w+) = (0x[0-9A-F]+|[0-9]+);.*");
  const std::map<std::string, uint32_t>* ids = nullptr;
  size_t checked = 0;
  std::smatch match;
  for (std::string text; std::getline(in, text);) {
    if (text == "namespace tokens {") ids = &tokenIds;
    if (text == "namespace events {") ids = &eventIds;
    if (!std::regex_match(text, match, line)) continue;
    const std::string identifier = match[1];
    if (identifier.ends_with("Stride")) continue;  // distances between engines, not ids
    ASSERT_NE(ids, nullptr) << text;
    const auto found = ids->find(identifier);
    ASSERT_NE(found, ids->end()) << identifier;
    EXPECT_EQ(found->second, std::stoul(match[2], nullptr, 0)) << identifier;
    ++checked;
  }
  EXPECT_EQ(checked, 125u + 94u);
  EXPECT_EQ(tokens::kGeneralEngine1FuelPressure, 899u);
  EXPECT_EQ(events::kPushbackSet, 0x103B3u);
}

}  // namespace
}  // namespace pvex
