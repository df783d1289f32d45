// "Identify card": the output worker flashes a card's lamps and displays, then gives every port
// back what it showed.

#include <gtest/gtest.h>

#include <vector>

#include "engine/output_thread.h"
#include "engine/worker_requests.h"
#include "tests/unit/engine/output_worker_fixture.h"

namespace pvex {
namespace {

constexpr uint32_t kLitMuxBits = 0x01 | (10 << 1);  // the lamp at level 10

class IdentifyCardTest : public testing::OutputWorkerTest {
 protected:
  // A card with a direct port, a multiplexed port and a display port, each showing something:
  // direct output 3 lit, multiplexed output 5 lit at level 3, the display's lamp test at
  // level 6. A few steps take the display mode over and write every port.
  IdentifyCardTest() : device_(AddDevice({0, 1, 1})) {
    context_.requests = &requests_;
    device_.directOutputHardwareEnabled[3] = 1;
    device_.directOutputConditions[3].lampTest = 1;
    device_.muxOutputHardwareEnabled[kMuxOutputsPerPort + 5] = 1;
    device_.muxOutputConditions[kMuxOutputsPerPort + 5].lampTest = 1;
    device_.muxOutputConditions[kMuxOutputsPerPort + 5].level = 3;
    OutputConditions& display = device_.portConditions[2];
    display.overrideSegments = 1;
    display.lampTest = 1;
    display.level = 6;
    for (int i = 0; i < 3; ++i) Step();
    ClearWrites();
  }

  std::vector<uint32_t> DirectWords() const {
    return {&device_.directOutputStates[0], &device_.directOutputStates[kDirectOutputsPerPort]};
  }
  std::vector<uint32_t> MuxWords() const {
    return {&device_.muxOutputStates[kMuxOutputsPerPort], &device_.muxOutputStates[2 * kMuxOutputsPerPort]};
  }

  WorkerRequests requests_;
  CDevice& device_;
};

TEST_F(IdentifyCardTest, EveryPortFlashesThreeTimesThenShowsWhatItShowedBefore) {
  const std::vector<uint32_t> direct = DirectWords();
  const std::vector<uint32_t> mux = MuxWords();
  ASSERT_EQ(direct[3], 1u);
  ASSERT_EQ(mux[5], 1u | (3 << 1));
  ASSERT_EQ(device_.displayText[2], "8888888");

  ASSERT_TRUE(requests_.identify.Post({0, &device_}));
  Step();
  EXPECT_TRUE(worker_.Identifying(0));
  // A second request while it flashes changes nothing.
  ASSERT_TRUE(requests_.identify.Post({0, &device_}));
  // Meanwhile the direct lamp's source goes dark: not written while the card flashes.
  device_.directOutputConditions[3].lampTest = 0;
  for (int step = 1; step < 180; ++step) Step();  // 1790 ms after the first flash
  EXPECT_EQ(driver_.directWrites.size(), 6u);
  Step();  // 1800 ms: every port as before
  EXPECT_FALSE(worker_.Identifying(0));

  ASSERT_EQ(driver_.directWrites.size(), 7u);
  ASSERT_EQ(driver_.muxWrites.size(), 7u);
  ASSERT_EQ(driver_.displayWrites.size(), 7u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(::testing::Message() << "flash half " << i);
    const bool lit = i % 2 == 0;
    const testing::FakeCardDriver::Write& directWrite = driver_.directWrites[i];
    const testing::FakeCardDriver::Write& muxWrite = driver_.muxWrites[i];
    EXPECT_EQ(directWrite.port, 0);
    EXPECT_EQ(muxWrite.port, 1);
    for (size_t j = 0; j < kDirectOutputsPerPort; ++j) EXPECT_EQ(directWrite.words[j], lit ? 1u : 0u);
    for (size_t j = 0; j < kMuxOutputsPerPort; ++j) {
      EXPECT_EQ(muxWrite.words[j], lit ? kLitMuxBits : mux[j] & ~1u);
    }
    const testing::FakeCardDriver::Write& displayWrite = driver_.displayWrites[i];
    EXPECT_EQ(displayWrite.port, 2);
    EXPECT_EQ(displayWrite.text, lit ? "8.8.8.8.8.8.8." : "       ");
    EXPECT_EQ(displayWrite.level, 10);
  }
  EXPECT_EQ(driver_.directWrites[6].words, direct);
  EXPECT_EQ(driver_.muxWrites[6].words, mux);
  EXPECT_EQ(driver_.displayWrites[6].text, "8888888");
  EXPECT_EQ(driver_.displayWrites[6].level, 6);

  // Driven as usual again: the change made meanwhile is written at the next step.
  Step();
  ASSERT_EQ(driver_.directWrites.size(), 8u);
  EXPECT_EQ(driver_.directWrites[7].words[3], 0u);
  EXPECT_EQ(driver_.muxWrites.size(), 7u);
  EXPECT_FALSE(requests_.identify.Pending());
}

TEST_F(IdentifyCardTest, OnlyAConnectedCardInItsSlotIsIdentified) {
  CDevice& other = AddDevice({0}, /*slot=*/1);
  other.connected = 0;
  ASSERT_TRUE(requests_.identify.Post({1, &other}));    // not connected
  ASSERT_TRUE(requests_.identify.Post({0, &other}));    // another card in that slot
  ASSERT_TRUE(requests_.identify.Post({2, &device_}));  // an empty slot
  Step();
  EXPECT_FALSE(worker_.Identifying(0));
  EXPECT_FALSE(worker_.Identifying(1));
  EXPECT_EQ(WriteCount(), 0u);
  EXPECT_FALSE(requests_.identify.Pending());
}

TEST(WorkerRequestsTest, AQueueKeepsItsOrderAndRefusesWhenFull) {
  RequestQueue<IdentifyRequest, 3> queue;
  EXPECT_FALSE(queue.Pending());
  EXPECT_FALSE(queue.Take());
  for (size_t round = 0; round < 2; ++round) {  // the second round wraps around the end
    for (size_t slot = 0; slot < 3; ++slot) EXPECT_TRUE(queue.Post({slot + round, nullptr}));
    EXPECT_FALSE(queue.Post({9, nullptr}));
    EXPECT_TRUE(queue.Pending());
    EXPECT_EQ(queue.Take()->slot, round);
    EXPECT_TRUE(queue.Post({7, nullptr}));
    EXPECT_EQ(queue.Take()->slot, round + 1);
    EXPECT_EQ(queue.Take()->slot, round + 2);
    EXPECT_EQ(queue.Take()->slot, 7u);
    EXPECT_FALSE(queue.Pending());
  }
}

}  // namespace
}  // namespace pvex
