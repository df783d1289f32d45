#pragma once

#include <string>

namespace pvex {

// Show modes, with the platform's numbers.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowDefault = 10;

// The shell's "open" verb and program starts. Windows: ShellExecuteA and CreateProcessA. POSIX,
// when a desktop is there (DISPLAY or WAYLAND_DISPLAY): xdg-open, and the command line run by
// /bin/sh, both in the background; without a desktop nothing is started and both report failure.
// The show mode is Windows' only. Main thread or worker; tests use a recording fake.
class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a document, program or web address with the shell's "open" verb. The result follows
  // ShellExecute: above 32 is success.
  virtual int Open(const std::string& target, const std::string& workingFolder, int showMode) = 0;
  // Starts a program by its command line; true when it started.
  virtual bool StartProgram(const std::string& commandLine, int showMode) = 0;
};

Shell& PlatformShell();

}  // namespace pvex
