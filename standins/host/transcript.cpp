/*
 * Writes each transcript line, led by its elapsed milliseconds, to stdout or to a file, and keeps
 * every line in memory with a flag that says whether Find may match it. One mutex guards the
 * stream, the kept lines, their flags and the problem count, so lines written from different
 * threads never interleave.
 */
#include "standins/host/transcript.h"

namespace pvex::standins {

Transcript::Transcript() : start_(std::chrono::steady_clock::now()) {}

Transcript::~Transcript() {
  // Closes only a file opened by OpenFile and never stdout.
  if (out_ != stdout) std::fclose(out_);
}

bool Transcript::OpenFile(const std::string& path) {
  // The file is opened before locking; on failure the current output stays in use.
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  if (out_ != stdout) std::fclose(out_);
  out_ = file;
  return true;
}

void Transcript::Line(const std::string& text) { Write(text, true); }

void Transcript::StepLine(const std::string& text) { Write(text, false); }

void Transcript::Problem(const std::string& text) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ++problems_;
  }
  Write("problem: " + text, true);
}

// A `from` at or past the end finds nothing and gives -1.
long Transcript::Find(const std::string& text, size_t from) const {
  std::lock_guard<std::mutex> guard(mutex_);
  for (size_t i = from; i < lines_.size(); ++i) {
    if (matchable_[i] && lines_[i].find(text) != std::string::npos) return static_cast<long>(i);
  }
  return -1;
}

size_t Transcript::LineCount() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lines_.size();
}

uint32_t Transcript::ElapsedMs() const {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

int Transcript::problems() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return problems_;
}

void Transcript::Write(const std::string& text, bool matchable) {
  // The time is taken before locking, so a line's stamp does not include any wait for the lock.
  const uint32_t elapsed = ElapsedMs();
  std::lock_guard<std::mutex> guard(mutex_);
  // Each line is flushed at once, so that a crash leaves everything before it.
  std::fprintf(out_, "[%6u] %s\n", static_cast<unsigned>(elapsed), text.c_str());
  std::fflush(out_);
  lines_.push_back(text);
  matchable_.push_back(matchable);
}

}  // namespace pvex::standins
