#pragma once

// A small INI text: "[section]" lines and "name=value" lines; anything else is kept as it is.
// Section and value names compare without regard to letter case, as the platform's profile
// files do. Example:
//   [Settings]
//   DefaultFile=/home/pilot/fs/Modules/orla.fsc
//   LoadDefault=1

#include <optional>
#include <string>
#include <vector>

namespace pvex {

class IniText {
 public:
  explicit IniText(const std::string& text = std::string());

  std::optional<std::string> Get(const std::string& section, const std::string& name) const;
  // Replaces the value, or adds it at the end of its section (the section at the end of the text).
  void Set(const std::string& section, const std::string& name, const std::string& value);
  std::string ToText() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace pvex
