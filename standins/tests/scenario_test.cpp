/*
 * Tests ParseScenario, which turns a step script into a Scenario, or returns nullopt and sets
 * *error. It checks three things. First, load and init are added when the script leaves them out,
 * and steps are placed around an explicit load. Second, each step's arguments land in the Step
 * fields a, b, c, number, text and value. Third, the exact message for each kind of rejected line.
 */
#include "standins/host/scenario.h"

#include <gtest/gtest.h>

namespace pvex::standins {
namespace {

// Gathers the kinds in order, so a whole step sequence is compared in one assertion.
std::vector<StepKind> KindsOf(const Scenario& scenario) {
  std::vector<StepKind> kinds;
  for (const Step& step : scenario.steps) kinds.push_back(step.kind);
  return kinds;
}

TEST(ScenarioTest, AddsTheLifecycleStepsItLeavesOut) {
  std::string error;
  std::optional<Scenario> plain = ParseScenario("wait 10\n", &error);
  ASSERT_TRUE(plain) << error;
  // A script without lifecycle steps gets load then init put in front of its own steps. Deinit and
  // unload are not added, and placesDeinit/placesUnload stay false.
  EXPECT_EQ(KindsOf(*plain), (std::vector<StepKind>{StepKind::kLoad, StepKind::kInit, StepKind::kWait}));
  EXPECT_FALSE(plain->placesDeinit);
  EXPECT_FALSE(plain->placesUnload);

  // Steps before an explicit load run before the module is there; init follows load.
  std::optional<Scenario> placed = ParseScenario("poke GLOBAL 0x3290 1 1\nload\nwait 5\ndeinit\n", &error);
  ASSERT_TRUE(placed) << error;
  // The missing init is inserted right after the explicit load, and the poke stays before it. Only
  // the deinit the script wrote sets placesDeinit.
  EXPECT_EQ(KindsOf(*placed), (std::vector<StepKind>{StepKind::kPoke, StepKind::kLoad, StepKind::kInit,
                                                     StepKind::kWait, StepKind::kDeinit}));
  EXPECT_TRUE(placed->placesDeinit);
  EXPECT_FALSE(placed->placesUnload);
}

TEST(ScenarioTest, ReadsArguments) {
  std::string error;
  std::optional<Scenario> scenario = ParseScenario(
      "wait-for 3000 event: 0x10220 param 5  # gear\n"
      "result WriteDirectOutput any 1 2\n"
      "result ReadInputData 0 clear\n"
      "var 61 120.5\n"
      "text 47 AB C\n"
      "poke FLIGHT 0x1A0AC 2 0x1234\n",
      &error);
  ASSERT_TRUE(scenario) << error;
  const std::vector<Step>& steps = scenario->steps;
  // Six script lines give eight steps because load and init are inserted first, so the script's
  // first line is steps[2]. Its line field is still 1, the script's own numbering.
  ASSERT_EQ(steps.size(), 8u);
  EXPECT_EQ(steps[2].a, 3000);
  // The words after the time are kept as one text, with the "# gear" comment and the spaces before
  // it dropped.
  EXPECT_EQ(steps[2].text, "event: 0x10220 param 5");
  EXPECT_EQ(steps[2].line, 1);
  EXPECT_EQ(steps[3].text, "WriteDirectOutput");
  // "any" is stored as -1, and "clear" as 0 in c.
  EXPECT_EQ(steps[3].a, -1);
  EXPECT_EQ(steps[3].b, 1);
  EXPECT_EQ(steps[3].c, 2);
  EXPECT_EQ(steps[4].c, 0) << "clear";
  EXPECT_EQ(steps[5].number, 120.5);
  // A text keeps its inner space: everything after the id is the text.
  EXPECT_EQ(steps[6].text, "AB C");
  EXPECT_EQ(steps[7].text, "FLIGHT");
  EXPECT_EQ(steps[7].a, 0x1A0AC);
  EXPECT_EQ(steps[7].b, 2);
  // For poke, the library name goes to text, the distance to a, the size to b, and the number to
  // value.
  EXPECT_EQ(steps[7].value, 0x1234u);
}

TEST(ScenarioTest, RejectsLinesThatAreNotSteps) {
  struct Case {
    const char* text;
    const char* error;
  } const kCases[] = {
      {"jump 3\n", "line 1: unknown step \"jump\""},
      {"wait soon\n", "line 1: \"wait\" takes a time in ms"},
      {"input 0 512 1\n", "line 1: \"input\" takes a card (0..127), a line (0..511) and 0 or 1"},
      {"poke DISK 0 1 1\n", "line 1: \"poke\" takes GLOBAL, PANELS or FLIGHT, a distance and a size"},
      {"init\ninit\n", "line 2: \"init\" appears twice"},
      {"init\nload\n", "line 2: \"load\" after line 1"},
      {"unload\n", "line 1: \"unload\" needs a \"deinit\" before it"},
  };
  for (const Case& test : kCases) {
    std::string error;
    EXPECT_FALSE(ParseScenario(test.text, &error)) << test.text;
    EXPECT_EQ(error, test.error);
  }
}

}  // namespace
}  // namespace pvex::standins
