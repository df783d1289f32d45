// fscjson: configuration files to readable JSON and back, so that they can be kept under
// version control and their changes reviewed.
//
//   fscjson to-json FILE.fsc              prints the JSON
//   fscjson from-json FILE.json OUT.fsc   writes the configuration file (replacing OUT.fsc only
//                                         when the whole file could be built)
//
// Exit status: 0 done, 1 a file could not be read, understood or written, 2 a bad command line.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "devices/configuration_file.h"
#include "platform/clock.h"
#include "tools/fscjson/fsc_json.h"

namespace {

using pvex::ConfigurationFileSystem;
using pvex::FileErrorInfo;
using pvex::PlatformConfigurationFileSystem;
using pvex::fscjson::ToolError;

constexpr const char* kUsage =
    "usage: fscjson to-json FILE.fsc\n"
    "       fscjson from-json FILE.json OUT.fsc\n";

std::string OpenFailure(const std::string& path, const FileErrorInfo& error) {
  return path + ": cannot open the file (cause " + std::to_string(static_cast<int>(error.cause)) + ", system error " +
         std::to_string(error.systemCode) + ")";
}

int ToJson(const std::string& path) {
  FileErrorInfo error;
  auto file = PlatformConfigurationFileSystem().OpenForReading(path, &error);
  if (!file) throw ToolError(OpenFailure(path, error));
  std::vector<std::string> notes;
  std::string json;
  try {
    json = pvex::fscjson::FscToJson(*file, &notes);
  } catch (const ToolError& e) {
    throw ToolError(path + ": " + e.what());
  }
  for (const std::string& note : notes) std::fprintf(stderr, "fscjson: %s: %s\n", path.c_str(), note.c_str());
#ifdef _WIN32
  // Line feeds as they are, whatever the console does with them: the same text on every system.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() || std::fflush(stdout) != 0) {
    throw ToolError("cannot write the output");
  }
  return 0;
}

int FromJson(const std::string& jsonPath, const std::string& outPath) {
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) throw ToolError(jsonPath + ": cannot open the file");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError(jsonPath + ": cannot read the file");

  FileErrorInfo error;
  auto out = PlatformConfigurationFileSystem().CreateReplacement(outPath, &error);
  if (!out) throw ToolError(OpenFailure(outPath, error));
  try {
    pvex::fscjson::JsonToFsc(text, *out);
  } catch (const ToolError& e) {
    throw ToolError(jsonPath + ": " + e.what());
  } catch (const pvex::ArchiveError& e) {
    throw ToolError(jsonPath + ": " + e.message());
  }
  out->Commit(pvex::SystemClock());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "to-json") return ToJson(args[1]);
    if (args.size() == 3 && args[0] == "from-json") return FromJson(args[1], args[2]);
  } catch (const ToolError& e) {
    std::fprintf(stderr, "fscjson: %s\n", e.what());
    return 1;
  } catch (const pvex::FileError& e) {
    std::fprintf(stderr, "fscjson: %s\n", e.message().c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "fscjson: not enough memory\n");
    return 1;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
