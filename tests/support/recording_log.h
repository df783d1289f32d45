/*
 * Keeps log entries in memory in two views under one mutex. entries_ is the flat sequence of
 * everything written since the last Start. writes_ groups the same entries by call: Start and
 * Append each add a one-entry group, and AppendBatch adds its whole batch as a single group.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log_file.h"

namespace pvex::testing {

// A log that keeps its entries in memory; writes record which open they came in.
class RecordingLog final : public LogFile {
 public:
  void Start(const std::string& entry) override {
    std::lock_guard<std::mutex> guard(mutex_);
    // Start throws away earlier entries, so Start("a") followed by Append("b") leaves entries {a,
    // b} and writes {{a}, {b}}.
    entries_ = {entry};
    writes_ = {{entry}};
  }
  void Append(const std::string& entry) override {
    std::lock_guard<std::mutex> guard(mutex_);
    entries_.push_back(entry);
    writes_.push_back({entry});
  }
  void AppendBatch(const std::vector<std::string>& entries) override {
    std::lock_guard<std::mutex> guard(mutex_);
    entries_.insert(entries_.end(), entries.begin(), entries.end());
    // An empty batch adds nothing to entries_ but still adds an empty group to writes_.
    writes_.push_back(entries);
  }

  std::vector<std::string> entries() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return entries_;
  }
  // Each element is what one open-write-close wrote.
  std::vector<std::vector<std::string>> writes() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return writes_;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    entries_.clear();
    writes_.clear();
  }
  std::string text() const {
    std::string all;
    // entries() hands back a copy taken under the lock, and the entries are joined outside it with
    // no separator added.
    for (const std::string& entry : entries()) all += entry;
    return all;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
  std::vector<std::vector<std::string>> writes_;
};

}  // namespace pvex::testing
