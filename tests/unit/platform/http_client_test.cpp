/*
 * Exercises the platform HTTP client against a shared local test server, where each address names
 * the reply to give: a mode, a status, a body and padding. The fixture's Fetch fixes the agent
 * name and a 512-byte cap, letting each test vary only the connect and reply limits. The tests
 * cover the request head sent, the outcome and body for each kind of reply, addresses that must
 * not be opened, servers that stay silent or trickle their reply, and the scheme check
 * HasWebScheme.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <vector>

#include "tests/support/http_test_server.h"

namespace pvex {
namespace {

using Mode = testing::HttpTestReply::Mode;
using Reply = testing::HttpTestReply;

// Header names and values are compared in lower case, so the checks do not depend on how the
// client spells them.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Without a running server every test would fail at a timeout instead, so the test stops here.
  void SetUp() override { ASSERT_TRUE(server_.started()); }

  std::string Address(Mode mode, const std::string& body = std::string(), int status = 200, size_t padding = 0) {
    return server_.Address(Reply{mode, status, body, padding});
  }

  // Limits are the connect and reply times in milliseconds, 2000 and 3000 unless a test passes its
  // own.
  HttpFetchResult Fetch(const std::string& address, std::string* body, HttpLimits limits = {2000, 3000}) {
    HttpRequest request;
    request.address = address;
    request.agent = "Update search";
    request.maxBytes = 512;
    request.limits = limits;
    return PlatformHttpClient().Fetch(request, body);
  }

  testing::HttpTestServer& server_ = testing::HttpTestServer::Shared();
};

TEST_F(HttpClientTest, AsksTheServerItselfWithTheAgentName) {
  std::string head;
  // In echo mode the server returns the request head it received as the body.
  ASSERT_EQ(Fetch(Address(Mode::kEcho), &head), HttpFetchResult::kRead);
  const std::string lower = Lower(head);
  // rfind at position 0 tests for a prefix: the request line must start with the GET of this path
  // and a query.
  EXPECT_EQ(lower.rfind("get /pvex_update.txt?", 0), 0u) << head;
  EXPECT_NE(lower.find("\r\nuser-agent: update search\r\n"), std::string::npos) << head;
  EXPECT_NE(lower.find("\r\npragma: no-cache"), std::string::npos) << head;
}

TEST_F(HttpClientTest, ReplyOutcomes) {
  // The prefix is 26 characters long, so the capped 10 KB reply is the prefix followed by 486
  // padding bytes, which makes 512.
  const std::string prefix = "2|1|1|http://pvex.example/";
  struct Case {
    const char* name;
    std::string address;
    HttpFetchResult result;
    std::string body;
  } cases[] = {
      {"text", Address(Mode::kReply, "2|1|0|http://pvex.example/\r\n"), HttpFetchResult::kRead,
       "2|1|0|http://pvex.example/\r\n"},
      {"empty", Address(Mode::kReply), HttpFetchResult::kRead, ""},
      {"only 512 bytes of 10 KB", Address(Mode::kReply, prefix, 200, 10 * 1024), HttpFetchResult::kRead,
       prefix + std::string(512 - prefix.size(), 'a')},
      {"exactly 512 bytes", Address(Mode::kReply, "", 200, 512), HttpFetchResult::kRead, std::string(512, 'a')},
      {"not found", Address(Mode::kReply, "2|9|9|http://pvex.example/", 404), HttpFetchResult::kOpenFailed, ""},
      {"server error", Address(Mode::kReply, "", 500), HttpFetchResult::kOpenFailed, ""},
      {"closed without an answer", Address(Mode::kCloseAtOnce), HttpFetchResult::kOpenFailed, ""},
      {"body stalls", Address(Mode::kStallBody, prefix), HttpFetchResult::kReadFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preset so that each failing case must clear the body; even a stalled reply that had already
    // sent a prefix ends with an empty body.
    std::string body = "left over";
    EXPECT_EQ(Fetch(c.address, &body, {1000, 1000}), c.result);
    EXPECT_EQ(body, c.body);
  }
}

TEST_F(HttpClientTest, OpensNothingButAWebAddressThatAnswers) {
  // Nothing listens on this port, so the connection is refused and the fetch reports kOpenFailed.
  const std::string down = "http://127.0.0.1:" + std::to_string(testing::HttpTestServer::UnusedPort()) + "/x.txt";
  const std::string echo = Address(Mode::kEcho);
  // Drops the scheme and the "//", which leaves host, port and path.
  const std::string withoutScheme = echo.substr(echo.find("//") + 2);
  for (const std::string& address :
       std::vector<std::string>{down, std::string(), withoutScheme, "file:///etc/passwd", "ftp://" + withoutScheme}) {
    SCOPED_TRACE(address);
    std::string body;
    // An empty address, an address with no scheme, file and ftp are all refused as kOpenFailed,
    // just like a server that is down.
    EXPECT_EQ(Fetch(address, &body), HttpFetchResult::kOpenFailed);
    EXPECT_EQ(body, "");
  }
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsWithinTheLimits) {
  const HttpLimits limits{1000, 1500};
  const auto start = std::chrono::steady_clock::now();
  std::string body;
  EXPECT_EQ(Fetch(Address(Mode::kNeverAnswer), &body, limits), HttpFetchResult::kOpenFailed);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Slack for slow machines and emulation, far below the libraries' own minutes-long defaults.
  EXPECT_LT(elapsed, limits.connectMs + limits.replyMs + 4000);
}

// A byte every 250 ms keeps each receive within its own limit; the whole fetch still ends.
TEST_F(HttpClientTest, AServerThatTricklesItsReplyEndsWithinTheLimits) {
  const HttpLimits limits{1000, 1500};
  const auto start = std::chrono::steady_clock::now();
  std::string body;
  // At 600 bytes and 250 ms per byte, reaching the 512-byte cap would take about 128 s, so only
  // the overall limit can end the fetch, and it reports kReadFailed.
  EXPECT_EQ(Fetch(Address(Mode::kDripBody, "2|1|1|", 200, /*padding=*/600), &body, limits),
            HttpFetchResult::kReadFailed);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(elapsed, limits.connectMs + limits.replyMs + 4000);
}

TEST(HttpSchemeTest, KnowsWebAddresses) {
  // The scheme is matched regardless of case and needs the "//"; nothing is required after it,
  // while a leading space, a single slash or a bare "https:" all fail.
  for (const char* yes : {"http://a", "https://a/b", "HTTP://A", "HttPs://"}) EXPECT_TRUE(HasWebScheme(yes)) << yes;
  for (const char* no : {"", "http:/a", "https:", "file:///a", " http://a", "mailto:a"}) {
    EXPECT_FALSE(HasWebScheme(no)) << no;
  }
}

}  // namespace
}  // namespace pvex
