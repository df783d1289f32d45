#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pvex {

// How long a fetch may take. The connection limit covers connecting; the reply limit covers
// sending the request and receiving the reply. The whole fetch ends within the sum of both
// (on Windows the reply limit also bounds each send and receive on its own).
struct HttpLimits {
  uint32_t connectMs = 0;
  uint32_t replyMs = 0;
};

// One GET of a web address, always answered by the server: the request asks every cache on the
// way not to answer it ("Pragma: no-cache") and the reply is not stored in a local cache.
struct HttpRequest {
  std::string address;  // http:// or https:// only; anything else cannot be opened
  std::string agent;    // the user agent name
  size_t maxBytes = 0;  // at most this many bytes of the reply's body are read
  HttpLimits limits;
};

enum class HttpFetchResult {
  kRead,        // the body (maybe empty, at most maxBytes) was read
  kOpenFailed,  // no reply: bad address, host not found, refused, closed, time-out, or an HTTP
                // error status (anything but 2xx after redirects)
  kReadFailed,  // the reply's status arrived, but reading its body failed or timed out
};

// The HTTP fetch of the version check. Windows: the internet library with the preconfigured
// proxy settings. POSIX: libcurl, which honours the usual proxy variables (http_proxy,
// https_proxy, no_proxy) and brings HTTPS; a client of our own would have to grow both. Blocks
// the calling thread for at most the limits; safe from any thread, one fetch per call.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  [[nodiscard]] virtual HttpFetchResult Fetch(const HttpRequest& request, std::string* body) = 0;
};

HttpClient& PlatformHttpClient();

// Whether an address starts with "http://" or "https://" (any letter case).
bool HasWebScheme(const std::string& address);

}  // namespace pvex
