/*
 * Builds an 8-bit RGB PNG in memory and writes it to a file. Each row gets a filter byte, the rows
 * go into an uncompressed zlib stream with an Adler-32 trailer, and that stream is wrapped in
 * IHDR, IDAT and IEND chunks, each closed by a CRC-32.
 */
#include "standins/common/png_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace pvex::standins {
namespace {

// Table-driven CRC-32 in the reflected form PNG uses; the table is built once, on the first call,
// and the caller must invert the returned register, as Chunk does.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length field counts only the data, while the CRC covers type and data, which is why start is
// taken after the length is written.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

bool WritePng(const std::string& file, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb) {
  const size_t stride = static_cast<size_t>(width) * 3;
  // Rejects empty pictures and buffers of the wrong size: a 2x2 picture needs exactly 12 bytes.
  if (width == 0 || height == 0 || rgb.size() != stride * height) return false;
  // Each row starts with filter type 0.
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * height);
  for (uint32_t row = 0; row < height; ++row) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(row * stride),
               rgb.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride));
  }
  // A zlib stream of stored blocks.
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size() || at == 0;) {
    // Stored blocks hold at most 65535 bytes: 70000 raw bytes become a block of 65535, then a
    // final block of 4465.
    const size_t size = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + size == raw.size();
    z.push_back(last ? 1 : 0);
    // LEN in little-endian order, then its ones' complement NLEN.
    z.push_back(static_cast<uint8_t>(size));
    z.push_back(static_cast<uint8_t>(size >> 8));
    z.push_back(static_cast<uint8_t>(~size));
    z.push_back(static_cast<uint8_t>(~size >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
    if (last) break;
  }
  // Adler-32 of the uncompressed bytes, appended big-endian after the last block.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, width);
  PutBig32(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
  // Fails if the file can't be opened, the write is short, or closing fails.
  return std::fclose(out) == 0 && written;
}

}  // namespace pvex::standins
