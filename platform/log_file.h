#pragma once

#include <string>
#include <vector>

namespace pvex {

// The module's plain-text log. Every write opens the file, writes and closes it, so the file is
// complete at every moment; entries carry their own line feeds. Written from the main thread and
// the workers without a lock. A log that cannot be written is silently skipped.
class LogFile {
 public:
  virtual ~LogFile() = default;
  // Starts the file anew with this entry (the only write that empties it).
  virtual void Start(const std::string& entry) = 0;
  // Appends one entry.
  virtual void Append(const std::string& entry) = 0;
  // Appends several entries in one open-write-close.
  virtual void AppendBatch(const std::vector<std::string>& entries) = 0;
};

// The log file at a path (the module folder + "pvex.log"); the path is set once, before the
// workers start.
class FileLog final : public LogFile {
 public:
  explicit FileLog(std::string path = std::string()) : path_(std::move(path)) {}
  void SetPath(std::string path) { path_ = std::move(path); }
  const std::string& path() const { return path_; }

  void Start(const std::string& entry) override;
  void Append(const std::string& entry) override;
  void AppendBatch(const std::vector<std::string>& entries) override;

 private:
  void Write(const char* mode, const std::vector<std::string>& entries);
  std::string path_;
};

}  // namespace pvex
