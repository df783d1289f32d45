#pragma once

// The Offsets actions of an input line: when the line turns on (press) or off (release), read
// an offset, change its value (bit mask AND / OR, set value, increment, decrement) and write it
// back through the offset map.
//
// Threads: the input worker's alone; it owns the OffsetValueBuffers it passes in.

#include <cstdint>

#include "devices/settings_records.h"
#include "simdata/offset_request.h"

namespace pvex {

// One value buffer per size (1, 2, 4 and 8 bytes), shared by all offset actions. Each holds the
// last value read or written at its size; a read the offset map skips leaves it as it was, and
// the action goes on with that value.
struct OffsetValueBuffers {
  alignas(8) uint8_t size1[1] = {};
  alignas(8) uint8_t size2[2] = {};
  alignas(8) uint8_t size4[4] = {};
  alignas(8) uint8_t size8[8] = {};

  // The buffer of a size, or null for a size other than 1, 2, 4 or 8.
  uint8_t* For(uint8_t size);
};

// Whether an action on this offset and size reads and writes anything: a non-zero offset of
// 1, 2, 4 or 8 bytes (the sizes the value buffers have).
bool OffsetActionActs(uint32_t offset, uint8_t size);

// Press: `count` reads of pressOffset, one change, then `count` writes of the result (the
// action count repeats the read and the write, not the change). pressOffset 0, or a size other
// than 1, 2, 4 or 8, does nothing. A read that throws ends the action with nothing written; the
// first write that throws ends it.
void OffsetPressAction(OffsetMap& map, OffsetValueBuffers& buffers, const OffsetSettings& settings, uint32_t count);

// Release: the same with the release fields, one read and one write.
void OffsetReleaseAction(OffsetMap& map, OffsetValueBuffers& buffers, const OffsetSettings& settings);

}  // namespace pvex
