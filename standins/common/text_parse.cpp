/*
 * Line and word helpers for simple text formats: text is split into lines, comments and outer
 * blanks are removed, lines are split into words, and words are parsed as integers or numbers only
 * when every character belongs to the value.
 */
#include "standins/common/text_parse.h"

#include <cerrno>
#include <cstdlib>

namespace pvex::standins {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final line end adds no empty line, but inner blank lines stay: "a\n\nb\n" gives "a", "",
  // "b", and empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string StripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    // A '#' inside a word, as in "C#5", is kept as text.
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (true) {
    const size_t first = line.find_first_not_of(" \t", at);
    if (first == std::string::npos) break;
    size_t end = line.find_first_of(" \t", first);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(first, end - first));
    at = end;
  }
  return words;
}

// Returns empty when the line has fewer words than asked for, or when nothing follows the last of
// them; zero words gives the whole line trimmed.
std::string TextAfterWords(const std::string& line, size_t words) {
  size_t at = 0;
  for (size_t i = 0; i < words; ++i) {
    const size_t first = line.find_first_not_of(" \t", at);
    if (first == std::string::npos) return std::string();
    at = line.find_first_of(" \t", first);
    if (at == std::string::npos) return std::string();
  }
  return Trim(line.substr(at));
}

std::optional<int64_t> ParseInteger(const std::string& word) {
  if (word.empty()) return std::nullopt;
  const bool negative = word[0] == '-';
  const std::string digits = negative ? word.substr(1) : word;
  int base = 10;
  std::string body = digits;
  // Only '-' counts as a sign, and "0x" needs a digit after it: "-0x10" gives -16, while "0x"
  // alone falls to the decimal parse and fails at the 'x'.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    body = digits.substr(2);
  }
  // strtoull would accept a sign of its own and wrap a negative value, so a second sign is refused
  // here.
  if (body.empty() || body[0] == '-' || body[0] == '+') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(body.c_str(), &end, base);
  if (errno != 0 || end == nullptr || *end != '\0') return std::nullopt;
  // Keeps the magnitude within int64_t so the negation cannot overflow; "-9223372036854775808" is
  // therefore rejected.
  if (value > 0x7FFFFFFFFFFFFFFFull) return std::nullopt;
  const int64_t signedValue = static_cast<int64_t>(value);
  return negative ? -signedValue : signedValue;
}

std::optional<double> ParseNumber(const std::string& word) {
  // Integers are tried first so "0x" words keep their integer meaning; anything else must be
  // consumed whole by strtod, and a range error rejects it.
  if (const std::optional<int64_t> integer = ParseInteger(word)) return static_cast<double>(*integer);
  if (word.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  if (errno != 0 || end == nullptr || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace pvex::standins
