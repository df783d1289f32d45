/*
 * Checks that SilentVersionCheck runs its fetch on a thread of its own and hands the result over
 * only through a notification followed by Deliver on the caller's thread. After Abandon the result
 * is dropped. GatedHttpClient holds the fetch open until the test calls Open, so a test can act
 * while the network hangs. StillHoldsModule reports whether the check's thread is still running.
 * Start refuses a second check while one runs, after Abandon, and when no thread could be made.
 */
#include "module/silent_version_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "tests/support/http_test_server.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/recording_shell.h"
#include "tests/support/version_check_fakes.h"
#include "tests/support/wait_until.h"

namespace pvex {
namespace {

using Mode = testing::HttpTestReply::Mode;
using Reply = testing::HttpTestReply;

// A client whose fetch waits until the test opens the gate, then answers as scripted: the
// network hanging as long as the test wants.
class GatedHttpClient final : public HttpClient {
 public:
  // Marks itself waiting and wakes any watcher before it blocks, so Waiting turns true only once
  // the worker is inside the fetch. The gate stays open once opened, so any later fetch returns at
  // once.
  HttpFetchResult Fetch(const HttpRequest& /*request*/, std::string* body) override {
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_ = true;
    changed_.notify_all();
    // The predicate covers spurious wakeups and an Open that comes before the fetch starts
    // waiting.
    changed_.wait(lock, [this] { return open_; });
    *body = reply;
    return HttpFetchResult::kRead;
  }
  void Open() {
    std::lock_guard<std::mutex> guard(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool Waiting() {
    std::lock_guard<std::mutex> guard(mutex_);
    return waiting_;
  }
  std::string reply;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool waiting_ = false;  // guarded by mutex_
  bool open_ = false;     // guarded by mutex_
};

class SilentVersionCheckTest : public ::testing::Test {
 protected:
  VersionCheckPorts Ports(HttpClient& http) {
    return VersionCheckPorts{http, boxes_, shell_, versions_, cursor_, classes_, strings_};
  }
  // The notification as the window gets it: counted, the answer left for Deliver.
  std::function<void()> Notify() {
    // Only counts. Deliver is left to the test, so it runs on the test's thread the way the window
    // would run it.
    return [this] { ++notified_; };
  }

  testing::RecordingMessageBoxes boxes_;
  testing::RecordingShell shell_;
  testing::FakeVersionSource versions_;
  testing::CountingCursor cursor_;
  testing::FakeClassesRoot classes_;
  testing::TestStrings strings_;
  // Atomic because it is incremented on the check's thread and read on the test's.
  std::atomic<int> notified_{0};
};

TEST_F(SilentVersionCheckTest, StartReturnsWhileTheNetworkHangsAndTheAnswerComesLater) {
  GatedHttpClient http;
  http.reply = "2|1|1|http://pvex.example/release.html";
  boxes_.yesNoAnswer = kBoxResultYes;
  SilentVersionCheck check(Ports(http));

  ASSERT_TRUE(check.Start(Notify()));
  ASSERT_TRUE(testing::WaitUntil([&] { return http.Waiting(); }));
  EXPECT_TRUE(check.StillHoldsModule());
  EXPECT_FALSE(check.Start(Notify())) << "one check at a time";
  check.Deliver();  // nothing has arrived yet
  EXPECT_TRUE(boxes_.boxes.empty());

  http.Open();
  // The notification and the end of the thread are awaited separately.
  ASSERT_TRUE(testing::WaitUntil([&] { return notified_ == 1; }));
  ASSERT_TRUE(testing::WaitUntil([&] { return !check.StillHoldsModule(); }));
  EXPECT_TRUE(boxes_.boxes.empty()) << "the thread shows nothing itself";
  check.Deliver();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "New version 2.1.1 is available online. Visit online update page?");
  ASSERT_EQ(shell_.opened().size(), 1u);
  EXPECT_EQ(shell_.opened()[0].target, "http://pvex.example/release.html");
  EXPECT_EQ(cursor_.begun, 0) << "no wait cursor for a check nobody waits for";
  check.Deliver();  // the answer was taken
  EXPECT_EQ(boxes_.boxes.size(), 1u);
}

TEST_F(SilentVersionCheckTest, AfterAbandonTheThreadNotifiesNobodyAndNothingIsShown) {
  GatedHttpClient http;
  http.reply = "9|0|0|http://pvex.example/";
  SilentVersionCheck check(Ports(http));
  ASSERT_TRUE(check.Start(Notify()));
  ASSERT_TRUE(testing::WaitUntil([&] { return http.Waiting(); }));

  // Abandon comes while the fetch is blocked, so the reply that follows reaches neither a
  // notification nor Deliver.
  check.Abandon();
  http.Open();
  ASSERT_TRUE(testing::WaitUntil([&] { return !check.StillHoldsModule(); }));
  check.Deliver();
  EXPECT_EQ(notified_, 0);
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_FALSE(check.Start(Notify())) << "no check once the module stops";
}

// Against the local server, each case is notified once whatever the reply, including a 404 and a
// closed connection. Only the newer version leads to a box on Deliver.
TEST_F(SilentVersionCheckTest, OnlyANewerVersionSpeaks) {
  struct Case {
    const char* name;
    Reply reply;
    size_t boxes;
  } const cases[] = {
      {"newer", {Mode::kReply, 200, "2|2|0|http://pvex.example/"}, 1},
      {"same", {Mode::kReply, 200, "2|1|0|http://pvex.example/"}, 0},
      {"empty", {Mode::kReply, 200, ""}, 0},
      {"not found", {Mode::kReply, 404, "3|0|0|"}, 0},
      {"closed", {Mode::kCloseAtOnce}, 0},
  };
  testing::HttpTestServer& server = testing::HttpTestServer::Shared();
  ASSERT_TRUE(server.started());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.boxes.clear();
    notified_ = 0;
    strings_.address = server.Address(c.reply);
    SilentVersionCheck check(Ports(PlatformHttpClient()));
    ASSERT_TRUE(check.Start(Notify()));
    ASSERT_TRUE(testing::WaitUntil([&] { return notified_ == 1; }));
    check.Deliver();
    EXPECT_EQ(boxes_.boxes.size(), c.boxes);
    // Waits for the thread to end before the next iteration destroys check.
    ASSERT_TRUE(testing::WaitUntil([&] { return !check.StillHoldsModule(); }));
  }
}

TEST_F(SilentVersionCheckTest, NoThreadNoCheck) {
  testing::ScriptedHttpClient http;
  // A factory that returns null means no thread, and Start then fails before any request is made.
  SilentVersionCheck check(Ports(http), [](std::function<void()>) { return std::unique_ptr<ModuleThread>(); });
  EXPECT_FALSE(check.Start(Notify()));
  EXPECT_FALSE(check.StillHoldsModule());
  EXPECT_TRUE(http.requests.empty());
}

}  // namespace
}  // namespace pvex
