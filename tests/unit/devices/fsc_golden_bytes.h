#pragma once

// Builds expected configuration file bytes by hand, field by field, independently of the
// archive writer under test.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace pvex::testing {

class Bytes {
 public:
  Bytes& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Bytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  Bytes& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
  Bytes& F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(static_cast<uint32_t>(bits)).U32(static_cast<uint32_t>(bits >> 32));
  }
  // The length prefix: u8 below 255, then u8 FF + u16 below 65534, then FF FFFF + u32.
  Bytes& Text(std::string_view text) {
    if (text.size() < 255) {
      U8(static_cast<uint8_t>(text.size()));
    } else if (text.size() < 65534) {
      U8(0xFF).U16(static_cast<uint16_t>(text.size()));
    } else {
      U8(0xFF).U16(0xFFFF).U32(static_cast<uint32_t>(text.size()));
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  Bytes& Raw(std::initializer_list<uint8_t> raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
  }
  Bytes& Append(const Bytes& other) {
    bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
    return *this;
  }
  Bytes& Zeros(size_t count) {
    bytes.insert(bytes.end(), count, 0);
    return *this;
  }

  std::vector<uint8_t> bytes;
};

// The header of an obsolete record (schema 256) with these counts and everything else empty;
// serial "N/A", infoLong1 3.
inline Bytes ObsoleteHeader(std::string_view name, uint16_t inputs, uint16_t secondRun) {
  return Bytes()
      .U32(256)
      .U32(1)
      .U8(0)
      .Text(name)
      .U32(0)
      .Text("")
      .U32(0)
      .U16(0)
      .Text("")
      .U32(0)
      .U16(inputs)
      .U16(0)
      .U16(secondRun)
      .Zeros(14)
      .Raw({'N', '/', 'A'})
      .U32(3)
      .U16(0)
      .U16(0);
}

}  // namespace pvex::testing
