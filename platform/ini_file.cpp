/*
 * Keeps an INI text as a list of lines and looks up or rewrites values by section and name,
 * ignoring letter case. The constructor splits the text on line feeds. Get and Set scan the lines
 * from the top, tracking whether the current section is the wanted one. ToText joins the lines
 * again with a line feed after each, and lines that are neither headers nor name=value pairs pass
 * through unchanged.
 */
#include "platform/ini_file.h"

#include <cctype>

namespace pvex {
namespace {

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The section a "[name]" line opens, if it is one.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string trimmed = Trim(line);
  // "[]" opens a section with an empty name; a lone "[" is no header.
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

// The name and value of a "name=value" line, if it is one.
bool SplitValue(const std::string& line, std::string* name, std::string* value) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  *name = Trim(line.substr(0, equals));
  *value = line.substr(equals + 1);
  // A line such as "=x" has an empty name and counts as no value line.
  return !name->empty();
}

}  // namespace

IniText::IniText(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A "\r\n" line end loses its "\r"; a final line feed adds no empty last line, since the loop
    // stops when start reaches the end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
    start = end + 1;
  }
}

std::optional<std::string> IniText::Get(const std::string& section, const std::string& name) const {
  bool inSection = false;
  for (const std::string& line : lines_) {
    if (auto opened = SectionOf(line)) {
      // A repeated header reopens the section, so the first match in any of its repeats wins.
      inSection = SameName(*opened, section);
      continue;
    }
    std::string key;
    std::string value;
    if (inSection && SplitValue(line, &key, &value) && SameName(key, name)) return value;
  }
  return std::nullopt;
}

void IniText::Set(const std::string& section, const std::string& name, const std::string& value) {
  bool inSection = false;
  // Where a new line goes: the end of the text while the wanted section runs to it, else the next
  // header after it; a repeated section moves this to its last occurrence.
  size_t endOfSection = lines_.size();
  bool sectionFound = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (auto opened = SectionOf(lines_[i])) {
      if (inSection) endOfSection = i;
      inSection = SameName(*opened, section);
      if (inSection) {
        sectionFound = true;
        endOfSection = lines_.size();
      }
      continue;
    }
    std::string key;
    std::string old;
    if (inSection && SplitValue(lines_[i], &key, &old) && SameName(key, name)) {
      // The name keeps its stored spelling, but any spacing around '=' is lost.
      lines_[i] = key + "=" + value;
      return;
    }
  }
  if (!sectionFound) {
    lines_.push_back("[" + section + "]");
    endOfSection = lines_.size();
  }
  // Example: lines "[A]", "x=1", "[B]" with Set("A", "y", "2") insert "y=2" at index 2, before
  // "[B]".
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(endOfSection), name + "=" + value);
}

std::string IniText::ToText() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

}  // namespace pvex
