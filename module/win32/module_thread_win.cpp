#include <windows.h>

#include "module/module_thread.h"

namespace pvex {
namespace {

struct ThreadStart {
  std::function<void()> work;
  HMODULE module;
};

DWORD WINAPI ModuleThreadEntry(void* argument) {
  HMODULE module = nullptr;
  {
    // The work and everything it holds are gone before the module may go.
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    module = start->module;
    try {
      start->work();
    } catch (...) {
    }
  }
  // Gives the reference back and ends the thread without returning into the module, which this
  // may unload.
  FreeLibraryAndExitThread(module, 0);
}

class Win32ModuleThread final : public ModuleThread {
 public:
  explicit Win32ModuleThread(HANDLE thread) : thread_(thread) {}
  ~Win32ModuleThread() override { CloseHandle(thread_); }
  Win32ModuleThread(const Win32ModuleThread&) = delete;
  Win32ModuleThread& operator=(const Win32ModuleThread&) = delete;

  bool HasEnded() override { return WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }

 private:
  HANDLE thread_;
};

}  // namespace

std::unique_ptr<ModuleThread> StartModuleThread(std::function<void()> work) {
  // A reference of the thread's own to the library that holds this code.
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&ModuleThreadEntry),
                          &module)) {
    return nullptr;
  }
  auto start = std::make_unique<ThreadStart>(ThreadStart{std::move(work), module});
  HANDLE thread = CreateThread(nullptr, 0, ModuleThreadEntry, start.get(), 0, nullptr);
  if (thread == nullptr) {
    FreeLibrary(module);  // the caller's own reference keeps the module
    return nullptr;
  }
  start.release();  // the thread's now
  return std::make_unique<Win32ModuleThread>(thread);
}

}  // namespace pvex
