/*
 * Keeps settings in an INI file whose path SettingsFilePath picks from PVEX_SETTINGS_FILE,
 * XDG_CONFIG_HOME, HOME or the current folder. Every read loads and parses the whole file. Every
 * write loads it, sets one value, makes missing parent folders, writes a .new file and renames
 * that over the old one.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/ini_file.h"
#include "platform/settings_store.h"

namespace pvex {
namespace {

// Settings in an INI file, read at every read and replaced whole at every write (a new file
// renamed over the old one, so a failed write never leaves half a file).
class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(std::string path) : path_(std::move(path)) {}

  uint32_t ReadInt(const std::string& section, const std::string& name, uint32_t defaultValue) override {
    const auto text = Load().Get(section, name);
    // A missing or empty value, text with no leading number, or a number beyond long long gives
    // the caller's default.
    if (!text || text->empty()) return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (errno != 0 || end == text->c_str()) return defaultValue;
    // Values outside uint32_t keep their low 32 bits, so "-1" reads as 4294967295.
    return static_cast<uint32_t>(value);
  }

  std::string ReadText(const std::string& section, const std::string& name, const std::string& defaultValue) override {
    const auto text = Load().Get(section, name);
    return text ? *text : defaultValue;
  }

  void WriteInt(const std::string& section, const std::string& name, uint32_t value) override {
    WriteText(section, name, std::to_string(value));
  }

  void WriteText(const std::string& section, const std::string& name, const std::string& value) override {
    // A line break would end the value and start a line of its own.
    if (value.find_first_of("\r\n") != std::string::npos) return;
    IniText ini = Load();
    ini.Set(section, name, value);
    MakeFolderOf(path_);
    const std::string temporary = path_ + ".new";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << ini.ToText();
      // If the stream fails, the rename is skipped and the old file stays as it was.
      if (!out.flush()) return;
    }
    std::rename(temporary.c_str(), path_.c_str());
  }

 private:
  IniText Load() const {
    // A file that cannot be opened gives empty text, so every read falls back to its default.
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return IniText(text.str());
  }

  static void MakeFolderOf(const std::string& path) {
    // Starting at 1 skips a leading slash; each prefix ending before a slash is made in turn, e.g.
    // /h/u/m/app.ini makes /h, /h/u and /h/u/m. A mkdir on an existing folder fails and is
    // ignored.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
      mkdir(path.substr(0, slash).c_str(), 0755);
    }
  }

  std::string path_;
};

std::string SettingsFilePath(const std::string& maker, const std::string& application) {
  if (const char* file = std::getenv("PVEX_SETTINGS_FILE"); file != nullptr && *file != '\0') return file;
  std::string folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folder = std::string(home) + "/.config";
  } else {
    folder = ".";
  }
  return folder + "/" + maker + "/" + application + ".ini";
}

}  // namespace

std::unique_ptr<SettingsStore> CreatePlatformSettingsStore(const std::string& maker, const std::string& application) {
  return std::make_unique<IniSettingsStore>(SettingsFilePath(maker, application));
}

}  // namespace pvex
