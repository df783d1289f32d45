/*
 * Parses JSON text into Value trees and writes JSON with two-space indentation. Parser walks a
 * string_view byte by byte and keeps a line and column, so every Value and every JsonError carries
 * a position. It refuses duplicate member names, trailing commas, nesting of 64 levels or more and
 * malformed UTF-8. Writer builds output one call at a time, keeping a stack with one "has items"
 * flag per open container that decides commas and indentation. Each Key call must be followed by
 * exactly one value or container. Quote escapes text for strings and keys.
 */
#include "tools/fscjson/json.h"

#include <cstdio>

namespace pvex::json {

namespace {

// ParseValue fails at this depth; the top value is depth 0, so 64 nested arrays parse and a 65th
// does not.
constexpr int kMaxDepth = 64;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {
    // A UTF-8 byte order mark is skipped without moving the column, so the first real character
    // still counts as column 1.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  Value Document() {
    SkipBlanks();
    Value value = ParseValue(0);
    SkipBlanks();
    // Blanks after the document are allowed; any other byte fails.
    if (pos_ < text_.size()) Fail("unexpected text after the end of the document");
    return value;
  }

 private:
  // Fail reports the current position; FailAt reports a position saved earlier, such as the start
  // of a duplicate key.
  [[noreturn]] void Fail(const std::string& message) const { throw JsonError(line_, column_, message); }
  [[noreturn]] void FailAt(int line, int column, const std::string& message) const {
    throw JsonError(line, column, message);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Returning '\0' at the end lets the checks that compare with a specific character fail without
  // reading past the text.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  // Moves on one byte; columns count characters, so UTF-8 continuation bytes do not count.
  void Advance() {
    // For example, "é" (C3 A9) moves the column by one, because A9 is a continuation byte; '\r'
    // counts as a column.
    const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column_;
    }
  }

  // Only the four JSON whitespace characters are skipped; comments are not.
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) Advance();
  }

  void Expect(char c, const char* what) {
    if (Peek() != c) Fail(std::string("expected ") + what);
    Advance();
  }

  Value ParseValue(int depth) {
    if (depth >= kMaxDepth) Fail("the document nests deeper than " + std::to_string(kMaxDepth) + " levels");
    Value value;
    // The position is taken before parsing, so it points at the value's first character.
    value.line = line_;
    value.column = column_;
    if (AtEnd()) Fail("expected a value, found the end of the document");
    const char c = Peek();
    if (c == '{') {
      value.kind = Value::Kind::kObject;
      ParseObject(value, depth);
    } else if (c == '[') {
      value.kind = Value::Kind::kArray;
      ParseArray(value, depth);
    } else if (c == '"') {
      value.kind = Value::Kind::kString;
      value.text = ParseString();
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      value.kind = Value::Kind::kNumber;
      // The number is kept as its source text, such as "-0.5e3", so the caller chooses its type
      // and range.
      value.text = ParseNumber();
    } else if (Literal("true")) {
      value.kind = Value::Kind::kBool;
      value.boolean = true;
    } else if (Literal("false")) {
      value.kind = Value::Kind::kBool;
    } else if (Literal("null")) {
      value.kind = Value::Kind::kNull;
    } else {
      Fail(std::string("expected a value, found '") + Printable(c) + "'");
    }
    return value;
  }

  // Bytes outside printable ASCII are shown as \xNN; a tab, for example, becomes "\x09".
  static std::string Printable(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) return std::string(1, c);
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", u);
    return code;
  }

  // The word must match exactly. In "trueX" the "true" matches, and the X then fails as text after
  // a value.
  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    for (size_t i = 0; i < word.size(); ++i) Advance();
    return true;
  }

  void ParseObject(Value& object, int depth) {
    Advance();
    SkipBlanks();
    if (Peek() == '}') {
      Advance();
      return;
    }
    while (true) {
      SkipBlanks();
      const int keyLine = line_;
      const int keyColumn = column_;
      if (Peek() != '"') Fail("expected a member name in double quotes");
      std::string key = ParseString();
      // Each key is compared with all earlier members, so the check grows with the square of the
      // object's size.
      for (const Member& member : object.members) {
        if (member.key == key) FailAt(keyLine, keyColumn, "the name \"" + key + "\" appears twice in this object");
      }
      SkipBlanks();
      Expect(':', "':' after a member name");
      SkipBlanks();
      object.members.push_back({std::move(key), ParseValue(depth + 1)});
      SkipBlanks();
      if (Peek() == ',') {
        Advance();
        SkipBlanks();
        // The '}' test comes right after the comma, so "{"a":1,}" fails here rather than as a
        // missing member name.
        if (Peek() == '}') Fail("a comma before '}' (no trailing commas)");
        continue;
      }
      Expect('}', "',' or '}' after an object member");
      return;
    }
  }

  void ParseArray(Value& array, int depth) {
    Advance();
    SkipBlanks();
    if (Peek() == ']') {
      Advance();
      return;
    }
    while (true) {
      SkipBlanks();
      array.items.push_back(ParseValue(depth + 1));
      SkipBlanks();
      if (Peek() == ',') {
        Advance();
        SkipBlanks();
        if (Peek() == ']') Fail("a comma before ']' (no trailing commas)");
        continue;
      }
      Expect(']', "',' or ']' after an array item");
      return;
    }
  }

  // The grammar is an optional minus, then a single 0 or a run of digits, then an optional
  // fraction and exponent; "01", "-", "1." and "1e" all fail.
  std::string ParseNumber() {
    const size_t start = pos_;
    auto digits = [&] {
      const size_t from = pos_;
      while (!AtEnd() && Peek() >= '0' && Peek() <= '9') Advance();
      return pos_ - from;
    };
    if (Peek() == '-') Advance();
    if (Peek() == '0') {
      Advance();
      if (Peek() >= '0' && Peek() <= '9') Fail("a number may not start with 0 followed by digits");
    } else if (digits() == 0) {
      Fail("expected digits in a number");
    }
    if (Peek() == '.') {
      Advance();
      if (digits() == 0) Fail("expected digits after the decimal point");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      Advance();
      if (Peek() == '+' || Peek() == '-') Advance();
      if (digits() == 0) Fail("expected digits in the exponent");
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  // Reads exactly four hex digits in either case; "00e9" gives 0xE9.
  uint32_t Hex4() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        Fail("expected four hex digits after \\u");
      }
      value = value << 4 | digit;
      Advance();
    }
    return value;
  }

  // One UTF-8 character of a string, checked: no overlong forms, no surrogates, at most U+10FFFF.
  void CopyUtf8(std::string& out) {
    // The lead byte decides the length: 0x80..0xBF and 0xF8..0xFF cannot start a character and
    // fail.
    const unsigned char lead = static_cast<unsigned char>(Peek());
    size_t length;
    uint32_t cp;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      cp = lead & 0x07u;
    } else {
      Fail("the text is not valid UTF-8");
    }
    // The whole sequence must lie inside the text before its continuation bytes are read.
    if (pos_ + length > text_.size()) Fail("the text is not valid UTF-8");
    for (size_t i = 1; i < length; ++i) {
      const unsigned char c = static_cast<unsigned char>(text_[pos_ + i]);
      if ((c & 0xC0) != 0x80) Fail("the text is not valid UTF-8");
      cp = cp << 6 | (c & 0x3Fu);
    }
    // Indexed by length, these are the smallest code points each length may encode. C0 80 decodes
    // to 0, which is below 0x80, so it fails as overlong; F4 90 80 80 decodes to 0x110000 and
    // fails as too large.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      Fail("the text is not valid UTF-8");
    }
    // Checked bytes are copied unchanged, not re-encoded.
    out.append(text_.substr(pos_, length));
    for (size_t i = 0; i < length; ++i) Advance();
  }

  std::string ParseString() {
    Advance();
    std::string out;
    while (true) {
      if (AtEnd()) Fail("a string is not closed before the end of the document");
      const char c = Peek();
      if (c == '"') {
        Advance();
        return out;
      }
      // Raw bytes below 0x20 are refused, but 0x7F is accepted unescaped.
      if (static_cast<unsigned char>(c) < 0x20) Fail("a control character in a string must be written as an escape");
      if (c != '\\') {
        CopyUtf8(out);
        continue;
      }
      Advance();
      const char e = Peek();
      if (AtEnd()) Fail("a string is not closed before the end of the document");
      Advance();
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t cp = Hex4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("a low surrogate escape without a high one before it");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (Peek() != '\\') Fail("a high surrogate escape must be followed by a low one");
            Advance();
            if (Peek() != 'u') Fail("a high surrogate escape must be followed by a low one");
            Advance();
            const uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate escape must be followed by a low one");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          Fail(std::string("unknown escape \\") + Printable(e));
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

// Encodes a code point in one to four bytes, for example 0xE9 as C3 A9. It does not check the
// range itself; the parser passes at most 0x10FFFF and never a lone surrogate.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

JsonError::JsonError(int line, int column, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message),
      line_(line),
      column_(column) {}

// Linear search that returns the first match, or nullptr when no member has the key; parsed
// objects cannot hold two members with the same name.
const Value* Value::Find(std::string_view key) const {
  for (const Member& member : members) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

const char* Value::KindName(Kind kind) {
  switch (kind) {
    case Kind::kNull:
      return "null";
    case Kind::kBool:
      return "true or false";
    case Kind::kNumber:
      return "a number";
    case Kind::kString:
      return "a string";
    case Kind::kArray:
      return "an array";
    case Kind::kObject:
      return "an object";
  }
  // Reached only for a value outside the enumeration.
  return "a value";
}

Value Parse(std::string_view text) { return Parser(text).Document(); }

std::string Quote(std::string_view utf8) {
  std::string out = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    // The C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    if (c < 0x20 || c == 0x7F || c1) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", c1 ? static_cast<unsigned char>(utf8[++i]) : c);
      out += escape;
      continue;
    }
    out += static_cast<char>(c);
  }
  out += '"';
  return out;
}

// A value right after a key gets no separator, and neither does a top-level value. Otherwise a
// comma goes in if the container already has an item, then a newline and two spaces per open
// level. For example, BeginObject, Key("a"), Scalar("1"), Key("b"), BeginArray, EndArray,
// EndObject yields "{\n  \"a\": 1,\n  \"b\": []\n}".
void Writer::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasItems_.empty()) return;
  out_ += hasItems_.back() ? ",\n" : "\n";
  out_.append(2 * hasItems_.size(), ' ');
  hasItems_.back() = true;
}

void Writer::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  hasItems_.push_back(false);
}

// Must match an earlier Open. An empty container closes on its own line, as "[]"; otherwise the
// bracket goes on a new line at the enclosing level's indent.
void Writer::Close(char bracket) {
  const bool any = hasItems_.back();
  hasItems_.pop_back();
  if (any) {
    out_ += '\n';
    out_.append(2 * hasItems_.size(), ' ');
  }
  out_ += bracket;
}

void Writer::BeginObject() { Open('{'); }
void Writer::EndObject() { Close('}'); }
void Writer::BeginArray() { Open('['); }
void Writer::EndArray() { Close(']'); }

// Setting afterKey_ makes the next value sit on the key's line after ": ".
void Writer::Key(std::string_view key) {
  BeforeValue();
  out_ += Quote(key);
  out_ += ": ";
  afterKey_ = true;
}

// The text is written as given, so it must already be a valid JSON token, such as a Quote result
// or a number's text.
void Writer::Scalar(std::string_view encoded) {
  BeforeValue();
  out_ += encoded;
}

// Adds the final newline and moves the buffer out, so the writer's own text is handed over, not
// copied.
std::string Writer::Finish() {
  out_ += '\n';
  return std::move(out_);
}

}  // namespace pvex::json
