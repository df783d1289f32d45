/*
 * Runs the output worker on its own thread with the real clock and watches it light a lamp as a
 * variable changes. WatchedDriver forwards every call to the fixture's fake driver and
 * additionally records the first word of each direct-port write under a mutex. It signals a
 * condition variable so the test thread can wait for a given lamp word. The test expects the first
 * step to write 0, then one write each time the variable goes to 1 and back to 0: three writes by
 * the time the worker is paused. Stop must then succeed with exit code 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/output_thread.h"
#include "tests/unit/engine/output_worker_fixture.h"

namespace pvex {
namespace {

using namespace std::chrono_literals;
using testing::OutputWorkerTest;

// The fake driver, with a wait for the lamp word that the worker's thread writes.
class WatchedDriver final : public CardDriver {
 public:
  // Holds a reference to the inner driver, which must outlive this wrapper.
  explicit WatchedDriver(testing::FakeCardDriver& inner) : inner_(inner) {}

  std::optional<int> DetectHID(int* count, DeviceIdentity* identities) override {
    return inner_.DetectHID(count, identities);
  }
  std::optional<int> RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status) override {
    return inner_.RetrieveStatus(identity, status);
  }
  std::optional<int> ReadInputData(DeviceIdentity* identity, uint8_t* states) override {
    return inner_.ReadInputData(identity, states);
  }
  std::optional<int> WriteDirectOutput(DeviceIdentity* identity, int port, const uint32_t* words) override {
    // The inner driver's write runs first; the word is recorded afterwards, under the lock.
    const std::optional<int> result = inner_.WriteDirectOutput(identity, port, words);
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // Only word 0 is kept, because the lamp under test is output 0 of port 0.
      lampWords_.push_back(words[0]);
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    written_.notify_all();
    return result;
  }
  std::optional<int> WriteMuxOutput(DeviceIdentity* identity, int port, const uint32_t* words) override {
    return inner_.WriteMuxOutput(identity, port, words);
  }
  std::optional<int> WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text, uint8_t level) override {
    return inner_.WriteDisplayOutput(identity, port, text, level);
  }
  std::optional<int> CloseDevices(int count, DeviceIdentity* identities) override {
    return inner_.CloseDevices(count, identities);
  }

  // Waits until the last lamp word written is `word`; false after 10 s without it.
  bool WaitForLampWord(uint32_t word) {
    std::unique_lock<std::mutex> guard(mutex_);
    // The predicate is checked under the lock before any waiting, so a write that landed before
    // the wait began still counts.
    return written_.wait_for(guard, 10s, [&] { return !lampWords_.empty() && lampWords_.back() == word; });
  }
  size_t writeCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    return lampWords_.size();
  }

 private:
  testing::FakeCardDriver& inner_;
  std::mutex mutex_;
  std::condition_variable written_;
  std::vector<uint32_t> lampWords_;
};

TEST_F(OutputWorkerTest, WorkerThreadLightsTheLampWhenItsVariableChanges) {
  CDevice& device = AddDevice({0});
  device.directOutputConditions[0].executeTabs = kOutputTabToken;
  device.directOutputTokens[0].tokenId = kTokenId;
  device.directOutputTokens[0].mode = 1;
  // Compare op 4 with value 1 lights the lamp when the variable equals 1.
  device.directOutputTokens[0].compareOp = 4;
  device.directOutputTokens[0].compareValue = 1;

  WatchedDriver driver(driver_);
  // A copy of the fixture's context with the driver swapped, leaving the fixture's own worker_
  // untouched.
  WorkerContext context = context_;
  context.driver = &driver;
  context.clock = nullptr;  // the real clock: the thread steps every 10 ms
  COutputThread worker(nullptr, 0, context);
  worker.Start();
  worker.Run();

  EXPECT_TRUE(driver.WaitForLampWord(0)) << "the first step writes the port";
  host_.SetIntVariable(kTokenId, 1);
  EXPECT_TRUE(driver.WaitForLampWord(1));
  host_.SetIntVariable(kTokenId, 0);
  EXPECT_TRUE(driver.WaitForLampWord(0));
  // Pausing before counting keeps further steps from adding writes between the count and the
  // check.
  worker.Pause();
  const size_t writes = driver.writeCount();
  EXPECT_EQ(writes, 3u) << "one write per change";

  // Starts at 1 so that the check for 0 shows Stop wrote the exit code.
  uint32_t exitCode = 1;
  EXPECT_TRUE(worker.Stop(&exitCode, 50));
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace
}  // namespace pvex
