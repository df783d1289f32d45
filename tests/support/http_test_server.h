#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace pvex::testing {

// How the test server answers one request.
struct HttpTestReply {
  enum class Mode {
    kReply,        // reads the request, sends the status and body, closes
    kEcho,         // as kReply, with the request's head (request line and headers) as the body
    kCloseAtOnce,  // accepts and closes without reading or answering
    kNeverAnswer,  // reads the request and keeps the connection open without a byte
    kStallBody,    // sends the head and the body's first half, announcing the whole, then waits
    kDripBody,     // sends the head, then the body a byte every 250 ms while the client listens
  };
  HttpTestReply(Mode replyMode = Mode::kReply, int replyStatus = 200, std::string replyBody = std::string(),
                size_t replyPadding = 0)
      : mode(replyMode), status(replyStatus), body(std::move(replyBody)), padding(replyPadding) {}

  Mode mode;
  int status;
  std::string body;
  size_t padding;  // this many 'a' follow the body
};

// A tiny HTTP server on 127.0.0.1 for tests. It keeps no state: each request's address says how
// to answer it (Address builds one), so one server serves every test of a process.
//
// Natively it runs on a thread of the test process. Under Wine it runs in a child process (the
// test program started again with a flag): there two threads of one process that wait in socket
// calls at the same time, the server's and the client's, bring the emulated process down.
class HttpTestServer {
 public:
  // The process's server, started at the first call; false started() when it could not start.
  static HttpTestServer& Shared();

  bool started() const { return port_ != 0; }
  uint16_t port() const { return port_; }

  // "http://127.0.0.1:<port><path>?..." for a request answered as reply says.
  std::string Address(const HttpTestReply& reply, const std::string& path = "/pvex_update.txt") const;

  // A port on which nothing listens (bound and closed again).
  static uint16_t UnusedPort();

  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

 private:
  HttpTestServer();
  ~HttpTestServer();

  uint16_t port_ = 0;
  struct Host;
  Host* host_ = nullptr;
};

}  // namespace pvex::testing
