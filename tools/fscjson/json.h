#pragma once

// A small, strict JSON reader and the pieces of a writer, for the fscjson tool.
//
// The reader takes RFC 8259 JSON and nothing more: no comments, no trailing commas, no single
// quotes, no NaN; strings must be valid UTF-8 without raw control characters; an object may not
// name a key twice. A leading UTF-8 byte order mark is skipped (editors on Windows write one).
// Every value keeps the line and column where it starts, for messages about its content.
// Errors are JsonError with "line L, column C: what went wrong".

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pvex::json {

class JsonError : public std::runtime_error {
 public:
  JsonError(int line, int column, const std::string& message);
  int line() const { return line_; }
  int column() const { return column_; }

 private:
  int line_;
  int column_;
};

struct Member;

struct Value {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a number's literal as written, or a string's characters (UTF-8)
  std::vector<Value> items;
  std::vector<Member> members;
  int line = 0;
  int column = 0;

  // The member with this key, or null.
  const Value* Find(std::string_view key) const;
  // "an object", "a string" ...
  static const char* KindName(Kind kind);
};

struct Member {
  std::string key;
  Value value;
};

// Parses a whole document; throws JsonError.
Value Parse(std::string_view text);

// Appends a code point (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, uint32_t codePoint);

// The JSON string literal for UTF-8 text, quotes included. Control characters, DEL and the C1
// controls are written as \u escapes, so that the output is plain printable text.
std::string Quote(std::string_view utf8);

// An indented writer: one member or item per line, two blanks per level, empty containers as
// [] and {}. Keys and values are given already encoded (Quote, numbers).
class Writer {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);  // quoted here
  void Scalar(std::string_view encoded);

  // The text so far; complete once every container is ended (a final line feed follows).
  std::string Finish();

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  std::string out_;
  std::vector<bool> hasItems_;  // per open container
  bool afterKey_ = false;
};

}  // namespace pvex::json
