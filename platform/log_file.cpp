#include "platform/log_file.h"

#include <cstdio>

namespace pvex {

void FileLog::Write(const char* mode, const std::vector<std::string>& entries) {
  if (path_.empty()) return;
  // Text mode: on Windows the entries' line feeds become the platform's line ends.
  FILE* file = std::fopen(path_.c_str(), mode);
  if (file == nullptr) return;
  for (const std::string& entry : entries) std::fwrite(entry.data(), 1, entry.size(), file);
  std::fclose(file);
}

void FileLog::Start(const std::string& entry) { Write("w", {entry}); }

void FileLog::Append(const std::string& entry) { Write("a", {entry}); }

void FileLog::AppendBatch(const std::vector<std::string>& entries) { Write("a", entries); }

}  // namespace pvex
