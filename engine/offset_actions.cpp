/*
 * Carries out an input line's Offsets press and release actions. Each side's settings are gathered
 * into one OffsetAction. Perform then reads the offset into the shared buffer of its size, Changed
 * computes the new value, and the result is written back through the offset map. A request that
 * throws is caught in Request and ends the action at that point.
 */
#include "engine/offset_actions.h"

#include <bit>
#include <cstring>

#include "simdata/offset_conversions.h"

namespace pvex {

// The value is copied into and out of the low bytes of a uint64_t, which gives its numeric value
// only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "a value's low bytes come first");

namespace {

enum OffsetActionKind : uint8_t { kBitMask = 0, kSetValue = 1, kIncrement = 2, kDecrement = 3 };
enum MaskOperator : uint8_t { kMaskAnd = 0, kMaskOr = 1 };

// One side (press or release) of an input line's OffsetSettings.
struct OffsetAction {
  uint32_t offset;
  uint8_t size;
  uint8_t action;
  uint8_t maskOp;
  uint32_t mask;
  double setValue;
  uint32_t increment;
  uint32_t decrement;
};

// One request to the map; false when it threw (the action then ends quietly).
bool Request(OffsetMap& map, uint32_t kind, uint32_t offset, uint32_t size, uint8_t* data) {
  OffsetRequest request = {kind, offset, size, data};
  try {
    map.ProcessOffsetRequest(&request);
    return true;
  } catch (...) {
    return false;
  }
}

// Bit mask, increment and decrement change only the low 32 bits and keep the upper 32, while set
// value replaces all 64. Only the low `size` bytes are written back, so for size 2, value 0xFFFF
// plus increment 1 gives 0x10000, written as 0x0000.
uint64_t Changed(const OffsetAction& action, uint64_t value) {
  const uint64_t upper = value & 0xFFFFFFFF00000000ull;
  const uint32_t low = static_cast<uint32_t>(value);
  switch (action.action) {
    case kBitMask:
      if (action.maskOp == kMaskAnd) return upper | (low & action.mask);
      if (action.maskOp == kMaskOr) return upper | (low | action.mask);
      return value;  // no such operator: unchanged
    case kSetValue:
      return static_cast<uint64_t>(TruncToInt64(action.setValue));
    case kIncrement:
      return upper | static_cast<uint32_t>(low + action.increment);
    case kDecrement:
      return upper | static_cast<uint32_t>(low - action.decrement);
    default:  // no such action: the value goes back unchanged
      return value;
  }
}

void Perform(OffsetMap& map, OffsetValueBuffers& buffers, const OffsetAction& action, uint32_t count) {
  // Returning here, before For, means For's null result for other sizes is never used.
  if (!OffsetActionActs(action.offset, action.size)) return;
  uint8_t* buffer = buffers.For(action.size);

  // Every read fills the same buffer, so only the last read's value is changed. A throwing read
  // returns before any write.
  for (uint32_t i = 0; i < count; ++i) {
    if (!Request(map, kReadOffset, action.offset, action.size, buffer)) return;
  }
  uint64_t value = 0;
  // value starts at 0, so the bytes above `size` are zero before the change.
  std::memcpy(&value, buffer, action.size);  // the low `size` bytes: the size mask
  value = Changed(action, value);
  std::memcpy(buffer, &value, action.size);
  for (uint32_t i = 0; i < count; ++i) {
    if (!Request(map, kWriteOffset, action.offset, action.size, buffer)) return;
  }
}

}  // namespace

uint8_t* OffsetValueBuffers::For(uint8_t size) {
  switch (size) {
    case 1:
      return size1;
    case 2:
      return size2;
    case 4:
      return size4;
    case 8:
      return size8;
    default:
      return nullptr;
  }
}

bool OffsetActionActs(uint32_t offset, uint8_t size) {
  return offset != 0 && (size == 1 || size == 2 || size == 4 || size == 8);
}

void OffsetPressAction(OffsetMap& map, OffsetValueBuffers& buffers, const OffsetSettings& settings, uint32_t count) {
  const OffsetAction press = {settings.pressOffset,    settings.pressSize,     settings.pressAction,
                              settings.pressMaskOp,    settings.pressMask,     settings.pressSetValue,
                              settings.pressIncrement, settings.pressDecrement};
  Perform(map, buffers, press, count);
}

void OffsetReleaseAction(OffsetMap& map, OffsetValueBuffers& buffers, const OffsetSettings& settings) {
  const OffsetAction release = {settings.releaseOffset,    settings.releaseSize,     settings.releaseAction,
                                settings.releaseMaskOp,    settings.releaseMask,     settings.releaseSetValue,
                                settings.releaseIncrement, settings.releaseDecrement};
  // A release always performs its read and write once, whatever the press's action count.
  Perform(map, buffers, release, /*count=*/1);
}

}  // namespace pvex
