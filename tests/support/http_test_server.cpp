/*
 * Runs a local HTTP server for tests that answers each request as its URL's query asks, with URLs
 * built by Address. On Windows the test program starts a copy of itself with a flag, and that copy
 * serves during static initialisation and reports its port through a pipe. Elsewhere the server
 * runs on a native thread in the same process and is stopped by an atomic flag plus a connection
 * that wakes accept. Connections are answered one at a time, and those left open by the never and
 * stall modes are held until serving ends.
 */
#include "tests/support/http_test_server.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which must come first.
#include <windows.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/native_thread.h"
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace pvex::testing {
namespace {

using Mode = HttpTestReply::Mode;

#if defined(_WIN32)
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;
void CloseSocket(Socket s) { closesocket(s); }
// Tells a failed accept cut short by a signal, which Serve retries, from a real failure.
bool Interrupted() { return WSAGetLastError() == WSAEINTR; }
void EnsureSockets() {
  // WSAStartup runs once per process through the static's initializer.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
constexpr int kSendFlags = MSG_NOSIGNAL;  // a client that hangs up must not kill the test
void CloseSocket(Socket s) { close(s); }
bool Interrupted() { return errno == EINTR; }
void EnsureSockets() {}
#endif

// [SECTION] Sockets

// A listening socket on 127.0.0.1 at an ephemeral port, or kNoSocket.
Socket Listen(uint16_t* port) {
  EnsureSockets();
  *port = 0;
  const Socket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == kNoSocket) return kNoSocket;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Binding port zero lets the system choose a free port, which getsockname reads back; on any
  // failure *port stays 0.
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 16) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    CloseSocket(s);
    return kNoSocket;
  }
  *port = ntohs(address.sin_port);
  return s;
}

void SetReceiveTimeout(Socket s, int timeoutMs) {
#if defined(_WIN32)
  const DWORD value = static_cast<DWORD>(timeoutMs);
#else
  // POSIX takes seconds and microseconds, Windows milliseconds: 2500 ms becomes {2, 500000}.
  const timeval value{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
#endif
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&value), sizeof value);
}

void SendAll(Socket s, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const int n = send(s, data.data() + sent, static_cast<int>(data.size() - sent), kSendFlags);
    // A failed or zero send ends the loop silently, with the rest unsent.
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// The request's head, without the blank line that ends it (read for at most two seconds).
std::string ReadHead(Socket s) {
  SetReceiveTimeout(s, 2000);
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const int n = recv(s, buffer, sizeof buffer, 0);
    // A timeout, error or closed connection ends the wait. Without a blank line the whole of what
    // arrived is returned, and bytes after the blank line are dropped.
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  return head.substr(0, head.find("\r\n\r\n"));
}

// [SECTION] The answer, as the request's query asks for it:
// ?mode=reply|echo|close|never|stall|drip&status=200&body=<hex>&padding=<count>

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::kReply:
      return "reply";
    case Mode::kEcho:
      return "echo";
    case Mode::kCloseAtOnce:
      return "close";
    case Mode::kNeverAnswer:
      return "never";
    case Mode::kStallBody:
      return "stall";
    case Mode::kDripBody:
      return "drip";
  }
  // Reached only by values outside the enumeration.
  return "reply";
}

std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char c : bytes) {
    // Two lower-case digits per byte, high half first: 0x41 becomes "41".
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

std::string FromHex(const std::string& hex) {
  // Decodes lower-case digits as ToHex writes them; a trailing odd digit is dropped.
  auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
  return bytes;
}

// The value of key in the request line's query ("" when absent).
std::string QueryValue(const std::string& head, const std::string& key) {
  const std::string line = head.substr(0, head.find("\r\n"));
  const size_t query = line.find('?');
  if (query == std::string::npos) return std::string();
  // The target runs from after '?' to the next space; with no space, find gives npos and substr
  // takes the rest of the line.
  const std::string target = line.substr(query + 1, line.find(' ', query) - query - 1);
  size_t start = 0;
  while (start <= target.size()) {
    const size_t end = std::min(target.find('&', start), target.size());
    const std::string pair = target.substr(start, end - start);
    // Comparing key plus '=' keeps "mode" from matching a "modex=" pair. Example: "GET
    // /a?mode=echo&status=404 HTTP/1.1" with key status gives "404".
    if (pair.compare(0, key.size() + 1, key + "=") == 0) return pair.substr(key.size() + 1);
    // After the last pair, start passes the end and the loop stops.
    start = end + 1;
  }
  return std::string();
}

std::string ReplyHead(int status, size_t contentLength) {
  // Only 200 and 404 get their usual reason phrase.
  const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(contentLength) +
         "\r\nConnection: close\r\n\r\n";
}

// Answers one connection; connections left open go to held.
void Answer(Socket connection, std::vector<Socket>* held) {
  const std::string head = ReadHead(connection);
  const std::string mode = QueryValue(head, "mode");
  const std::string statusText = QueryValue(head, "status");
  // No status gives 200; text atoi cannot read gives 0.
  const int status = statusText.empty() ? 200 : std::atoi(statusText.c_str());
  // Echo sends the request's own head back as the body. Padding appends that many 'a' bytes, none
  // when absent.
  std::string body = mode == "echo" ? head : FromHex(QueryValue(head, "body"));
  body.append(static_cast<size_t>(std::atol(QueryValue(head, "padding").c_str())), 'a');

  // Never sends nothing and keeps the connection open until serving ends.
  if (mode == "never") {
    held->push_back(connection);
  } else if (mode == "drip") {
    // The server answers one connection at a time: the drip ends when the client hangs up.
    SendAll(connection, ReplyHead(status, body.size()));
    for (const char byte : body) {
      if (send(connection, &byte, 1, kSendFlags) != 1) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    CloseSocket(connection);
  } else if (mode == "stall") {
    // The head announces the full length, but only the first half of the body is sent, so the
    // client waits for bytes that never come.
    SendAll(connection, ReplyHead(status, body.size()) + body.substr(0, body.size() / 2));
    held->push_back(connection);
  } else {
    // Every other mode, including an empty or unknown one, replies in full; close sends nothing.
    if (mode != "close") SendAll(connection, ReplyHead(status, body.size()) + body);
    // Shutting the write side first signals the end of the stream before the socket is closed.
    shutdown(connection, /*SHUT_WR, SD_SEND=*/1);
    CloseSocket(connection);
  }
}

// Answers connections one after another until stop is set (checked after each accept).
void Serve(Socket listener, const std::atomic<bool>* stop) {
  std::vector<Socket> held;
  for (;;) {
    const Socket connection = accept(listener, nullptr, nullptr);
    // Stop is read only after accept returns, so the stopping side must connect once to wake it;
    // that connection is closed unanswered.
    if (stop != nullptr && *stop) {
      if (connection != kNoSocket) CloseSocket(connection);
      break;
    }
    if (connection != kNoSocket) {
      Answer(connection, &held);
    } else if (!Interrupted()) {
      break;
    }
  }
  // Connections held by never and stall close only here.
  for (const Socket connection : held) CloseSocket(connection);
}

}  // namespace

// [SECTION] Where the server runs

#if defined(_WIN32)

namespace {

constexpr char kServeFlag[] = " --pvex-http-test-server";

// In the child: serve before the tests' main ever runs, and never return to it. The port goes
// to the parent as one line on the standard output.
const bool kChildServed = [] {
  // Runs during static initialisation of every process that links this file. Only a process
  // started with the flag serves, and ExitProcess keeps it from ever reaching main.
  if (std::strstr(GetCommandLineA(), kServeFlag) == nullptr) return false;
  uint16_t port = 0;
  const Socket listener = Listen(&port);
  // When Listen failed, the port written is 0, and the parent reads that.
  const std::string line = std::to_string(port) + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  if (listener != kNoSocket) Serve(listener, nullptr);
  ExitProcess(0);
}();

}  // namespace

struct HttpTestServer::Host {
  HANDLE process = nullptr;
};

HttpTestServer::HttpTestServer() {
  (void)kChildServed;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
  // Only the write end is inherited. Once the parent closes its copy, ReadFile sees end of file if
  // the child ends before writing.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string commandLine = std::string("\"") + program + "\"" + kServeFlag;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  const bool created =
      CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child) != 0;
  CloseHandle(writeEnd);
  if (created) {
    CloseHandle(child.hThread);
    host_ = new Host{child.hProcess};
    // Reads one byte at a time up to the newline; a short or failed read leaves whatever atoi
    // makes of the partial line, 0 when empty.
    std::string line;
    char c = 0;
    DWORD read = 0;
    while (ReadFile(readEnd, &c, 1, &read, nullptr) && read == 1 && c != '\n') line += c;
    port_ = static_cast<uint16_t>(std::atoi(line.c_str()));
  }
  CloseHandle(readEnd);
}

HttpTestServer::~HttpTestServer() {
  if (host_ == nullptr) return;
  // The child never stops by itself, so it is killed, then waited for up to five seconds before
  // its handle is closed.
  TerminateProcess(host_->process, 0);
  WaitForSingleObject(host_->process, 5000);
  CloseHandle(host_->process);
  delete host_;
}

#else

namespace {

// Connects to the port and closes again (wakes a server waiting in accept).
void Knock(uint16_t port) {
  const Socket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  CloseSocket(s);
}

}  // namespace

struct HttpTestServer::Host {
  Socket listener = kNoSocket;
  ThreadHandle thread = nullptr;
  std::atomic<bool> stop{false};  // set before the knock that wakes the server
};

HttpTestServer::HttpTestServer() {
  const Socket listener = Listen(&port_);
  if (listener == kNoSocket) return;
  host_ = new Host;
  host_->listener = listener;
  auto serve = [](void* argument) -> uint32_t {
    Host* host = static_cast<Host*>(argument);
    Serve(host->listener, &host->stop);
    return 0;
  };
  uint32_t error = 0;
  host_->thread = CreateNativeThread(serve, host_, 0, nullptr, &error);
  // Without a thread nothing answers, so port_ is cleared; host_ stays so the destructor still
  // closes the listener.
  if (host_->thread == nullptr) port_ = 0;
}

HttpTestServer::~HttpTestServer() {
  if (host_ == nullptr) return;
  if (host_->thread != nullptr) {
    // Stop must be set before the knock, or Serve could take the knock's connection for a request
    // and answer it.
    host_->stop = true;
    Knock(port_);
    // Waits without a limit, so a connection still being answered, such as a drip, must end first.
    WaitForNativeThreadEnd(host_->thread, /*timeoutMs=*/0xFFFFFFFF);
    CloseThreadHandle(host_->thread);
  }
  CloseSocket(host_->listener);
  delete host_;
}

#endif

HttpTestServer& HttpTestServer::Shared() {
  // Built on first call and destroyed at exit, so all tests in a process share one server and
  // port.
  static HttpTestServer server;
  return server;
}

std::string HttpTestServer::Address(const HttpTestReply& reply, const std::string& path) const {
  // The body travels hex-encoded so any bytes survive the query, and Answer decodes it with
  // FromHex. path is placed between the port and the query as given.
  return "http://127.0.0.1:" + std::to_string(port_) + path + "?mode=" + ModeName(reply.mode) +
         "&status=" + std::to_string(reply.status) + "&body=" + ToHex(reply.body) +
         "&padding=" + std::to_string(reply.padding);
}

// A port that was free a moment ago and on which nothing listens once the socket closes, though
// the system may hand it out again; 0 when no socket could be bound.
uint16_t HttpTestServer::UnusedPort() {
  uint16_t port = 0;
  const Socket s = Listen(&port);
  if (s != kNoSocket) CloseSocket(s);
  return port;
}

}  // namespace pvex::testing
