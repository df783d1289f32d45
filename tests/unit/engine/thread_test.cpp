/*
 * Tests for the CThreadDerived worker base: the 10 ms PassGate, the command queue behind Start,
 * Run and Pause, Stop and Kill, logging of a throwing step, and Pause as the point after which the
 * caller owns the step's data. TestWorker overrides ThreadBody and WorkStep so the test can hold
 * the command loop, block or throw inside a step, and watch progress through atomics. FakeClock
 * gives PassGate its time and records Stop's sleeps, and RecordingLog collects what a failing step
 * logs. Each test calls Start and then Run from the test thread and ends with Stop or destruction.
 */
#include "engine/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/fake_clock.h"
#include "tests/support/recording_log.h"

namespace pvex {
namespace {

using namespace std::chrono_literals;

// A one-shot gate the test opens.
class Gate {
 public:
  // The flag is set under the mutex, so a Wait between its check and its sleep cannot miss the
  // Open; notify_all after unlocking wakes every waiter.
  void Open() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> guard(mutex_);
    // The predicate form survives spurious wakeups and returns at once if Open came first.
    changed_.wait(guard, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Never reset, so each Gate opens once and every later Wait passes straight through.
  bool open_ = false;
};

// A worker whose step the test controls: it counts steps, can block in one, can throw, and can
// hold its command loop back until the test lets it start.
class TestWorker final : public CThreadDerived {
 public:
  TestWorker(LogFile* log, Clock& clock) : CThreadDerived(nullptr, 0, log, clock) {}
  // Runs in the derived destructor, while the gates and counters a step may still touch exist;
  // DestroyingARunningWorkerEndsItsThread depends on it.
  ~TestWorker() override { KillBeforeDestruction(); }

  // Atomic because the worker thread writes these and the test thread polls them.
  std::atomic<int> steps{0};
  std::atomic<bool> blockInStep{false};
  std::atomic<bool> throwInStep{false};
  std::atomic<bool> inStep{false};
  // Data the steps use like a device: plain memory, changed by the test only while paused.
  std::vector<int>* shared = nullptr;
  Gate stepRelease;
  Gate loopRelease;
  // A plain bool, set before Start and read only in ThreadBody.
  bool holdLoop = false;

  using CThreadDerived::PassGate;

  // Polls in real time for up to 10 s and returns quietly on timeout, so the caller's own check
  // reports the failure.
  void WaitForSteps(int count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (steps.load() < count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  }

 protected:
  uint32_t ThreadBody() override {
    // Holding here leaves the commands in the queue, where QueuedCommandsForTesting can inspect
    // them.
    if (holdLoop) loopRelease.Wait();
    return CThreadDerived::ThreadBody();
  }
  void WorkStep() override {
    inStep = true;
    if (blockInStep) stepRelease.Wait();
    if (shared != nullptr) {
      // Every value goes up, then back down after 1 ms, so a step cut short by Pause leaves
      // nonzero values behind.
      for (int& value : *shared) ++value;
      std::this_thread::sleep_for(1ms);
      for (int& value : *shared) --value;
    }
    // Counted before the throw, so a throwing step still adds one; the log check compares its
    // entry count with steps.
    ++steps;
    inStep = false;
    if (throwInStep) throw std::runtime_error("step failed");
  }
  const char* ThreadName() const override { return "TestWorker"; }
};

class ThreadTest : public ::testing::Test {
 protected:
  testing::FakeClock clock_;
  testing::RecordingLog log_;
};

TEST_F(ThreadTest, ThePassGateLetsAStepWorkOnceTenMillisecondsHavePassed) {
  // The expected results match an unsigned difference now - lastPass of at least 10; for example 4
  // - 0xFFFFFFFA wraps to 10 and passes, while 999 - 1000 wraps to 0xFFFFFFFF and passes too.
  struct Case {
    uint32_t lastPass, now;
    bool passes;
  } const kCases[] = {
      {0, 9, false},  // the first pass of a clock just started waits like any other
      {0, 10, true},          {1000, 1009, false},
      {1000, 1010, true},     {1000, 999, true},  // a clock that went back is a long interval, not a stall
      {0xFFFFFFFA, 3, false},                     // 9 ms across the wrap
      {0xFFFFFFFA, 4, true},                      // 10 ms across the wrap
  };
  TestWorker worker(&log_, clock_);
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.lastPass << " -> " << c.now);
    // A copy, because PassGate writes the pass time back through the pointer.
    uint32_t lastPass = c.lastPass;
    clock_.Set(c.now);
    EXPECT_EQ(worker.PassGate(&lastPass), c.passes);
    EXPECT_EQ(lastPass, c.passes ? c.now : c.lastPass);
  }
}

TEST_F(ThreadTest, SecondStartThrowsAndLeavesTheThreadRunning) {
  TestWorker worker(&log_, clock_);
  worker.Start();
  worker.Run();
  // Kept to show that the rejected Start neither replaced nor restarted the thread.
  const uint32_t id = worker.threadId();
  try {
    worker.Start();
    FAIL() << "a second Start must throw";
  } catch (const CThreadException& exception) {
    EXPECT_EQ(exception.type(), CThreadException::kAlreadyStarted);
    EXPECT_EQ(exception.GetErrorMessage(), "Thread is already started!");
    EXPECT_EQ(exception.thread(), &worker);
  }
  EXPECT_TRUE(worker.IsAlive());
  EXPECT_EQ(worker.threadId(), id);
  worker.WaitForSteps(1);
  EXPECT_GE(worker.steps.load(), 1);
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
  EXPECT_EQ(exitCode, 0u);
}

TEST_F(ThreadTest, TheSameCommandIsNeverQueuedTwiceInARow) {
  TestWorker worker(&log_, clock_);
  worker.holdLoop = true;
  worker.Start();
  worker.Run();
  // The repeated Run is dropped because it equals the last queued command; kCommandStarted comes
  // from Start itself.
  worker.Run();
  EXPECT_EQ(worker.QueuedCommandsForTesting(), (std::deque<uint32_t>{kCommandStarted, kCommandRun}));
  worker.Pause();
  worker.Run();
  EXPECT_EQ(worker.QueuedCommandsForTesting(),
            (std::deque<uint32_t>{kCommandStarted, kCommandRun, kCommandPause, kCommandRun}));
  // Handled in order: the last run wins, so the worker steps.
  worker.loopRelease.Open();
  worker.WaitForSteps(1);
  EXPECT_TRUE(worker.running());
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
}

TEST_F(ThreadTest, RunThenPauseLeavesTheWorkerPaused) {
  TestWorker worker(&log_, clock_);
  worker.holdLoop = true;
  worker.Start();
  worker.Run();
  worker.Pause();
  worker.loopRelease.Open();
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!worker.QueuedCommandsForTesting().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  // Extra time in which a worker that ignored the Pause would have stepped.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(worker.steps.load(), 0);
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
}

TEST_F(ThreadTest, StopOnANeverStartedWorkerReturnsAtOnce) {
  TestWorker worker(&log_, clock_);
  uint32_t exitCode = 0;
  // Succeeds without any sleep on the fake clock, since there is no thread to wait for.
  EXPECT_TRUE(worker.Stop(&exitCode, 10));
  EXPECT_EQ(exitCode, kExitCodeNeverEnded);
  EXPECT_EQ(clock_.totalSlept(), 0u);
}

TEST_F(ThreadTest, StopGivesUpAfterItsChecksWhenTheStepBlocks) {
  TestWorker worker(&log_, clock_);
  worker.blockInStep = true;
  worker.Start();
  worker.Run();
  while (!worker.inStep.load()) std::this_thread::sleep_for(1ms);
  uint32_t exitCode = 0;
  EXPECT_FALSE(worker.Stop(&exitCode, 10));
  EXPECT_EQ(exitCode, kThreadStillActive);
  EXPECT_EQ(clock_.totalSlept(), 1000u);  // ten checks, 100 ms apart
  worker.stepRelease.Open();
  // -1 waits without limit, now that the released step can finish.
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
  EXPECT_FALSE(worker.IsAlive());
  EXPECT_EQ(exitCode, 0u);
}

TEST_F(ThreadTest, AThrowingStepIsLoggedOncePerTickAndTheWorkerGoesOn) {
  TestWorker worker(&log_, clock_);
  worker.throwInStep = true;
  worker.Start();
  worker.Run();
  worker.WaitForSteps(3);
  // Paused first, so the step count stays fixed while it is compared with the log.
  worker.Pause();
  const int steps = worker.steps.load();
  ASSERT_GE(steps, 3);
  const auto entries = log_.entries();
  ASSERT_EQ(entries.size(), static_cast<size_t>(steps));
  for (const std::string& entry : entries) {
    // rfind from position 0 tests that the entry starts with this text.
    EXPECT_EQ(entry.rfind("\nThreadWorker caused the following Exception:\n", 0), 0u) << entry;
    EXPECT_EQ(entry.back(), '\n');
  }
  EXPECT_TRUE(worker.IsAlive());
  worker.Run();
  worker.WaitForSteps(steps + 1);
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
}

TEST_F(ThreadTest, PauseWaitsForTheStepInProgress) {
  TestWorker worker(&log_, clock_);
  worker.blockInStep = true;
  worker.Start();
  worker.Run();
  while (!worker.inStep.load()) std::this_thread::sleep_for(1ms);
  std::atomic<bool> paused{false};
  // Pause runs on its own thread because it blocks until the running step ends.
  std::thread pauser([&] {
    worker.Pause();
    paused = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(paused.load()) << "Pause returned while a step was running";
  worker.blockInStep = false;
  worker.stepRelease.Open();
  pauser.join();
  const int stepsAtPause = worker.steps.load();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(worker.steps.load(), stepsAtPause) << "a step ran after Pause returned";
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
}

// What the device table relies on: once Pause returns, the caller may delete what the steps use
// with no other synchronisation. A step still running then is a use after free under
// AddressSanitizer and an unordered access under ThreadSanitizer.
TEST_F(ThreadTest, AfterPauseTheCallerMayDeleteWhatTheStepsUse) {
  TestWorker worker(&log_, clock_);
  auto data = std::make_unique<std::vector<int>>(1024, 0);
  worker.shared = data.get();
  worker.Start();
  worker.Run();
  for (int round = 0; round < 20; ++round) {
    while (!worker.inStep.load()) std::this_thread::sleep_for(100us);
    worker.Pause();
    EXPECT_FALSE(worker.inStep.load()) << "round " << round;
    // Zero means the step finished its decrement before Pause returned.
    EXPECT_EQ((*data)[0], 0) << "round " << round;
    // The old vector is freed here while the worker is paused.
    data = std::make_unique<std::vector<int>>(1024, 0);
    worker.shared = data.get();
    worker.Run();
  }
  uint32_t exitCode = 0;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
}

TEST_F(ThreadTest, StartAfterStopRunsAgainAndKillEndsAThread) {
  TestWorker worker(&log_, clock_);
  worker.Start();
  worker.Run();
  // Starts at 1, so the 0 afterwards shows that Stop wrote the code.
  uint32_t exitCode = 1;
  EXPECT_TRUE(worker.Stop(&exitCode, -1));
  EXPECT_EQ(exitCode, 0u);
  worker.Start();
  worker.Run();
  worker.WaitForSteps(1);
  // The code given to Kill becomes the thread's exit code, read back through exitCode().
  worker.Kill(42, /*noThrow=*/false);
  EXPECT_FALSE(worker.IsAlive());
  EXPECT_EQ(worker.exitCode(), 42u);
}

TEST_F(ThreadTest, DestroyingARunningWorkerEndsItsThread) {
  auto worker = std::make_unique<TestWorker>(&log_, clock_);
  worker->Start();
  worker->Run();
  worker->WaitForSteps(1);
  // The destructor has to end the running thread before the object's memory goes.
  worker.reset();  // must neither hang nor leave a thread behind using the object
}

}  // namespace
}  // namespace pvex
