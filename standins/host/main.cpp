// The stand-in simulator host. Usage (standins/README.md has the details):
//
//   simhost [--folder DIR] [--scenario FILE] [--transcript FILE] [--cards FILE]
//           [--module FILE] [--trace-reads] [--no-window]

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "standins/host/host_platform.h"
#include "standins/host/scenario.h"
#include "standins/host/stand_in_host.h"
#include "standins/host/transcript.h"
#include "standins/qxusb/virtual_card.h"

namespace {

constexpr const char* kUsage =
    "usage: simhost [--folder DIR] [--scenario FILE] [--transcript FILE] [--cards FILE]\n"
    "               [--module FILE] [--trace-reads] [--no-window]\n";

// Reads the whole file as bytes; false only when it can't be opened.
bool ReadFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  *content = text.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pvex::standins;
  std::string folder;
  std::string scenarioFile;
  std::string transcriptFile;
  std::string cardFile;
  HostOptions options;
  // The default module name depends on the platform. Unlike the files below, a relative --module
  // name isn't joined to the start folder, so it is taken relative to whatever folder is current
  // when it is opened.
  options.moduleFile = ModuleFileName();
  // An option that needs a value matches only when another argument follows it. Otherwise, as for
  // any unknown argument, the usage goes to stderr and the exit code is 2.
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--folder" && hasValue) {
      folder = argv[++i];
    } else if (argument == "--scenario" && hasValue) {
      scenarioFile = argv[++i];
    } else if (argument == "--transcript" && hasValue) {
      transcriptFile = argv[++i];
    } else if (argument == "--cards" && hasValue) {
      cardFile = argv[++i];
    } else if (argument == "--module" && hasValue) {
      options.moduleFile = argv[++i];
    } else if (argument == "--trace-reads") {
      options.traceReads = true;
    } else if (argument == "--no-window") {
      options.window = false;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  // Files named on the command line are relative to where the host was started.
  const std::string started = CurrentFolder();
  // Empty and absolute paths stay as they are, and others are joined to the start folder, so they
  // still name the same file after the folder change below.
  auto fromStart = [&](const std::string& path) {
    return path.empty() || IsAbsolutePath(path) ? path : JoinPath(started, path);
  };
  scenarioFile = fromStart(scenarioFile);
  transcriptFile = fromStart(transcriptFile);
  cardFile = fromStart(cardFile);

  std::string scenarioText;
  // Without --scenario the text stays empty, and parsing it gives a scenario of only the default
  // load and init.
  if (!scenarioFile.empty() && !ReadFile(scenarioFile, &scenarioText)) {
    std::fprintf(stderr, "simhost: can't read the scenario %s\n", scenarioFile.c_str());
    return 2;
  }
  std::string error;
  std::optional<Scenario> scenario = ParseScenario(scenarioText, &error);
  if (!scenario) {
    std::fprintf(stderr, "simhost: %s: %s\n", scenarioFile.c_str(), error.c_str());
    return 2;
  }

  Transcript transcript;
  if (!transcriptFile.empty() && !transcript.OpenFile(transcriptFile)) {
    std::fprintf(stderr, "simhost: can't write the transcript %s\n", transcriptFile.c_str());
    return 2;
  }
  // The simulator runs with its own folder as the current folder; the module's relative
  // library names depend on it.
  if (!folder.empty() && !ChangeFolder(folder)) {
    std::fprintf(stderr, "simhost: no folder %s\n", folder.c_str());
    return 2;
  }
  // The card file is handed on through the environment variable named by kCardFileVariable;
  // fromStart has already made it independent of the folder.
  if (!cardFile.empty()) SetEnvironmentValue(kCardFileVariable, cardFile);

  StandInHost host(transcript, std::move(*scenario), options);
  // Every setup error exits with 2; otherwise the exit code is whatever the host run returns.
  return host.Run();
}
