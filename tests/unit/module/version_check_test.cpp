/*
 * Checks VersionCheck from end to end. It fetches the update text over HTTP, from a local test
 * server or a scripted client, and compares it with the module's own version. It then shows the
 * matching box and opens the update page, falling back to the web-page program from the class
 * registry when the shell cannot open it. ParseUpdateText, IsNewerVersion and OpenableUpdatePage
 * are checked on their own at the end. The fixture's fakes record boxes, shell calls, cursor use
 * and registry reads, and each case resets the records it reads.
 */
#include "module/version_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "module/resource_strings.h"
#include "tests/support/http_test_server.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/recording_shell.h"
#include "tests/support/version_check_fakes.h"

namespace pvex {
namespace {

using Mode = testing::HttpTestReply::Mode;
using Reply = testing::HttpTestReply;
using Box = testing::RecordingMessageBoxes::Box;

using testing::CountingCursor;
using testing::FakeClassesRoot;
using testing::FakeVersionSource;
using testing::kOwn210;
using testing::ScriptedHttpClient;
using testing::TestStrings;

// The no-update and failure boxes share caption and style; the new-version box has a caption and
// style of its own.
const Box kNoUpdateBox{"No Updates available.", "PVEX Version Check", 0x40};
const Box kFailureBox{"Unable to check for updates.", "PVEX Version Check", 0x40};
Box NewVersionBox(const std::string& version) {
  return Box{"New version " + version + " is available online. Visit online update page?", "PVEX Update Check", 0x44};
}

void ExpectBoxes(const std::vector<Box>& actual, const std::vector<Box>& expected) {
  // Asserting on the size first stops the loop from indexing past either list.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_EQ(actual[i].caption, expected[i].caption);
    EXPECT_EQ(actual[i].style, expected[i].style);
  }
}

class VersionCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.started()); }

  // The default is the platform client, which talks to the local test server. Tests that script
  // replies pass their own client.
  VersionCheckPorts Ports(HttpClient& http = PlatformHttpClient()) {
    return VersionCheckPorts{http, boxes_, shell_, versions_, cursor_, classes_, strings_};
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> targets;
    for (const auto& call : shell_.opened()) targets.push_back(call.target);
    return targets;
  }

  testing::HttpTestServer& server_ = testing::HttpTestServer::Shared();
  testing::RecordingMessageBoxes boxes_;
  testing::RecordingShell shell_;
  FakeVersionSource versions_;
  CountingCursor cursor_;
  FakeClassesRoot classes_;
  TestStrings strings_;
};

TEST_F(VersionCheckTest, AgainstARealServer) {
  const std::string page = "http://pvex.example/release.html";
  struct Case {
    const char* name;
    Reply reply;
    bool report;
    int answer;
    std::vector<Box> boxes;
    std::vector<std::string> opened;
  };
  const Reply closed{Mode::kCloseAtOnce};
  // The cases fix these rules. A same or lower version shows a no-update box only when reporting.
  // A newer version asks whatever report says, and only Yes opens the page. An empty body, a 404
  // or a closed connection is a failure, shown only when reporting. A text that is not an update
  // parses as 0.0.0 and counts as no update. A minor of 10 shows as "a".
  const Case cases[] = {
      {"same version, reporting", {Mode::kReply, 200, "2|1|0|" + page}, true, kBoxResultYes, {kNoUpdateBox}, {}},
      {"same version, silent", {Mode::kReply, 200, "2|1|0|" + page}, false, kBoxResultYes, {}, {}},
      {"newer build, Yes",
       {Mode::kReply, 200, "2|1|1|" + page},
       false,
       kBoxResultYes,
       {NewVersionBox("2.1.1")},
       {page}},
      {"newer build, No", {Mode::kReply, 200, "2|1|1|" + page}, true, kBoxResultNo, {NewVersionBox("2.1.1")}, {}},
      {"minor in hexadecimal",
       {Mode::kReply, 200, "2|10|0|" + page},
       true,
       kBoxResultYes,
       {NewVersionBox("2.a.0")},
       {page}},
      {"lower major", {Mode::kReply, 200, "1|99|99|" + page}, true, kBoxResultYes, {kNoUpdateBox}, {}},
      {"not an update text", {Mode::kReply, 200, "<html>hello</html>"}, true, kBoxResultYes, {kNoUpdateBox}, {}},
      {"empty, reporting", {Mode::kReply, 200, ""}, true, kBoxResultYes, {kFailureBox}, {}},
      {"empty, silent", {Mode::kReply, 200, ""}, false, kBoxResultYes, {}, {}},
      {"not found, reporting", {Mode::kReply, 404, "3|0|0|" + page}, true, kBoxResultYes, {kFailureBox}, {}},
      {"closed, reporting", closed, true, kBoxResultYes, {kFailureBox}, {}},
      {"closed, silent", closed, false, kBoxResultYes, {}, {}},
      {"line end after the page",
       {Mode::kReply, 200, "2|1|1|" + page + "\r\n"},
       false,
       kBoxResultYes,
       {NewVersionBox("2.1.1")},
       {page}},
      {"field after the page",
       {Mode::kReply, 200, "2|1|1|" + page + "|more"},
       false,
       kBoxResultYes,
       {NewVersionBox("2.1.1")},
       {page}},
      {"only 512 bytes read",
       {Mode::kReply, 200, "2|1|1|http://pvex.example/", 10 * 1024},
       false,
       kBoxResultYes,
       {NewVersionBox("2.1.1")},
       {"http://pvex.example/" + std::string(512 - 26, 'a')}},
      {"program path",
       {Mode::kReply, 200, "2|1|1|C:\\Windows\\System32\\calc.exe"},
       false,
       kBoxResultYes,
       {NewVersionBox("2.1.1")},
       {}},
      {"file address",
       {Mode::kReply, 200, "2|1|1|file:///C:/Windows/System32/calc.exe"},
       false,
       kBoxResultYes,
       {NewVersionBox("2.1.1")},
       {}},
      {"command after a blank",
       {Mode::kReply, 200, "2|1|1|http://pvex.example/ -new-window file:///etc/passwd"},
       false,
       kBoxResultYes,
       {NewVersionBox("2.1.1")},
       {}},
  };
  // In "only 512 bytes read" the body is padded to 10 KB but only 512 bytes are read: 6 for
  // "2|1|1|", 20 for the address and 486 padding letters, which end the page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.boxes.clear();
    shell_.Clear();
    cursor_ = CountingCursor();
    strings_.address = server_.Address(c.reply);
    boxes_.yesNoAnswer = c.answer;

    VersionCheck check(Ports());
    check.Check(IDS_UPDATE_ADDRESS, c.report);

    ExpectBoxes(boxes_.boxes, c.boxes);
    EXPECT_EQ(Opened(), c.opened);
    // Pages open in normal show mode and never through the started-program fallback. The wait
    // cursor begins and ends exactly once per check.
    for (const auto& call : shell_.opened()) EXPECT_EQ(call.showMode, kShowNormal);
    EXPECT_TRUE(shell_.started().empty());
    EXPECT_EQ(cursor_.begun, 1);
    EXPECT_EQ(cursor_.ended, 1);
  }
}

TEST_F(VersionCheckTest, AServerThatIsDownIsAFailure) {
  // No server listens on the unused port, so the connection fails.
  strings_.address = "http://127.0.0.1:" + std::to_string(testing::HttpTestServer::UnusedPort()) + "/pvex_update.txt";
  VersionCheck(Ports()).Check(IDS_UPDATE_ADDRESS, /*report=*/false);
  ExpectBoxes(boxes_.boxes, {});
  // boxes_ is not cleared between the two calls, so a single box shows that the silent call added
  // none.
  VersionCheck(Ports()).Check(IDS_UPDATE_ADDRESS, /*report=*/true);
  ExpectBoxes(boxes_.boxes, {kFailureBox});
}

TEST_F(VersionCheckTest, TheSilentCheckGivesUpOnASilentServerWithinItsLimit) {
  // A reply mode in which the server sends nothing, so only the silent check's own limits end the
  // wait.
  strings_.address = server_.Address(Reply{Mode::kNeverAnswer});
  const auto start = std::chrono::steady_clock::now();
  VersionCheck(Ports()).Check(IDS_UPDATE_ADDRESS, /*report=*/false);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Slack for slow machines and emulation; the libraries' own defaults are minutes.
  EXPECT_LT(elapsed, kSilentCheckLimits.connectMs + kSilentCheckLimits.replyMs + 4000);
  ExpectBoxes(boxes_.boxes, {});
}

TEST_F(VersionCheckTest, WhatEachCheckAsksOfTheClient) {
  ScriptedHttpClient http;
  http.reply = "2|1|0|";
  strings_.address = "http://pvex.example/pvex_update.txt";
  VersionCheck(Ports(http)).Check(IDS_UPDATE_ADDRESS, /*report=*/false);
  RunOnDemandVersionCheck(Ports(http));
  ASSERT_EQ(http.requests.size(), 2u);
  for (const HttpRequest& request : http.requests) {
    EXPECT_EQ(request.address, strings_.address);
    EXPECT_EQ(request.agent, "Update search");
    EXPECT_EQ(request.maxBytes, 512u);
  }
  // The silent check's connect and reply limits add up to 5000 ms, and the on-demand check allows
  // more.
  EXPECT_EQ(http.requests[0].limits.connectMs + http.requests[0].limits.replyMs, 5000u);
  EXPECT_GT(http.requests[1].limits.connectMs + http.requests[1].limits.replyMs, 5000u);
  // The reply "2|1|0|" is the same version, so the silent check shows nothing and the on-demand
  // check reports no update: one box in all.
  ExpectBoxes(boxes_.boxes, {kNoUpdateBox});
}

TEST_F(VersionCheckTest, QuietCases) {
  ScriptedHttpClient http;
  // A read that fails says nothing, even when reporting.
  http.result = HttpFetchResult::kReadFailed;
  VersionCheck(Ports(http)).Check(IDS_UPDATE_ADDRESS, /*report=*/true);
  EXPECT_EQ(http.requests.size(), 1u);
  // Without its own version the check does nothing at all.
  for (VersionLookup lookup : {VersionLookup::kNoResource, VersionLookup::kNoEntry}) {
    versions_.result = lookup;
    VersionCheck(Ports(http)).Check(IDS_UPDATE_ADDRESS, /*report=*/true);
  }
  EXPECT_EQ(http.requests.size(), 1u);
  // Only the first call, the failed read, began the cursor. The calls without an own version made
  // no request and did not begin it.
  EXPECT_EQ(cursor_.begun, 1);
  ExpectBoxes(boxes_.boxes, {});
}

// OpenPage first asks the shell. When the shell fails, it reads the class for ".htm", then that
// class's shell\open\command, and starts that command with the target. The command is cut at a %1,
// together with a quote right before it, and the rest is dropped. Then a blank and the target are
// appended. For example, the command with -url and a quoted %1 becomes its text up to "-url ",
// then " " + target. A missing class, a 260-character class name, or a class without a command
// starts nothing.
TEST_F(VersionCheckTest, OpenPageFallsBackToTheWebPageProgram) {
  const std::string target = "http://pvex.example/p";
  struct Case {
    const char* name;
    int shellResult;
    std::map<std::string, std::string> classes;
    std::vector<std::string> started;
  } cases[] = {
      {"shell opens it", 42, {{".htm", "htmlfile"}}, {}},
      {"quoted placeholder",
       2,
       {{".htm", "htmlfile"}, {"htmlfile\\shell\\open\\command", "\"C:\\Web\\web.exe\" -url \"%1\" -x"}},
       {"\"C:\\Web\\web.exe\" -url  " + target}},
      {"bare placeholder",
       31,
       {{".htm", "htmlfile"}, {"htmlfile\\shell\\open\\command", "C:\\Web\\web.exe %1"}},
       {"C:\\Web\\web.exe  " + target}},
      {"no placeholder",
       0,
       {{".htm", "htmlfile"}, {"htmlfile\\shell\\open\\command", "C:\\Web\\web.exe -nohome"}},
       {"C:\\Web\\web.exe -nohome " + target}},
      {"no class for web pages", 2, {{"htmlfile\\shell\\open\\command", "web.exe"}}, {}},
      {"class name too long",
       2,
       {{".htm", std::string(260, 'c')}, {std::string(260, 'c') + "\\shell\\open\\command", "web.exe"}},
       {}},
      {"class without command", 2, {{".htm", "htmlfile"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_.Clear();
    shell_.onOpen = nullptr;
    shell_.openResult = c.shellResult;
    classes_.values = c.classes;
    classes_.reads.clear();

    VersionCheck(Ports()).OpenPage(target, kShowNormal);

    ASSERT_EQ(shell_.opened().size(), 1u);
    EXPECT_EQ(shell_.opened()[0].target, target);
    EXPECT_EQ(shell_.opened()[0].showMode, kShowNormal);
    std::vector<std::string> started;
    for (const auto& call : shell_.started()) {
      started.push_back(call.target);
      EXPECT_EQ(call.showMode, kShowNormal);
    }
    EXPECT_EQ(started, c.started);
    // A shell result above 32 means the shell opened the page, and then the class registry is not
    // read at all.
    if (c.shellResult > 32) {
      EXPECT_TRUE(classes_.reads.empty());
    }
  }
}

// These cases follow strtol-style reading of each field. Leading blanks and a plus sign are taken,
// and trailing junk after the digits ends the field ("1.5" reads 1). Each number keeps its low 16
// bits: -1 gives 0xFFFF and 70000 gives 4464. An out-of-range number is first clamped to the
// 32-bit long range, so the high value reads 0xFFFF and the low one reads 0. The page runs up to
// the next "|" and keeps a trailing "\n".
TEST(UpdateTextTest, Parse) {
  struct Case {
    std::string text;
    uint32_t major, minor, build;
    std::string page;
  } cases[] = {
      {"2|1|1|http://h/p\n", 2, 1, 1, "http://h/p\n"},
      {"2|1|1|http://h/p|", 2, 1, 1, "http://h/p"},
      {"", 0, 0, 0, ""},
      {"2|1", 2, 1, 0, ""},
      {" 2|+3|-1|", 2, 3, 0xFFFF, ""},
      {"70000|1|1|p", 70000 & 0xFFFF, 1, 1, "p"},
      {"99999999999|-99999999999|0", 0xFFFF, 0, 0, ""},  // a 32-bit long stops at its ends
      {"2x|1.5|0z|p|q", 2, 1, 0, "p"},
      {std::string("2|1\0|1|p", 8), 2, 1, 0, ""},  // the text ends at a zero byte
      {"a|b|c|d", 0, 0, 0, "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const UpdateText update = ParseUpdateText(c.text);
    EXPECT_EQ(update.major, c.major);
    EXPECT_EQ(update.minor, c.minor);
    EXPECT_EQ(update.build, c.build);
    EXPECT_EQ(update.page, c.page);
  }
}

// The update is newer only when its major, minor, build order above the own version, in that
// order. The own revision counts for nothing, even at 0xFFFF, and the comparison is unsigned, so
// 0xFFFF stays large.
TEST(UpdateTextTest, Newer) {
  struct Case {
    uint32_t major, minor, build;
    FixedFileVersion own;
    bool newer;
  } cases[] = {
      {2, 1, 0, kOwn210, false},
      {2, 1, 1, kOwn210, true},
      {2, 10, 0, kOwn210, true},
      {1, 99, 99, kOwn210, false},
      {3, 0, 0, kOwn210, true},
      {2, 0, 0xFFFF, kOwn210, false},
      {2, 1, 0, {0x00020001, 0x00000005}, false},  // the own revision
      {2, 1, 1, {0x00020001, 0x0000FFFF}, true},   // never reaches the next build
      {0xFFFF, 0xFFFF, 0, {0xFFFF0000, 0}, true},  // unsigned: no wrap to negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.major << "." << c.minor << "." << c.build);
    UpdateText update;
    update.major = c.major;
    update.minor = c.minor;
    update.build = c.build;
    EXPECT_EQ(IsNewerVersion(update, c.own), c.newer);
  }
}

// Only an http or https address with a host is opened, the scheme matched without regard to letter
// case. A single trailing "\n" or "\r\n" is dropped. A leading blank, an inner blank, a quote, a
// tab, text after a line end or a 0x7F byte rejects the page. Query characters and percent escapes
// are kept.
TEST(UpdateTextTest, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    std::string page;
    std::optional<std::string> opened;
  } cases[] = {
      {"http://pvex.example/release.html", "http://pvex.example/release.html"},
      {"HTTPS://pvex.example/a?b=c&d=%20", "HTTPS://pvex.example/a?b=c&d=%20"},
      {"http://pvex.example/\n", "http://pvex.example/"},
      {"http://pvex.example/\r\n", "http://pvex.example/"},
      {"", std::nullopt},
      {"C:\\Windows\\System32\\calc.exe", std::nullopt},
      {"/usr/bin/xterm", std::nullopt},
      {"file:///C:/Windows/System32/calc.exe", std::nullopt},
      {"\\\\server\\share\\setup.exe", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"http://", std::nullopt},
      {"http:///etc/passwd", std::nullopt},
      {" http://pvex.example/", std::nullopt},
      {"http://pvex.example/a b", std::nullopt},
      {"http://pvex.example/\" -new-window \"file:///c:/x", std::nullopt},
      {"http://pvex.example/'x'", std::nullopt},
      {"http://pvex.example/\tx", std::nullopt},
      {"http://pvex.example/\nsecond line", std::nullopt},
      {"http://pvex.example/\x7f", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(OpenableUpdatePage(c.page), c.opened);
  }
}

}  // namespace
}  // namespace pvex
