#pragma once

// Simulator values as the lamps and displays see them: a token variable or the bytes of an
// offset turned into a 64-bit float, and the guarded reads that fetch them.
//
// Threads: any; the reads call the host and the offset map from the calling thread.

#include <cstdint>

#include "simdata/module_interface.h"
#include "simdata/offset_request.h"
#include "simdata/simulator_host.h"

namespace pvex {

// The value of a filled record by its type: types 1, 5, 6, 13, 14, 17, 24, 34 and 36 hold a
// signed 32-bit integer in the first 4 bytes, type 15 an unsigned one, every other type a
// 64-bit float in all 8.
double VariableValue(const VariableRecord& record);

// Bytes of an offset by size: 1, 2, 4 and 8 are signed integers of that width (little-endian),
// any other size the 8 bytes as a 64-bit float.
double ValueFromBytes(const uint8_t (&bytes)[8], uint32_t size);

// Reads token variable `id` into *record (zeroed first, then filled by the host). False when the
// read faulted; the record is zeroed again then, so the caller goes on with zero.
[[nodiscard]] bool ReadVariableGuarded(SimulatorHost& host, uint32_t id, VariableRecord* record);

// One offset read of `size` bytes (at most 8; a larger size reads 8) into `bytes` (zeroed
// first). kind is kReadOffset or kReadAddress. False when it faulted; the bytes are zeroed
// again then.
[[nodiscard]] bool ReadOffsetGuarded(OffsetMap& map, OffsetRequestKind kind, uint32_t offsetOrAddress, uint32_t size,
                                     uint8_t (&bytes)[8]);

}  // namespace pvex
