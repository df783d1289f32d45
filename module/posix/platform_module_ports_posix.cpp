#include "module/platform_module_ports.h"

#include <cstdio>


namespace pvex {
namespace {

// Without a desktop the configuration window exists only as a state: it can be created, shown
// and destroyed, and says so on the error stream.
class HeadlessConfigWindow final : public ConfigWindow {
 public:
  bool Create(std::string* /*errorText*/) override {
    exists_ = true;
    return true;
  }
  bool Exists() override { return exists_; }
  void Show() override { std::fprintf(stderr, "[pvex] configuration window shown\n"); }
  void Destroy() override { exists_ = false; }

 private:
  bool exists_ = false;
};

// There is no simulator menu to hook without a desktop.
class NoMessageHooks final : public MessageHooks {
 public:
  void Install() override {}
  void Remove() override {}
};

}  // namespace

std::unique_ptr<ConfigWindow> CreatePlatformConfigWindow(CModuleApp* (*/*app*/)()) { return std::make_unique<HeadlessConfigWindow>(); }

std::unique_ptr<MessageHooks> CreatePlatformMessageHooks(CModuleApp* (*/*app*/)()) {
  return std::make_unique<NoMessageHooks>();
}

}  // namespace pvex
