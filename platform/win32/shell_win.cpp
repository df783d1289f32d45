/*
 * Starts other programs in two ways: Open hands a file, folder or address to the shell's open
 * verb, and StartProgram runs a command line as a new process without waiting for it.
 */
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <vector>

#include "platform/shell.h"

namespace pvex {
namespace {

class WindowsShell final : public Shell {
 public:
  int Open(const std::string& target, const std::string& workingFolder, int showMode) override {
    HINSTANCE result = ShellExecuteA(nullptr, "open", target.c_str(), nullptr,
                                     workingFolder.empty() ? nullptr : workingFolder.c_str(), showMode);
    // ShellExecuteA reports through its HINSTANCE: above 32 is success, lower values are error
    // codes.
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
  }

  bool StartProgram(const std::string& commandLine, int showMode) override {
    // CreateProcessA may write into the command line: give it a copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showMode);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      return false;
    }
    // Both handles are closed at once: the process keeps running, but nothing here can wait on it
    // or read its exit code.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }
};

}  // namespace

Shell& PlatformShell() {
  static WindowsShell shell;
  return shell;
}

}  // namespace pvex
