#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/shell.h"

extern char** environ;

namespace pvex {
namespace {

// ShellExecute's answers: above 32 is success.
constexpr int kOpened = 42;
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;

bool HasDesktop() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Runs a short /bin/sh script that puts the real work in the background and ends at once, so
// the caller waits only for the shell and no child is left unreaped. The arguments reach the
// script as $1, $2 ...: they are never parsed by the shell.
bool SpawnDetached(const char* script, const std::vector<std::string>& arguments, const std::string& folder) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("/bin/sh"));
  argv.push_back(const_cast<char*>("-c"));
  argv.push_back(const_cast<char*>(script));
  argv.push_back(const_cast<char*>("sh"));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  bool prepared = true;
  if (!folder.empty()) prepared = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) == 0;
  pid_t child = 0;
  const bool started = prepared && posix_spawn(&child, "/bin/sh", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Without a desktop there is nobody to show a document or program to: nothing is started.
class DesktopShell final : public Shell {
 public:
  int Open(const std::string& target, const std::string& workingFolder, int /*showMode*/) override {
    if (!HasDesktop()) return kNoAssociation;
    const bool started = SpawnDetached(
        "command -v xdg-open >/dev/null || exit 127\n"
        "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &",
        {target}, workingFolder);
    return started ? kOpened : kFileNotFound;
  }

  bool StartProgram(const std::string& commandLine, int /*showMode*/) override {
    if (!HasDesktop()) return false;
    return SpawnDetached("eval \"$1\" </dev/null >/dev/null 2>&1 &", {commandLine}, std::string());
  }
};

}  // namespace

Shell& PlatformShell() {
  static DesktopShell shell;
  return shell;
}

}  // namespace pvex
