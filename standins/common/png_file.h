#pragma once

// Writes a picture as a PNG file (8-bit RGB, uncompressed deflate blocks): enough for the
// screenshots of the tests, which anyone can open, without an image library.

#include <cstdint>
#include <string>
#include <vector>

namespace pvex::standins {

// `rgb` holds height rows of width pixels, top row first, 3 bytes (red, green, blue) a pixel.
bool WritePng(const std::string& file, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);

}  // namespace pvex::standins
