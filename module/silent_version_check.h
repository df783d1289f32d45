#pragma once

// The silent version check at start. Creating the configuration window (in module_init) starts
// it when "AutoCheck" is set; it must not hold the simulator's start up, whatever the network
// does (a name lookup that hangs, a server that accepts and never answers). So the check's
// network half runs on a thread of its own (module/module_thread.h) and its answer comes back
// to the main thread as a call of `notify` there (production: a message posted to the
// configuration window), on which the main thread shows the "newer version" box.
//
// Unload safety: the thread keeps the module loaded while it runs. It reaches nothing of the
// application, only its own exchange record shared with this object and the platform's
// stateless services (HTTP client, version resource, string table). Abandon, called as
// module_deinit begins, makes it notify nobody and drops any answer; a notification that
// arrives after the window is gone is lost with the window, and Deliver then finds nothing.
//
// Start, Deliver, Abandon and StillHoldsModule: main thread only.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "module/module_thread.h"
#include "module/version_check.h"

namespace pvex {

class SilentVersionCheck {
 public:
  // `ports`: the fetch uses its HTTP client, version source and strings on the check's thread;
  // Deliver uses its boxes, shell and classes root on the main thread. Every reference must
  // outlive the module.
  explicit SilentVersionCheck(const VersionCheckPorts& ports, ModuleThreadStarter startThread = StartModuleThread)
      : ports_(ports), startThread_(std::move(startThread)) {}
  ~SilentVersionCheck();
  SilentVersionCheck(const SilentVersionCheck&) = delete;
  SilentVersionCheck& operator=(const SilentVersionCheck&) = delete;

  // Starts the fetch on its thread. `notify` runs on that thread once the answer waits; it
  // must only hand the news to the main thread (post a message), which then calls Deliver.
  // False when the check cannot start: after Abandon, while an earlier check still runs, or
  // when no thread starts.
  bool Start(std::function<void()> notify);
  // The answer's turn on the main thread: the "newer version" box (and the page on Yes) when a
  // newer version is published; nothing in every other case, after Abandon, or without answer.
  void Deliver();
  // module_deinit begins: from now on the thread notifies nobody and its answer is dropped.
  void Abandon();
  // Whether a check's thread may still hold the module (started and not seen to end).
  [[nodiscard]] bool StillHoldsModule();

 private:
  // Shared by this object and the check's thread; either may go first.
  struct Exchange {
    std::mutex mutex;
    bool abandoned = false;                      // guarded by mutex
    std::optional<VersionCheckOutcome> outcome;  // guarded by mutex
  };
  static void Run(const VersionCheckPorts& ports, const std::shared_ptr<Exchange>& exchange,
                  const std::function<void()>& notify);

  VersionCheckPorts ports_;
  ModuleThreadStarter startThread_;
  std::shared_ptr<Exchange> exchange_ = std::make_shared<Exchange>();
  std::unique_ptr<ModuleThread> thread_;
};

}  // namespace pvex
