// [SECTION] Texts: code page 1252 <-> UTF-8
// [SECTION] Numbers
// [SECTION] The byte image of a record, to compare with its defaults
// [SECTION] Device -> JSON
// [SECTION] JSON -> device
// Then the entry points: TextToUtf8, Utf8ToText, FscToJson, JsonToFsc.

#include "tools/fscjson/fsc_json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "devices/device_serialize.h"
#include "devices/device_serialize_fields.h"
#include "platform/message_boxes.h"
#include "simdata/catalogue.h"
#include "simdata/key_name_library.h"
#include "tools/fscjson/json.h"

namespace pvex::fscjson {

namespace {

// [SECTION] Texts: code page 1252 <-> UTF-8

// The characters of bytes 0x80..0x9F; the five bytes the page leaves free keep their own C1
// code point, so that all 256 bytes stay distinct.
constexpr uint16_t kHighCharacters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// [SECTION] Numbers

std::string Hex(uint64_t value, int digits) {
  char text[24];
  // The width is a minimum, not a limit: Hex(0x1021F, 4) gives "0x1021F", and the 24-byte buffer
  // holds "0x" plus the 16 digits of any 64-bit value.
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

std::string FormatDouble(double value) {
  // JSON has no number for NaN or infinity, so these are written as the quoted 16-digit hex of
  // their bits; F64 in FieldReader reads exactly that 18-character form back into the same bits.
  if (!std::isfinite(value)) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return json::Quote(Hex(bits, 16));
  }
  char text[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same double.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string IdName(uint32_t id, Shown how) {
  // Id 0 gets no name, and so does an id whose catalogue index is not above zero.
  if (id == 0) return {};
  if (how == Shown::kEventId) {
    const int index = EventIndexById(id);
    return index > 0 ? kEventCatalogue[index].name : "";
  }
  const int index = TokenIndexById(id);
  return index > 0 ? kTokenCatalogue[index].name : "";
}

// Ids show as hex with the catalogue name appended, e.g. "0x10220 (NAME)"; ParseHex skips the
// parenthesised part, so the name only helps a reader and a wrong one is ignored on input.
std::string FormatInteger(uint32_t value, int hexDigits, Shown how) {
  switch (how) {
    case Shown::kDecimal:
      return std::to_string(value);
    case Shown::kHex:
      return json::Quote(Hex(value, hexDigits));
    case Shown::kEventId:
    case Shown::kTokenId: {
      const std::string name = IdName(value, how);
      return json::Quote(Hex(value, 4) + (name.empty() ? "" : " (" + name + ")"));
    }
  }
  return std::to_string(value);
}

// [SECTION] The byte image of a record, to compare with its defaults

class ByteCollector {
 public:
  // ByteCollector takes the same visitor calls as FieldWriter and FieldReader but appends each
  // field's raw bytes, so two items compare equal when their images match; Shown only changes how
  // a value is printed and is ignored here. Doubles compare by bits, so 0.0 and -0.0 differ.
  void U8(const char*, uint8_t& v, Shown = Shown::kDecimal) { Put(&v, sizeof v); }
  void U16(const char*, uint16_t& v, Shown = Shown::kDecimal) { Put(&v, sizeof v); }
  void U32(const char*, uint32_t& v, Shown = Shown::kDecimal) { Put(&v, sizeof v); }
  void I32(const char*, int32_t& v) { Put(&v, sizeof v); }
  void F64(const char*, double& v) { Put(&v, sizeof v); }
  void Text(const char*, std::string& v) {
    // The 64-bit length in front keeps neighbouring texts apart: "ab" then "c" gives a different
    // image from "a" then "bc".
    const uint64_t size = v.size();
    Put(&size, sizeof size);
    bytes_ += v;
  }
  void FixedText(const char* name, char* field, size_t capacity) {
    // Only the bytes up to the first zero, at most capacity - 1, count, which is also all
    // FieldWriter writes, so leftovers after the terminator never make a field look changed.
    std::string text(field, strnlen(field, capacity - 1));
    Text(name, text);
  }
  void Chars(const char*, char* chars, size_t count) { Put(chars, count); }
  template <class T, size_t N>
  void List(const char*, T (&items)[N]) {
    for (T& item : items) Fields(*this, item);
  }
  template <class R>
  void Record(const char*, R& record) {
    // One byte says whether the record is set; an unset record adds nothing more, so its leftover
    // fields do not matter, just as FieldWriter omits it.
    const bool set = record.IsSet();
    Put(&set, 1);
    if (set) Fields(*this, record);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  void Put(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
  std::string bytes_;
};

// Compares an item with a value-initialised T of the same type; both go through Fields, so
// whatever Fields visits decides equality.
template <class T>
bool AtDefaults(T& item) {
  T defaults{};
  ByteCollector a;
  ByteCollector b;
  Fields(a, item);
  Fields(b, defaults);
  return a.bytes() == b.bytes();
}

// [SECTION] Device -> JSON

class FieldWriter {
 public:
  explicit FieldWriter(json::Writer& w) : w_(w) {}

  // Unsigned fields shown as hex print 2 digits for bytes and at least 4 otherwise.
  void U8(const char* name, uint8_t& v, Shown how = Shown::kDecimal) { Put(name, FormatInteger(v, 2, how)); }
  void U16(const char* name, uint16_t& v, Shown how = Shown::kDecimal) { Put(name, FormatInteger(v, 4, how)); }
  void U32(const char* name, uint32_t& v, Shown how = Shown::kDecimal) { Put(name, FormatInteger(v, 4, how)); }
  void I32(const char* name, int32_t& v) { Put(name, std::to_string(v)); }
  void F64(const char* name, double& v) { Put(name, FormatDouble(v)); }
  void Text(const char* name, std::string& v) { Put(name, json::Quote(TextToUtf8(v))); }
  void FixedText(const char* name, char* field, size_t capacity) {
    Put(name, json::Quote(TextToUtf8(std::string_view(field, strnlen(field, capacity - 1)))));
  }
  // All count bytes are written, zeros included, since FieldReader::Chars wants exactly count
  // characters back.
  void Chars(const char* name, char* chars, size_t count) {
    Put(name, json::Quote(TextToUtf8(std::string_view(chars, count))));
  }
  template <class T, size_t N>
  void List(const char* name, T (&items)[N]) {
    // Trailing items equal to defaults are dropped, but items before the last changed one are kept
    // so positions hold: with N = 4 and only item 1 changed, items 0 and 1 are written.
    // FieldReader::List fills from index 0 and leaves later items as they were.
    size_t used = N;
    while (used > 0 && AtDefaults(items[used - 1])) --used;
    w_.Key(name);
    w_.BeginArray();
    for (size_t i = 0; i < used; ++i) {
      w_.BeginObject();
      Fields(*this, items[i]);
      w_.EndObject();
    }
    w_.EndArray();
  }
  template <class R>
  void Record(const char* name, R& record) {
    // An unset record is left out; FieldReader::Record resets it when the key is absent, so the
    // round trip holds.
    if (!record.IsSet()) return;
    w_.Key(name);
    w_.BeginObject();
    Fields(*this, record);
    w_.EndObject();
  }

 private:
  void Put(const char* name, const std::string& encoded) {
    w_.Key(name);
    w_.Scalar(encoded);
  }
  json::Writer& w_;
};

// The entry functions of the field lists, for each kind of item.
struct ItemKindInfo {
  const char* name;
  // Pointer to the DeviceIdentity member holding how many items of this kind the device has;
  // countName names it in index errors.
  uint16_t DeviceIdentity::*count;
  const char* countName;
};
constexpr ItemKindInfo kInputs{"inputs", &DeviceIdentity::inputCount, "inputCount"};
constexpr ItemKindInfo kDirectOutputs{"directOutputs", &DeviceIdentity::directOutputCount, "directOutputCount"};
constexpr ItemKindInfo kMuxOutputs{"muxOutputs", &DeviceIdentity::muxOutputCount, "muxOutputCount"};
constexpr ItemKindInfo kPorts{"ports", &DeviceIdentity::portCount, "portCount"};

// Visits inputs, direct outputs, mux outputs and ports in this order, for writing and reading
// alike; each entry lambda is generic so the same call serves ByteCollector, FieldWriter and
// FieldReader.
template <class Visit>
void ForEachKind(Visit visit) {
  visit(kInputs, [](auto& io, CDevice& d, size_t i) { InputEntry(io, d, i); });
  visit(kDirectOutputs, [](auto& io, CDevice& d, size_t i) { DirectOutputEntry(io, d, i); });
  visit(kMuxOutputs, [](auto& io, CDevice& d, size_t i) { MuxOutputEntry(io, d, i); });
  visit(kPorts, [](auto& io, CDevice& d, size_t i) { PortEntry(io, d, i); });
}

// The header is always written; an item appears only when its byte image differs from the item at
// the same index of the default device, and it carries its "index" because unchanged items leave
// gaps.
void WriteDevice(json::Writer& w, CDevice& d, CDevice& defaults) {
  FieldWriter io(w);
  w.BeginObject();
  DeviceHeader(io, d);
  ForEachKind([&](const ItemKindInfo& kind, auto entry) {
    w.Key(kind.name);
    w.BeginArray();
    for (size_t i = 0; i < d.identity.*kind.count; ++i) {
      ByteCollector item;
      ByteCollector unset;
      entry(item, d, i);
      entry(unset, defaults, i);
      if (item.bytes() == unset.bytes()) continue;
      w.BeginObject();
      w.Key("index");
      w.Scalar(std::to_string(i));
      entry(io, d, i);
      w.EndObject();
    }
    w.EndArray();
  });
  w.EndObject();
}

// Names events of obsolete records from the catalogue the reader passes.
class CatalogueKeyNames final : public KeyNameSource {
 public:
  // A linear search of the passed catalogue; id 0 and an id not in it give an empty name.
  std::string GetKeyName(uint32_t id, const EventEntry* catalogue, uint32_t count) override {
    if (id == 0) return {};
    for (uint32_t i = 0; i < count; ++i) {
      if (catalogue[i].id == id) return catalogue[i].name;
    }
    return {};
  }
};

class CountingBoxes final : public MessageBoxes {
 public:
  // No box is shown: each call is counted and answered with Ok, and FscToJson takes a nonzero
  // count after a record as the sign of the obsolete layout.
  int Show(const std::string&, const std::string&, uint32_t) override {
    ++shown;
    return kBoxResultOk;
  }
  int shown = 0;
};

// [SECTION] JSON -> device

[[noreturn]] void Fail(const json::Value& at, const std::string& where, const std::string& message) {
  throw ToolError("line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " + where + ": " +
                  message);
}

// Accepts "0x" or "0X", 1 to maxDigits hex digits and an optional " (name)" that is ignored:
// "0x1021F (NAME)" gives 0x1021F. Leading zeros count toward maxDigits, so "0x001" fails for a
// byte (2 digits). Every call here passes at most 16, so the parse fits 64 bits.
bool ParseHex(std::string_view text, uint64_t* value, size_t maxDigits) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  const char* begin = text.data() + 2;
  const char* end = text.data() + text.size();
  const char* digitsEnd = begin;
  while (digitsEnd < end && std::isxdigit(static_cast<unsigned char>(*digitsEnd))) ++digitsEnd;
  const size_t digits = static_cast<size_t>(digitsEnd - begin);
  if (digits == 0 || digits > maxDigits) return false;
  // After the digits: nothing, or a blank and a name in parentheses.
  const std::string_view rest(digitsEnd, static_cast<size_t>(end - digitsEnd));
  if (!rest.empty() && (rest.size() < 3 || rest.substr(0, 2) != " (" || rest.back() != ')')) return false;
  const auto result = std::from_chars(begin, digitsEnd, *value, 16);
  return result.ec == std::errc() && result.ptr == digitsEnd;
}

class FieldReader {
 public:
  // Each visitor call takes its member by name and marks it; a member absent from the object
  // leaves the field unchanged, and Finish rejects any member never taken, so misspelt names fail.
  FieldReader(const json::Value& object, std::string where) : object_(object), where_(std::move(where)) {
    if (object.kind != json::Value::Kind::kObject) Fail(object, where_, "expected an object");
    taken_.assign(object.members.size(), false);
  }

  void U8(const char* name, uint8_t& v, Shown = Shown::kDecimal) { Unsigned(name, v); }
  void U16(const char* name, uint16_t& v, Shown = Shown::kDecimal) { Unsigned(name, v); }
  void U32(const char* name, uint32_t& v, Shown = Shown::kDecimal) { Unsigned(name, v); }
  void I32(const char* name, int32_t& v) {
    const json::Value* f = Take(name);
    if (f == nullptr) return;
    uint64_t bits;
    // A hex string gives the 32-bit pattern directly: "0xFFFFFFFF" reads as -1.
    if (f->kind == json::Value::Kind::kString && ParseHex(f->text, &bits, 8)) {
      v = static_cast<int32_t>(static_cast<uint32_t>(bits));
      return;
    }
    int64_t number = 0;
    if (!Integer(*f, &number) || number < INT32_MIN || number > INT32_MAX) {
      Fail(*f, Where(name), "expected a whole number from -2147483648 to 2147483647");
    }
    v = static_cast<int32_t>(number);
  }
  void F64(const char* name, double& v) {
    const json::Value* f = Take(name);
    if (f == nullptr) return;
    uint64_t bits;
    // Only an 18-character string, "0x" and 16 digits as FormatDouble writes for NaN or infinity,
    // is taken as bits; any other value must be a JSON number.
    if (f->kind == json::Value::Kind::kString && f->text.size() == 18 && ParseHex(f->text, &bits, 16)) {
      std::memcpy(&v, &bits, sizeof v);
      return;
    }
    if (f->kind != json::Value::Kind::kNumber) Fail(*f, Where(name), "expected a number");
    const char* end = f->text.data() + f->text.size();
    const auto result = std::from_chars(f->text.data(), end, v);
    // Text that from_chars cannot use in full fails, including a value out of the range of a
    // double.
    if (result.ec != std::errc() || result.ptr != end) Fail(*f, Where(name), "the number does not fit a double");
  }
  void Text(const char* name, std::string& v) {
    if (const json::Value* f = Take(name)) v = TextOf(*f, name);
  }
  void FixedText(const char* name, char* field, size_t capacity) {
    const json::Value* f = Take(name);
    if (f == nullptr) return;
    const std::string text = TextOf(*f, name);
    // The limit is in code-page bytes after conversion, one per character, and a zero is refused
    // because it would cut the text short on the next read.
    if (text.size() > capacity - 1 || text.find('\0') != std::string::npos) {
      Fail(*f, Where(name), "expected at most " + std::to_string(capacity - 1) + " characters, none of them zero");
    }
    // Clearing the whole field first leaves no bytes of the old text after the terminator.
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), text.size());
  }
  void Chars(const char* name, char* chars, size_t count) {
    const json::Value* f = Take(name);
    if (f == nullptr) return;
    const std::string text = TextOf(*f, name);
    if (text.size() != count) Fail(*f, Where(name), "expected exactly " + std::to_string(count) + " characters");
    std::memcpy(chars, text.data(), count);
  }
  template <class T, size_t N>
  void List(const char* name, T (&items)[N]) {
    const json::Value* f = Take(name);
    if (f == nullptr) return;
    if (f->kind != json::Value::Kind::kArray) Fail(*f, Where(name), "expected an array");
    // Entries beyond the JSON array keep their current values; each entry gets its own reader,
    // with a path ending in name[i], and must have no unknown names.
    if (f->items.size() > N) Fail(*f, Where(name), "expected at most " + std::to_string(N) + " entries");
    for (size_t i = 0; i < f->items.size(); ++i) {
      FieldReader entry(f->items[i], Where(name) + "[" + std::to_string(i) + "]");
      Fields(entry, items[i]);
      entry.Finish();
    }
  }
  template <class R>
  void Record(const char* name, R& record) {
    // Reset first, so an absent key means "not set", the same as FieldWriter omitting an unset
    // record.
    record.Reset();
    const json::Value* f = Take(name);
    if (f == nullptr) return;
    FieldReader fields(*f, Where(name));
    Fields(fields, record);
    fields.Finish();
    // Such a record would be written as "not set" and come back as defaults.
    if (!record.IsSet())
      Fail(*f, Where(name), std::string("nothing that decides to store it is set: ") + Deciding(record));
  }

  const json::Value* Take(const char* name) {
    // Returns the first member with this name; a second member with the same name is never taken,
    // so Finish reports it as unknown.
    for (size_t i = 0; i < object_.members.size(); ++i) {
      if (object_.members[i].key == name) {
        taken_[i] = true;
        return &object_.members[i].value;
      }
    }
    return nullptr;
  }
  // Like Take, but a missing member is an error at the object's position.
  const json::Value& Require(const char* name) {
    const json::Value* f = Take(name);
    if (f == nullptr) Fail(object_, where_, std::string("\"") + name + "\" is missing");
    return *f;
  }

  // Every name of the object must have been read.
  void Finish() const {
    for (size_t i = 0; i < object_.members.size(); ++i) {
      if (!taken_[i]) Fail(object_.members[i].value, where_, "unknown name \"" + object_.members[i].key + "\"");
    }
  }

  std::string Where(const char* name) const { return where_ + "." + name; }
  const std::string& where() const { return where_; }

 private:
  static const char* Deciding(const ItemNotes&) { return "description or notes"; }
  static const char* Deciding(const InputConditions&) { return "executeTabs or notes"; }
  static const char* Deciding(const FsKeysSettings&) {
    return "an event id, a parameter, a file, notes, or a repeatRate other than 50";
  }
  static const char* Deciding(const SendKeysSettings&) {
    return "the key of the first press or release step, or notes";
  }
  static const char* Deciding(const OffsetSettings&) { return "an offset, an address or notes"; }
  static const char* Deciding(const OutputConditions&) {
    return "overrideSegments, executeTabs, invert, a level other than 10, or notes";
  }
  static const char* Deciding(const TokenOutputSettings&) { return "tokenId, compareValue or notes"; }
  static const char* Deciding(const OffsetOutputSettings&) { return "offset, address, compareValue or notes"; }
  static const char* Deciding(const DisplaySettings&) {
    return "a value with a tokenId or offset and some digits, or notes";
  }

  // Accepts only JSON numbers written as whole numbers: from_chars stops at "." or "e", so "1.0"
  // and "1e3" fail.
  static bool Integer(const json::Value& v, int64_t* number) {
    if (v.kind != json::Value::Kind::kNumber) return false;
    const char* end = v.text.data() + v.text.size();
    const auto result = std::from_chars(v.text.data(), end, *number);
    return result.ec == std::errc() && result.ptr == end;
  }

  template <class T>
  void Unsigned(const char* name, T& v) {
    const json::Value* f = Take(name);
    if (f == nullptr) return;
    // The cast undoes integer promotion: for uint8_t, ~T{0} is the int -1, and the cast makes it
    // 255.
    constexpr uint64_t kMax = static_cast<T>(~T{0});
    uint64_t value = 0;
    int64_t number = 0;
    bool ok;
    if (f->kind == json::Value::Kind::kString) {
      // Hex strings may use as many digits as the type has nibbles, e.g. 4 for uint16_t.
      ok = ParseHex(f->text, &value, 2 * sizeof(T));
    } else {
      // Negative numbers fail here, before the cast to unsigned could wrap them.
      ok = Integer(*f, &number) && number >= 0;
      value = static_cast<uint64_t>(number);
    }
    if (!ok || value > kMax) {
      Fail(*f, Where(name),
           "expected a whole number from 0 to " + std::to_string(kMax) + ", or \"0x\" and up to " +
               std::to_string(2 * sizeof(T)) + " hex digits");
    }
    v = static_cast<T>(value);
  }

  std::string TextOf(const json::Value& v, const char* name) const {
    if (v.kind != json::Value::Kind::kString) Fail(v, Where(name), "expected a string");
    // A character outside code page 1252 becomes an error at this member's position.
    try {
      return Utf8ToText(v.text);
    } catch (const ToolError& e) {
      Fail(v, Where(name), e.what());
    }
  }

  const json::Value& object_;
  std::string where_;
  std::vector<bool> taken_;
};

void ReadDevice(const json::Value& value, const std::string& where, CDevice& d) {
  // The header is read first because its item counts bound the indexes of the lists, and
  // CheckItemCounts checks those counts before any list uses them.
  FieldReader io(value, where);
  DeviceHeader(io, d);
  try {
    CheckItemCounts(d.identity);
  } catch (const ArchiveError& e) {
    Fail(value, where, e.message());
  }
  ForEachKind([&](const ItemKindInfo& kind, auto entry) {
    const json::Value* list = io.Take(kind.name);
    if (list == nullptr) return;
    const std::string listWhere = io.Where(kind.name);
    if (list->kind != json::Value::Kind::kArray) Fail(*list, listWhere, "expected an array");
    // Items not listed keep the defaults of the fresh device; an index at or past the count, or
    // seen twice, fails.
    const size_t count = d.identity.*kind.count;
    std::vector<bool> seen(count, false);
    for (const json::Value& itemValue : list->items) {
      // This reader only finds the index and is never finished; the reader below covers the same
      // object with a path naming the index and takes "index" again so Finish does not flag it.
      FieldReader item(itemValue, listWhere + "[]");
      uint32_t index = 0;
      const json::Value& indexValue = item.Require("index");
      item.U32("index", index);
      if (index >= count) {
        Fail(indexValue, listWhere,
             "index " + std::to_string(index) + " is beyond " + kind.countName + " " + std::to_string(count));
      }
      if (seen[index]) Fail(indexValue, listWhere, "index " + std::to_string(index) + " appears twice");
      seen[index] = true;
      FieldReader fields(itemValue, listWhere + "[index " + std::to_string(index) + "]");
      (void)fields.Take("index");
      entry(fields, d, index);
      fields.Finish();
    }
  });
  // Run last, after every list key has been taken, so only names no step read fail.
  io.Finish();
}

}  // namespace

// Each byte becomes one code point: 0x80 to 0x9F through kHighCharacters, every other byte its own
// value, so 0x41 stays "A".
std::string TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0) {
      json::AppendUtf8(out, kHighCharacters[byte - 0x80]);
    } else {
      json::AppendUtf8(out, byte);
    }
  }
  return out;
}

// The inverse of TextToUtf8: code points below 0x100, C1 ones included, become the byte of the
// same value; higher ones must be in kHighCharacters.
std::string Utf8ToText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    // The input is valid UTF-8 (the JSON reader checked it).
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length and the mask keeps its payload bits: 2 bytes keep 5 bits
    // (0x1F), 3 keep 4, 4 keep 3. For "€", E2 82 AC, the lead gives 2, then 0x82, then 0x20AC,
    // found at entry 0, so byte 0x80.
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    uint32_t cp = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    // Stops at the end of the text even if a sequence were cut short.
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    i += length;
    if (cp < 0x100) {
      out += static_cast<char>(cp);
      continue;
    }
    bool found = false;
    for (size_t k = 0; k < 32; ++k) {
      if (kHighCharacters[k] == cp) {
        out += static_cast<char>(0x80 + k);
        found = true;
        break;
      }
    }
    if (!found) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", cp);
      // E.g. U+4E2D has no byte, so the whole conversion fails.
      throw ToolError(std::string("the character ") + code + " has no code in code page 1252");
    }
  }
  return out;
}

// Reads device records until the file position reaches its length and writes each one against one
// shared default device; read errors come back with the device number and its byte offset.
std::string FscToJson(ArchiveFile& file, std::vector<std::string>* notes) {
  json::Writer w;
  w.BeginObject();
  w.Key("format");
  w.Scalar(json::Quote(kFormatName));
  w.Key("version");
  w.Scalar(std::to_string(kFormatVersion));
  w.Key("devices");
  w.BeginArray();

  const auto defaults = std::make_unique<CDevice>();
  CatalogueKeyNames names;
  CountingBoxes boxes;
  SerializeServices services;
  services.keyNames = &names;
  services.boxes = &boxes;
  for (size_t n = 0; file.Position() < file.Length(); ++n) {
    // Checked before reading, so the error comes only when a record starts after kMaxDevices have
    // been read.
    if (n == kMaxDevices) {
      throw ToolError("the file holds more than 128 device records; the module reads only the first 128");
    }
    const uint64_t at = file.Position();
    const std::string which = "device " + std::to_string(n) + " (at byte " + std::to_string(at) + ")";
    auto device = std::make_unique<CDevice>();
    try {
      ReadDeviceRecord(file, *device, services);
    } catch (const ArchiveError& e) {
      throw ToolError(which + ": " + e.message());
    } catch (const FileError& e) {
      throw ToolError(which + ": " + e.message());
    }
    // boxes.shown counts boxes for this record only, since it is cleared after each one; notes may
    // be null to drop these remarks.
    if (boxes.shown > 0 && notes != nullptr) {
      notes->push_back(which + " has the obsolete layout; from-json writes it in the current one");
    }
    boxes.shown = 0;
    WriteDevice(w, *device, *defaults);
  }
  w.EndArray();
  w.EndObject();
  return w.Finish();
}

// The top level must hold exactly format, version and devices; version is compared as text, so a
// version written with a fraction or an exponent fails even when equal in value.
void JsonToFsc(std::string_view text, ArchiveFile& out) {
  json::Value document;
  try {
    document = json::Parse(text);
  } catch (const json::JsonError& e) {
    throw ToolError(e.what());
  }
  FieldReader top(document, "the document");
  const json::Value& format = top.Require("format");
  if (format.kind != json::Value::Kind::kString || format.text != kFormatName) {
    Fail(format, "format", std::string("expected \"") + kFormatName + "\"");
  }
  const json::Value& version = top.Require("version");
  if (version.kind != json::Value::Kind::kNumber || version.text != std::to_string(kFormatVersion)) {
    Fail(version, "version", "expected " + std::to_string(kFormatVersion));
  }
  const json::Value& devices = top.Require("devices");
  if (devices.kind != json::Value::Kind::kArray) Fail(devices, "devices", "expected an array");
  if (devices.items.size() > kMaxDevices) {
    Fail(devices, "devices", "a file holds at most 128 devices (the module reads no more)");
  }
  // Checked before any record is written, so an unknown top-level name leaves out untouched.
  top.Finish();
  // Each device is read and checked in full before its record is written, but records of earlier
  // devices are already in out when a later one fails.
  for (size_t n = 0; n < devices.items.size(); ++n) {
    auto device = std::make_unique<CDevice>();
    ReadDevice(devices.items[n], "devices[" + std::to_string(n) + "]", *device);
    WriteDeviceRecord(out, *device);
  }
}

}  // namespace pvex::fscjson
