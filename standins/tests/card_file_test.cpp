/*
 * Tests the card-file reader: ParseCardFile turns text into cards plus a list of error messages,
 * and FillIdentity and FillStatus copy one parsed card into the driver's DeviceIdentity and
 * DeviceStatus. The first test checks every field of a full card and the defaults of a card with
 * only a name. The second checks that each bad setting yields exactly one numbered message while
 * the lines after it still apply.
 */
#include "standins/qxusb/card_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pvex::standins {
namespace {

// Settings belong to the last "card" line above them, and "#" starts a comment line. "Radio" has
// only its name, to show the defaults.
constexpr const char* kTwoCards = R"(# two cards
card Overhead panel
  model QX-48
  serial A01
  type 0x0001
  model-code 0x0800
  inputs 48
  direct-outputs 30
  mux-outputs 112
  ports 4
  port 0 input
  port 2 output direct
  port 3 output multiplexed
  unavailable input 40-47
card Radio
)";

TEST(CardFileTest, ReadsIdentityAndStatus) {
  const CardFile file = ParseCardFile(kTwoCards);
  ASSERT_TRUE(file.errors.empty()) << file.errors[0];
  ASSERT_EQ(file.cards.size(), 2u);

  DeviceIdentity identity;
  // The second argument becomes the identity's driverHandle.
  FillIdentity(file.cards[0], 0x51000, &identity);
  EXPECT_EQ(identity.driverHandle, 0x51000u);
  EXPECT_STREQ(identity.deviceName, "Overhead panel");
  EXPECT_STREQ(identity.modelName, "QX-48");
  EXPECT_STREQ(identity.serialNumber, "A01");
  EXPECT_EQ(identity.typeCode, 1);
  EXPECT_EQ(identity.modelCode, 0x0800);
  EXPECT_EQ(identity.inputCount, 48);
  EXPECT_EQ(identity.directOutputCount, 30);
  EXPECT_EQ(identity.muxOutputCount, 112);
  EXPECT_EQ(identity.portCount, 4);

  DeviceStatus status;
  FillStatus(file.cards[0], &status);
  // The range 40-47 is inclusive, so 39 stays available and 40 is not. Items at or past the
  // "inputs" count (48) are never available.
  EXPECT_EQ(status.inputAvailable[39], 1);
  EXPECT_EQ(status.inputAvailable[40], 0);
  EXPECT_EQ(status.inputAvailable[48], 0) << "beyond the count";
  EXPECT_EQ(status.directOutputAvailable[29], 1);
  EXPECT_EQ(status.muxOutputAvailable[111], 1);
  // Port 1 is absent because no "port 1" line names it. Mode 1 marks the multiplexed output;
  // direct and input ports have mode 0.
  const uint8_t present[4] = {1, 0, 1, 1};
  const uint8_t input[4] = {1, 0, 0, 0};
  const uint8_t mode[4] = {0, 0, 0, 1};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(status.portPresent[p], present[p]) << p;
    EXPECT_EQ(status.portIsInput[p], input[p]) << p;
    EXPECT_EQ(status.portMode[p], mode[p]) << p;
  }

  // A card without "serial" reports "N/A", and without "ports" reports 0.
  FillIdentity(file.cards[1], 0x51001, &identity);
  EXPECT_STREQ(identity.serialNumber, "N/A");
  EXPECT_EQ(identity.portCount, 0);
}

TEST(CardFileTest, ReportsBadLinesAndKeepsTheRest) {
  struct Case {
    const char* line;
    const char* error;
  } const kCases[] = {
      {"inputs 513", "line 3: \"inputs\" takes one number from 0 to 512"},
      {"port 4 input", "line 3: \"port\" needs a port number below the card's \"ports\" count"},
      {"port 1 sideways", "line 3: a port is \"input\", \"output direct\" or \"output multiplexed\""},
      {"serial ABCD", "line 3: a serial number has three characters"},
      {"unavailable mux 1999-2000", "line 3: \"unavailable\" takes input, direct or mux and an item n or a range n-m"},
      {"colour red", "line 3: unknown setting \"colour\""},
  };
  for (const Case& test : kCases) {
    const CardFile file = ParseCardFile(std::string("card A\nports 4\n") + test.line + "\ninputs 8\n");
    ASSERT_EQ(file.errors.size(), 1u) << test.line;
    EXPECT_EQ(file.errors[0], test.error);
    ASSERT_EQ(file.cards.size(), 1u);
    EXPECT_EQ(file.cards[0].inputCount, 8) << "the lines after the bad one still count";
  }
  // A setting before any "card" line is reported rather than attached to no card.
  EXPECT_EQ(ParseCardFile("inputs 3\n").errors.at(0), "line 1: \"inputs\" before the first \"card\"");
}

}  // namespace
}  // namespace pvex::standins
