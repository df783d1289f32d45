#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace pvex::testing {

// A shell that records what it is asked to open or start and answers with the preset results.
// onOpen, when set, runs inside each Open (to look at what happened before it).
class RecordingShell final : public Shell {
 public:
  struct Request {
    std::string target;
    std::string workingFolder;
    int showMode;
    bool operator==(const Request&) const = default;
  };

  int Open(const std::string& target, const std::string& workingFolder, int showMode) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      opened_.push_back({target, workingFolder, showMode});
    }
    if (onOpen) onOpen();
    return openResult;
  }
  bool StartProgram(const std::string& commandLine, int showMode) override {
    std::lock_guard<std::mutex> guard(mutex_);
    started_.push_back({commandLine, std::string(), showMode});
    return startResult;
  }

  std::vector<Request> opened() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return opened_;
  }
  std::vector<Request> started() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return started_;
  }

  void Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    opened_.clear();
    started_.clear();
  }

  int openResult = 42;  // above 32: opened
  bool startResult = true;
  std::function<void()> onOpen;

 private:
  mutable std::mutex mutex_;  // Guards opened_ and started_.
  std::vector<Request> opened_;
  std::vector<Request> started_;
};

}  // namespace pvex::testing
