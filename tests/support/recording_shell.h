#pragma once

#include <string>
#include <vector>

#include "platform/shell.h"

namespace pvex::testing {

// A shell that records what it is asked to open or start and answers as the test chose.
class RecordingShell final : public Shell {
 public:
  struct Call {
    std::string target;  // the document or address, or the command line
    std::string workingFolder;
    int showMode;
  };

  int Open(const std::string& target, const std::string& workingFolder, int showMode) override {
    opened.push_back(Call{target, workingFolder, showMode});
    return openResult;
  }
  bool StartProgram(const std::string& commandLine, int showMode) override {
    started.push_back(Call{commandLine, std::string(), showMode});
    return startResult;
  }

  int openResult = 42;  // above 32: opened
  bool startResult = true;
  std::vector<Call> opened;
  std::vector<Call> started;
};

}  // namespace pvex::testing
