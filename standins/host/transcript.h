#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace pvex::standins {

// The host's account of a run: one line per thing that happened, each led by the milliseconds
// since the host started ("[   12] event: ..."). Written to a file or to stdout and kept in
// memory so that a scenario can wait for a line. Any thread may write.
class Transcript {
 public:
  Transcript();
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Writes to the file from now on (stdout until then); false if it can't be created.
  bool OpenFile(const std::string& path);

  void Line(const std::string& text);
  // A line that says what a scenario step is; never matched by Find.
  void StepLine(const std::string& text);
  // A line "problem: text"; the host's exit status counts them.
  void Problem(const std::string& text);

  // The index of the first line at or after `from` that contains the text (step lines
  // excepted), or -1.
  long Find(const std::string& text, size_t from) const;

  size_t LineCount() const;
  uint32_t ElapsedMs() const;
  int problems() const;

 private:
  void Write(const std::string& text, bool matchable);

  const std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;  // guards everything below
  FILE* out_ = stdout;
  std::vector<std::string> lines_;
  std::vector<bool> matchable_;
  int problems_ = 0;
};

}  // namespace pvex::standins
