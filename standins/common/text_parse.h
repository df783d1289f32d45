#pragma once

// Small helpers for the line-based text formats of the stand-ins (scenarios, card files).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pvex::standins {

// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<std::string> SplitLines(const std::string& text);

// The line without a comment: '#' at the start or after a blank begins one.
std::string StripComment(const std::string& line);

std::string Trim(const std::string& text);

// The words of a line, separated by blanks and tabs.
std::vector<std::string> SplitWords(const std::string& line);

// The text after the first `words` words of the line, trimmed ("text 47 AB C", 2 -> "AB C").
std::string TextAfterWords(const std::string& line, size_t words);

// A whole word as an integer: decimal with an optional '-', or hexadecimal with "0x".
std::optional<int64_t> ParseInteger(const std::string& word);

// A whole word as a number: an integer as above or a decimal fraction ("120.5", "-3e2").
std::optional<double> ParseNumber(const std::string& word);

}  // namespace pvex::standins
