#include <windows.h>
// After windows.h, whose types it uses.
#include <wininet.h>

#include "platform/http_client.h"

namespace pvex {
namespace {

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_ != nullptr) InternetCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

void SetTimeout(HINTERNET handle, DWORD option, uint32_t milliseconds) {
  DWORD value = milliseconds;
  InternetSetOptionA(handle, option, &value, sizeof value);
}

// The limits go on the session and again on the connection: not every version of the internet
// library passes a session's send and receive limits on to the connections made from it.
void SetLimits(HINTERNET handle, const HttpLimits& limits) {
  SetTimeout(handle, INTERNET_OPTION_CONNECT_TIMEOUT, limits.connectMs);
  SetTimeout(handle, INTERNET_OPTION_SEND_TIMEOUT, limits.replyMs);
  SetTimeout(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, limits.replyMs);
}

struct AddressParts {
  std::string host;
  INTERNET_PORT port = 0;
  std::string path;  // with the query
  bool secure = false;
};

bool SplitAddress(const std::string& address, AddressParts* parts) {
  std::string host(address.size() + 1, '\0');
  std::string path(address.size() + 1, '\0');
  std::string extra(address.size() + 1, '\0');
  URL_COMPONENTSA components{};
  components.dwStructSize = sizeof components;
  components.lpszHostName = host.data();
  components.dwHostNameLength = static_cast<DWORD>(host.size());
  components.lpszUrlPath = path.data();
  components.dwUrlPathLength = static_cast<DWORD>(path.size());
  components.lpszExtraInfo = extra.data();
  components.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (!InternetCrackUrlA(address.c_str(), static_cast<DWORD>(address.size()), 0, &components)) return false;
  if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS) return false;
  host.resize(components.dwHostNameLength);
  path.resize(components.dwUrlPathLength);
  extra.resize(components.dwExtraInfoLength);
  if (host.empty()) return false;
  parts->host = host;
  parts->port = components.nPort;
  parts->path = path.empty() ? "/" + extra : path + extra;
  parts->secure = components.nScheme == INTERNET_SCHEME_HTTPS;
  return true;
}

// The address is opened in its three steps (connect, request, send) rather than in one, so
// that the time limits sit on the connection before anything is sent.
class WinInetHttpClient final : public HttpClient {
 public:
  HttpFetchResult Fetch(const HttpRequest& request, std::string* body) override {
    body->clear();
    const DWORD started = GetTickCount();
    const DWORD allowedMs = request.limits.connectMs + request.limits.replyMs;
    AddressParts parts;
    if (!HasWebScheme(request.address) || !SplitAddress(request.address, &parts)) return HttpFetchResult::kOpenFailed;
    InternetHandle session(
        InternetOpenA(request.agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, /*flags=*/0));
    if (session.get() == nullptr) return HttpFetchResult::kOpenFailed;
    SetLimits(session.get(), request.limits);
    InternetHandle connection(
        InternetConnectA(session.get(), parts.host.c_str(), parts.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (connection.get() == nullptr) return HttpFetchResult::kOpenFailed;
    SetLimits(connection.get(), request.limits);

    // Always from the server, nothing into the cache, the no-cache pragma, text transfer.
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                        INTERNET_FLAG_TRANSFER_ASCII | (parts.secure ? INTERNET_FLAG_SECURE : 0);
    InternetHandle file(
        HttpOpenRequestA(connection.get(), "GET", parts.path.c_str(), nullptr, nullptr, nullptr, flags, 0));
    if (file.get() == nullptr) return HttpFetchResult::kOpenFailed;
    if (!HttpSendRequestA(file.get(), /*headers=*/nullptr, 0, nullptr, 0)) return HttpFetchResult::kOpenFailed;

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!HttpQueryInfoA(file.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize, nullptr) ||
        status < 200 || status > 299) {
      return HttpFetchResult::kOpenFailed;
    }

    // A synchronous read waits until its whole buffer is filled, and the library's receive
    // limit holds for each receive on its own, so a server that sends a byte now and then
    // would keep one read going for minutes. Each read therefore takes only the bytes that
    // have arrived, and the reads share what is left of the whole fetch's time.
    std::string buffer(request.maxBytes, '\0');
    size_t total = 0;
    while (total < request.maxBytes) {
      const DWORD elapsed = GetTickCount() - started;
      if (elapsed >= allowedMs) return HttpFetchResult::kReadFailed;
      SetTimeout(file.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, allowedMs - elapsed);
      DWORD available = 0;
      if (!InternetQueryDataAvailable(file.get(), &available, 0, 0)) return HttpFetchResult::kReadFailed;
      if (available == 0) break;  // the reply's end
      const size_t wanted = available < request.maxBytes - total ? available : request.maxBytes - total;
      DWORD read = 0;
      if (!InternetReadFile(file.get(), buffer.data() + total, static_cast<DWORD>(wanted), &read)) {
        return HttpFetchResult::kReadFailed;
      }
      if (read == 0) break;
      total += read;
    }
    buffer.resize(total);
    *body = std::move(buffer);
    return HttpFetchResult::kRead;
  }
};

}  // namespace

HttpClient& PlatformHttpClient() {
  static WinInetHttpClient client;
  return client;
}

}  // namespace pvex
