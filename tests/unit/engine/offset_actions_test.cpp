/*
 * Tests OffsetPressAction and OffsetReleaseAction against a fake offset map that records every
 * request it receives. Each action reads the value at its offset, changes it by mask, set,
 * increment or decrement at the configured size, and writes it back. The tests check the exact
 * sequence of read and write requests. They also cover how a count repeats requests, which
 * settings make no request at all, and how a throwing or skipped request ends or alters the
 * action. OffsetValueBuffers is passed into every call and keeps the last value held at each size
 * between calls.
 */
#include "engine/offset_actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace pvex {
namespace {

// An offset map that holds one 8-byte value per offset and records every request. It can skip
// requests (as the real map does for an unreadable place) or throw from them.
class FakeOffsetMap final : public OffsetMap {
 public:
  // One recorded request; comparing vectors of these checks both the order and the content of the
  // calls.
  struct Seen {
    uint32_t kind;
    uint32_t offset;
    uint32_t size;
    uint64_t value;  // the bytes written (writes) or 0
    bool operator==(const Seen&) const = default;
  };

  void ProcessOffsetRequest(OffsetRequest* request) override {
    uint64_t written = 0;
    // The written bytes are captured before the throw and skip checks, so a write that then throws
    // is still recorded with the value it carried.
    if (request->kind == kWriteOffset) std::memcpy(&written, request->data, request->size);
    // Recording happens before throwing or skipping, so failed and skipped requests still appear
    // in `seen`.
    seen.push_back({request->kind, request->offset, request->size, written});
    // Setting `throwOn` or `skip` to a request kind makes every request of that kind throw, or
    // return without touching the data.
    if (request->kind == throwOn) throw std::runtime_error("offset request failed");
    if (request->kind == skip) return;
    // `operator[]` creates a zero entry for an offset never written, so reading an unset offset
    // yields 0. The expectations assume the host stores the low bytes of the 8-byte value first.
    uint8_t* stored = reinterpret_cast<uint8_t*>(&values[request->offset]);
    if (request->kind == kReadOffset) std::memcpy(request->data, stored, request->size);
    // Only the low `size` bytes of the stored value are replaced; the upper bytes stay as they
    // were.
    if (request->kind == kWriteOffset) std::memcpy(stored, request->data, request->size);
  }

  std::map<uint32_t, uint64_t> values;
  std::vector<Seen> seen;
  uint32_t throwOn = 0;
  uint32_t skip = 0;
};

using Seen = FakeOffsetMap::Seen;
// The single offset that every press and release in these tests targets.
constexpr uint32_t kOffset = 0x66C0;

// Puts `operand` into the mask, increment and decrement fields together, so one argument serves
// whichever action is chosen. As the cases use them, action 0 masks (maskOp 1 ORs, 0 ANDs), 1
// sets, 2 increments and 3 decrements.
OffsetSettings Press(uint8_t size, uint8_t action, uint32_t operand = 0, double setValue = 0, uint8_t maskOp = 0) {
  OffsetSettings settings;
  settings.pressOffset = kOffset;
  settings.pressSize = size;
  settings.pressAction = action;
  settings.pressMaskOp = maskOp;
  settings.pressMask = operand;
  settings.pressIncrement = operand;
  settings.pressDecrement = operand;
  settings.pressSetValue = setValue;
  return settings;
}

// Every case makes exactly one read and one write at its size. "set 2.9" truncates to 2, and -1 is
// written as all ones at the size. An increment wraps at the size (0xFF + 1 at 1 byte gives 0). At
// 8 bytes the increment, decrement and mask work on the low 32 bits only: 0x7'FFFFFFFF + 1 gives
// 0x7'00000000. Unknown operators and actions write the value back unchanged.
TEST(OffsetActionsTest, ChangesTheValueAtItsSize) {
  struct Case {
    const char* name;
    OffsetSettings settings;
    uint64_t stored;
    uint64_t written;
  } const cases[] = {
      {"OR 0x04", Press(1, 0, 0x04, 0, /*maskOp=*/1), 0x01, 0x05},
      {"AND 0xFB", Press(1, 0, 0xFB, 0, /*maskOp=*/0), 0x05, 0x01},
      {"mask keeps the upper half", Press(8, 0, 0x0F, 0, 0), 0x12345678'9ABCDEF0, 0x12345678'00000000},
      {"unknown mask operator", Press(2, 0, 0x0F, 0, 7), 0x1234, 0x1234},
      {"set 2.9", Press(4, 1, 0, 2.9), 77, 2},
      {"set -1 on 2 bytes", Press(2, 1, 0, -1.0), 0, 0xFFFF},
      {"set -1 on 8 bytes", Press(8, 1, 0, -1.0), 0, 0xFFFFFFFF'FFFFFFFF},
      {"increment at 4 bytes", Press(4, 2, 1), 0xFFFFFFFF, 0},
      {"increment at 8 bytes", Press(8, 2, 1), 0x00000007'FFFFFFFF, 0x00000007'00000000},
      {"increment 255 at 1 byte", Press(1, 2, 1), 0xFF, 0},
      {"decrement 0 at 2 bytes", Press(2, 3, 1), 0, 0xFFFF},
      {"decrement at 8 bytes", Press(8, 3, 2), 0x00000001'00000001, 0x00000001'FFFFFFFF},
      {"unknown action", Press(2, 9, 5), 0x4242, 0x4242},
      {"only the size's bytes are read", Press(2, 2, 1), 0xAAAA'0010, 0x0011},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh map per case, so `seen` holds only this case's requests.
    FakeOffsetMap map;
    OffsetValueBuffers buffers;
    map.values[kOffset] = c.stored;
    OffsetPressAction(map, buffers, c.settings, /*count=*/1);
    const uint32_t size = c.settings.pressSize;
    // Reads are recorded with value 0, as the Seen convention gives.
    EXPECT_EQ(map.seen, (std::vector<Seen>{{kReadOffset, kOffset, size, 0}, {kWriteOffset, kOffset, size, c.written}}));
  }
}

// A switch that sets a bit when it turns on and clears it when it turns off.
TEST(OffsetActionsTest, ReleaseUsesTheReleaseFields) {
  FakeOffsetMap map;
  OffsetValueBuffers buffers;
  // The press ORs 0x01 with 0x04 to give 0x05; the release then ANDs 0x05 with 0xFB to give back
  // 0x01.
  OffsetSettings settings = Press(1, 0, 0x04, 0, /*maskOp=*/1);
  settings.releaseOffset = kOffset;
  settings.releaseSize = 1;
  settings.releaseAction = 0;
  settings.releaseMaskOp = 0;
  settings.releaseMask = 0xFB;
  // A decoy: the expected write of 0x01 shows that the increment field is ignored by the mask
  // action.
  settings.releaseIncrement = 99;
  map.values[kOffset] = 0x01;
  OffsetPressAction(map, buffers, settings, /*count=*/1);
  OffsetReleaseAction(map, buffers, settings);
  EXPECT_EQ(map.seen, (std::vector<Seen>{{kReadOffset, kOffset, 1, 0},
                                         {kWriteOffset, kOffset, 1, 0x05},
                                         {kReadOffset, kOffset, 1, 0},
                                         {kWriteOffset, kOffset, 1, 0x01}}));
}

// The count repeats the read and the write, not the change.
TEST(OffsetActionsTest, CountRepeatsReadsAndWrites) {
  FakeOffsetMap map;
  OffsetValueBuffers buffers;
  map.values[kOffset] = 5;
  // Both reads come before both writes, and each write carries 5 + 1 = 6 rather than 7, because
  // the change is applied once.
  OffsetPressAction(map, buffers, Press(4, 2, 1), /*count=*/2);
  EXPECT_EQ(map.seen, (std::vector<Seen>{{kReadOffset, kOffset, 4, 0},
                                         {kReadOffset, kOffset, 4, 0},
                                         {kWriteOffset, kOffset, 4, 6},
                                         {kWriteOffset, kOffset, 4, 6}}));
}

// An offset of 0 makes no request even with an address set, and sizes other than 1, 2, 4 and 8 (0,
// 3, 5 and 16 here) make none either.
TEST(OffsetActionsTest, NoOffsetOrOddSizeDoesNothing) {
  FakeOffsetMap map;
  OffsetValueBuffers buffers;
  OffsetSettings noOffset = Press(4, 2, 1);
  noOffset.pressOffset = 0;
  noOffset.pressAddress = 0x20CE3280;
  noOffset.releaseAddress = 0x20CE3280;
  OffsetPressAction(map, buffers, noOffset, 1);
  OffsetReleaseAction(map, buffers, noOffset);
  for (uint8_t size : {0, 3, 5, 16}) OffsetPressAction(map, buffers, Press(size, 2, 1), 1);
  EXPECT_TRUE(map.seen.empty());
}

TEST(OffsetActionsTest, FailedRequestsEndTheActionQuietly) {
  {
    SCOPED_TRACE("a read that throws: nothing is written");
    FakeOffsetMap map;
    OffsetValueBuffers buffers;
    map.throwOn = kReadOffset;
    // The read throws on the first of three repetitions, so only that read is recorded and the
    // exception does not leave OffsetPressAction.
    OffsetPressAction(map, buffers, Press(2, 2, 1), 3);
    EXPECT_EQ(map.seen.size(), 1u);
  }
  {
    SCOPED_TRACE("the first write that throws ends the action");
    FakeOffsetMap map;
    OffsetValueBuffers buffers;
    map.throwOn = kWriteOffset;
    OffsetPressAction(map, buffers, Press(2, 2, 1), 3);
    // Three reads, then the first of the three writes throws; four requests in all, and the other
    // writes are not attempted.
    EXPECT_EQ(map.seen.size(), 4u);
  }
  {
    SCOPED_TRACE("a skipped read goes on with the value last held at that size");
    FakeOffsetMap map;
    OffsetValueBuffers buffers;
    map.values[kOffset] = 0x10;
    OffsetPressAction(map, buffers, Press(1, 2, 1), 1);  // leaves 0x11 in the 1-byte buffer
    map.skip = kReadOffset;
    map.values[kOffset] = 0x70;
    // With the read skipped, the 1-byte buffer still holds 0x11 from the first call. The action
    // writes 0x12 and ignores the 0x70 now stored in the map.
    OffsetPressAction(map, buffers, Press(1, 2, 1), 1);
    EXPECT_EQ(map.seen.back(), (Seen{kWriteOffset, kOffset, 1, 0x12}));
  }
}

}  // namespace
}  // namespace pvex
