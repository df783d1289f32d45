/*
 * Fetches a web address into a string with libcurl. Fetch checks the scheme, then sets up one easy
 * handle with no-cache headers, http and https only, at most five redirects and the request's time
 * limits. It hands TakeBody a Transfer that caps the body at maxBytes. Afterwards a status outside
 * 200 to 299 gives kOpenFailed, a body cut at the cap still counts as read, and any other failure
 * gives kReadFailed; each failure leaves the body empty.
 */
#include <curl/curl.h>

#include "platform/http_client.h"

namespace pvex {
namespace {

// What the transfer's callbacks fill in.
struct Transfer {
  std::string* body;
  size_t maxBytes;
  bool full = false;  // the body reached maxBytes and the rest was refused
};

size_t TakeBody(char* data, size_t size, size_t count, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  const size_t offered = size * count;
  // Room left before the cap; Fetch clears the body first, so the first call has all of maxBytes.
  const size_t room = transfer.maxBytes - transfer.body->size();
  if (offered <= room) {
    transfer.body->append(data, offered);
    return offered;
  }
  // Keep what fits and end the transfer: the rest is never read.
  transfer.body->append(data, room);
  transfer.full = true;
  // Returning fewer bytes than offered makes libcurl stop with CURLE_WRITE_ERROR, and full lets
  // Fetch tell this cut from a real failure; e.g. maxBytes 100, body 90, offered 16: 10 bytes are
  // kept.
  return 0;
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  HttpFetchResult Fetch(const HttpRequest& request, std::string* body) override {
    body->clear();
    if (!HasWebScheme(request.address)) return HttpFetchResult::kOpenFailed;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return HttpFetchResult::kOpenFailed;

    Transfer transfer{body, request.maxBytes};
    curl_slist* headers = curl_slist_append(nullptr, "Pragma: no-cache");
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, request.address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 1L);
    // No signals: the fetch may run on any thread of a process that is not ours.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.limits.connectMs));
    // The limit for the whole transfer is the connect time plus the reply time, e.g. 5000 and
    // 10000 give 15000 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.limits.connectMs) + static_cast<long>(request.limits.replyMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    if (status < 200 || status > 299) {
      body->clear();
      return HttpFetchResult::kOpenFailed;
    }
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.full)) return HttpFetchResult::kRead;
    body->clear();
    return HttpFetchResult::kReadFailed;
  }
};

}  // namespace

HttpClient& PlatformHttpClient() {
  static CurlHttpClient client;
  return client;
}

}  // namespace pvex
