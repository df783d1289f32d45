#pragma once

// Fakes of the version check's ports: the own version, the wait cursor, the classes root, the
// string table with a test's update address, and an HTTP client that answers without a network.

#include <map>
#include <string>
#include <vector>

#include "module/resource_strings.h"
#include "platform/classes_root.h"
#include "platform/http_client.h"
#include "platform/version_resource.h"
#include "platform/wait_cursor.h"

namespace pvex::testing {

constexpr FixedFileVersion kOwn210{0x00020001, 0x00000000};

class FakeVersionSource final : public VersionSource {
 public:
  VersionLookup ReadFixedVersion(const std::string& /*filePath*/, FixedFileVersion* version) override {
    if (result == VersionLookup::kFound) *version = own;
    return result;
  }
  VersionLookup ReadStringValue(const std::string&, const std::string&, std::string*) override {
    return VersionLookup::kNoResource;
  }
  VersionLookup result = VersionLookup::kFound;
  FixedFileVersion own = kOwn210;
};

class CountingCursor final : public WaitCursor {
 public:
  void Begin() override { ++begun; }
  void End() override { ++ended; }
  int begun = 0;
  int ended = 0;
};

class FakeClassesRoot final : public ClassesRoot {
 public:
  bool ReadDefaultValue(const std::string& key, std::string* value) override {
    reads.push_back(key);
    const auto found = values.find(key);
    if (found == values.end()) return false;
    *value = found->second;
    return true;
  }
  std::map<std::string, std::string> values;
  std::vector<std::string> reads;
};

// The module's strings, with the update address pointing where the test says.
class TestStrings final : public StringResources {
 public:
  std::string Load(uint32_t id) const override {
    return id == IDS_UPDATE_ADDRESS ? address : ModuleStringResources().Load(id);
  }
  std::string address;
};

// A client that answers without a network.
class ScriptedHttpClient final : public HttpClient {
 public:
  HttpFetchResult Fetch(const HttpRequest& request, std::string* body) override {
    requests.push_back(request);
    *body = reply;
    return result;
  }
  HttpFetchResult result = HttpFetchResult::kRead;
  std::string reply;
  std::vector<HttpRequest> requests;
};

}  // namespace pvex::testing
