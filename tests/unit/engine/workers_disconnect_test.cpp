// A card that fails under one worker while the others run: the worker that sees the failure
// clears `connected`, the others stop serving the card on their next pass. Meant for the
// ThreadSanitizer build too, where a plain access to `connected` beside another worker's
// atomic one is reported.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "devices/card_driver.h"
#include "devices/device.h"
#include "devices/device_table.h"
#include "engine/input_thread.h"
#include "engine/output_thread.h"
#include "engine/send_keys_thread.h"
#include "platform/clock.h"
#include "simdata/simulator_host.h"
#include "tests/support/recording_keyboard.h"
#include "tests/support/test_devices.h"
#include "tests/support/wait_until.h"

namespace pvex {
namespace {

constexpr uint32_t kFailingCard = 0;
constexpr uint32_t kHealthyCard = 1;
constexpr uint32_t kTokenId = 61;

// Every line off; reads or writes of one card fail; counts the reads of the healthy card.
class FailingDriver final : public CardDriver {
 public:
  std::optional<int> DetectHID(int*, DeviceIdentity*) override { return std::nullopt; }
  std::optional<int> RetrieveStatus(DeviceIdentity*, DeviceStatus*) override { return std::nullopt; }
  std::optional<int> ReadInputData(DeviceIdentity* identity, uint8_t* states) override {
    if (identity->driverHandle == kHealthyCard) healthyReads.fetch_add(1);
    if (failReads && identity->driverHandle == kFailingCard) return kReadInputFailed;
    std::memset(states, 0, kMaxInputs);
    return kReadInputNewData;
  }
  std::optional<int> WriteDirectOutput(DeviceIdentity* identity, int, const uint32_t*) override {
    return failWrites && identity->driverHandle == kFailingCard ? kWriteFailed : 0;
  }
  std::optional<int> WriteMuxOutput(DeviceIdentity*, int, const uint32_t*) override { return 0; }
  std::optional<int> WriteDisplayOutput(DeviceIdentity*, int, const char*, uint8_t) override { return 0; }
  std::optional<int> CloseDevices(int, DeviceIdentity*) override { return std::nullopt; }

  bool failReads = false;
  bool failWrites = false;
  std::atomic<int> healthyReads{0};
};

// Counts the token reads: one per output pass for each connected card here.
class CountingHost final : public SimulatorHost {
 public:
  void SendEvent(uint32_t, uint32_t) override {}
  void ReadVariable(VariableRecord*) override { reads.fetch_add(1); }
  uint8_t* GlobalBase() override { return nullptr; }
  uint8_t* FlightBase() override { return nullptr; }
  std::atomic<int> reads{0};
};

// A card with one input line (with a key macro) and one direct output port whose first lamp
// reads a token variable.
CDevice& AddCard(DeviceTable& table, uint32_t card) {
  CDevice& device = testing::AddConnectedDevice(table, card, /*lines=*/1);
  device.inputSendKeys[0].pressMacro[0].key = 'A';
  device.identity.portCount = 1;
  device.status.portPresent[0] = 1;
  device.status.portIsInput[0] = 0;
  device.directOutputConditions[0].executeTabs = kOutputTabToken;
  device.directOutputTokens[0].tokenId = kTokenId;
  return device;
}

bool Connected(CDevice& device) { return std::atomic_ref<uint32_t>(device.connected).load() != 0; }

TEST(WorkersDisconnectTest, ACardFailingUnderOneWorkerIsDroppedByAll) {
  struct Case {
    const char* name;
    bool failReads;   // the input worker sees the failure
    bool failWrites;  // the output worker sees it
  } const kCases[] = {{"a failed read", true, false}, {"a failed write", false, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DeviceTable table;
    CDevice& failing = AddCard(table, kFailingCard);
    CDevice& healthy = AddCard(table, kHealthyCard);
    FailingDriver driver;
    driver.failReads = c.failReads;
    driver.failWrites = c.failWrites;
    CountingHost host;
    testing::RecordingKeyboard keyboard(&SystemClock());
    WorkerContext context;
    context.devices = &table;
    context.driver = &driver;
    context.host = &host;
    context.clock = &SystemClock();
    context.keyboard = &keyboard;

    CInputThread input(nullptr, 0, context);
    COutputThread output(nullptr, 0, context);
    CSendKeysThread sendKeys(nullptr, 0, context);
    for (CThread* worker : std::initializer_list<CThread*>{&input, &output, &sendKeys}) {
      worker->Start();
      worker->Run();
    }
    EXPECT_TRUE(testing::WaitUntil([&] { return !Connected(failing); }));
    // A few more passes of the input and output workers after the failure.
    const int reads = driver.healthyReads.load();
    const int tokenReads = host.reads.load();
    EXPECT_TRUE(testing::WaitUntil(
        [&] { return driver.healthyReads.load() >= reads + 3 && host.reads.load() >= tokenReads + 3; }));
    uint32_t exitCode = 0;
    for (CThread* worker : std::initializer_list<CThread*>{&sendKeys, &input, &output}) {
      EXPECT_TRUE(worker->Stop(&exitCode, -1));
    }
    EXPECT_TRUE(Connected(healthy));
  }
}

}  // namespace
}  // namespace pvex
