#pragma once

// A thread that keeps the module's code loaded while it runs. The simulator may unload the
// module while such a thread still waits (for the network, say): the unload then happens only
// once the thread has ended, and on that thread. Windows: the thread holds a reference to the
// module's own library from before it starts until its very end, and gives it back with
// FreeLibraryAndExitThread, its last act. POSIX: the shared object is marked never to be
// unloaded before the first such thread starts.

#include <functional>
#include <memory>

namespace pvex {

class ModuleThread {
 public:
  virtual ~ModuleThread() = default;
  // True once the thread has ended and no longer holds the module.
  [[nodiscard]] virtual bool HasEnded() = 0;
};

// Starts `work` on a thread of its own; null when no thread could start (then `work` never
// runs). `work` must not throw. Main thread; not under the loader lock (the thread must not
// have to wait for it).
using ModuleThreadStarter = std::function<std::unique_ptr<ModuleThread>(std::function<void()> work)>;
std::unique_ptr<ModuleThread> StartModuleThread(std::function<void()> work);

}  // namespace pvex
