#include <dlfcn.h>

#include "module/module_thread.h"
#include "platform/native_thread.h"

namespace pvex {
namespace {

// A thread cannot give back its reference to a shared object and end without returning into
// it, so the object that holds this code stays loaded for good once such a thread has run. A
// program that holds this code itself cannot be unloaded anyway (dlopen then finds nothing).
void KeepThisCodeLoaded() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&KeepThisCodeLoaded), &info) == 0 || info.dli_fname == nullptr) return;
  // RTLD_NOLOAD takes no reference of its own; RTLD_NODELETE marks the object as never unloaded.
  dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

uint32_t ModuleThreadEntry(void* argument) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(argument));
  try {
    (*work)();
  } catch (...) {
  }
  return 0;
}

class PosixModuleThread final : public ModuleThread {
 public:
  explicit PosixModuleThread(ThreadHandle thread) : thread_(thread) {}
  ~PosixModuleThread() override { CloseThreadHandle(thread_); }
  PosixModuleThread(const PosixModuleThread&) = delete;
  PosixModuleThread& operator=(const PosixModuleThread&) = delete;

  bool HasEnded() override {
    uint32_t exitCode = kThreadStillActive;
    return GetNativeThreadExitCode(thread_, &exitCode) && exitCode != kThreadStillActive;
  }

 private:
  ThreadHandle thread_;
};

}  // namespace

std::unique_ptr<ModuleThread> StartModuleThread(std::function<void()> work) {
  KeepThisCodeLoaded();
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  ThreadHandle thread = CreateNativeThread(ModuleThreadEntry, owned.get(), 0, nullptr, nullptr);
  if (thread == nullptr) return nullptr;
  owned.release();  // the thread's now
  return std::make_unique<PosixModuleThread>(thread);
}

}  // namespace pvex
