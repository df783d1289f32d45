/*
 * Plays sounds by starting player programs found on the PATH. PlayWave runs paplay, or aplay when
 * paplay is absent, on a wave file. SendCommand reads media control strings: open remembers the
 * sequencer file and alias, and play starts timidity on that file. Each PlayerProcess keeps at
 * most one child, ending and reaping the last one before it starts another. One mutex serialises
 * every entry point, since the processes and the alias are shared by them.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/file_system.h"
#include "platform/media_player.h"

extern char** environ;

namespace pvex {
namespace {

// Error codes of the media control interface that these commands can give.
constexpr uint32_t kErrorUnrecognizedCommand = 261;
constexpr uint32_t kErrorInvalidDeviceName = 263;
constexpr uint32_t kErrorFileNotFound = 275;

// The first executable file of that name in a folder of the PATH, or "".
std::string FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  size_t begin = 0;
  while (begin <= folders.size()) {
    size_t end = folders.find(':', begin);
    if (end == std::string::npos) end = folders.size();
    // An empty PATH entry, as in "/bin::/usr/bin" or after a trailing colon, stands for the
    // current folder; the test begin <= size lets a final empty entry be tried too.
    const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0 && GetPathKind(candidate) == PathKind::kFile) return candidate;
    begin = end + 1;
  }
  return std::string();
}

// One player process at a time: started without waiting, ended on request, reaped.
class PlayerProcess {
 public:
  ~PlayerProcess() { Stop(); }

  bool Start(const std::string& program, const std::string& file) {
    Stop();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream = 0; stream <= 2; ++stream) {
      // The player's standard streams go to /dev/null, so it neither reads the caller's input nor
      // writes into its output.
      posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    // posix_spawn takes non-const argument strings, so copies are passed instead of the caller's
    // strings.
    std::string programCopy = program;
    std::string fileCopy = file;
    char* arguments[] = {programCopy.data(), fileCopy.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    pid_ = pid;
    return true;
  }

  void Stop() {
    if (!Running()) return;
    // Waiting after SIGTERM reaps the child, so no zombie is left behind.
    kill(pid_, SIGTERM);
    (void)waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  // Forgets a process that has ended (or was reaped by someone else).
  bool Running() {
    if (pid_ <= 0) return false;
    // With WNOHANG, waitpid gives 0 while the child runs; its pid or -1 means it ended or cannot
    // be waited for, and the pid is dropped.
    if (waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;
    return pid_ > 0;
  }

  pid_t pid_ = -1;
};

// Understands the four command strings the module sends to its sequencer; one alias at a time.
class PosixMediaPlayer final : public MediaPlayer {
 public:
  bool PlayWave(const std::string& path) override {
    std::lock_guard<std::mutex> guard(mutex_);
    std::string program = FindOnPath("paplay");
    if (program.empty()) program = FindOnPath("aplay");
    return !program.empty() && wave_.Start(program, path);
  }

  void StopWaves() override {
    std::lock_guard<std::mutex> guard(mutex_);
    wave_.Stop();
  }

  uint32_t SendCommand(const std::string& command) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (command == "close all") {
      midi_.Stop();
      alias_.clear();
      midiFile_.clear();
      return 0;
    }
    static constexpr const char kOpen[] = "open \"";
    static constexpr const char kOpenTail[] = "\" type sequencer alias ";
    if (command.rfind(kOpen, 0) == 0) {
      const size_t tail = command.rfind(kOpenTail);
      if (tail == std::string::npos || tail < sizeof kOpen - 1) return kErrorUnrecognizedCommand;
      // E.g. "open \"a.mid\" type sequencer alias song" gives the file a.mid and the alias song;
      // rfind takes the last tail, so a file name holding that text still parses.
      const std::string file = command.substr(sizeof kOpen - 1, tail - (sizeof kOpen - 1));
      if (GetPathKind(file) != PathKind::kFile) return kErrorFileNotFound;
      // timidity is looked up here so that a missing player already fails at open; it is only
      // started at play.
      if (FindOnPath("timidity").empty()) return kMediaErrorNoDevice;
      alias_ = command.substr(tail + sizeof kOpenTail - 1);
      midiFile_ = file;
      return 0;
    }
    if (!alias_.empty() && command == "play " + alias_ + " from 0") {
      const std::string program = FindOnPath("timidity");
      if (program.empty() || !midi_.Start(program, midiFile_)) return kMediaErrorNoDevice;
      return 0;
    }
    if (!alias_.empty() && command == "stop " + alias_) {
      midi_.Stop();
      return 0;
    }
    const bool namesDevice = command.rfind("play ", 0) == 0 || command.rfind("stop ", 0) == 0;
    return namesDevice ? kErrorInvalidDeviceName : kErrorUnrecognizedCommand;
  }

 private:
  std::mutex mutex_;  // Guards all below; one caller in production, tests may use several.
  PlayerProcess wave_;
  PlayerProcess midi_;
  std::string alias_;
  std::string midiFile_;
};

}  // namespace

MediaPlayer& PlatformMediaPlayer() {
  static PosixMediaPlayer player;
  return player;
}

}  // namespace pvex
