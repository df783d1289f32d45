// Walks every row of the offset translation against expectations written out independently:
// where each simulator location lies, which offsets latch, what each computed offset reads and
// gives (both columns of the engine rows, for every engine), and that the offsets just outside
// each row are unmapped. Ids and places are written as numbers, not taken from the map's tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "simdata/offset_map.h"
#include "tests/support/recording_host.h"

namespace pvex {
namespace {

using testing::RecordingHost;

// Each kind is checked differently in EveryLocationRowMapsWhereExpected: by reading and writing
// the image byte, by a write that must leave the images alone, by a two-byte read compared with
// the image, or by an area that starts at zero and keeps its own writes.
enum class Where {
  kGlobal,          // read and written at GLOBAL base + place
  kGlobalReadOnly,  // read at GLOBAL base + place; a write lands in the 16-bit scratch value
  kGlobalWord,      // the 16-bit value at GLOBAL base + place, copied; writes land in the copy
  kFlight,          // FLIGHT base + place
  kModuleArea,      // a module-owned area: kept apart from the simulator's memory
};

// A run of offsets from first to last inclusive that maps onto consecutive places. The place of
// any offset in the run is placeOfFirst + (offset - first).
struct LocationCase {
  // first and last may be equal, for a single-offset row.
  uint32_t first;
  uint32_t last;
  Where where;
  uint32_t placeOfFirst;  // distance from the base of the first offset's place
};

// One line per offset row, placed as "GLOBAL base + 0x....".
// clang-format off
constexpr LocationCase kLocationCases[] = {
    {0x0020, 0x0239, Where::kGlobal, 0x3020},
    {0x023A, 0x023A, Where::kGlobal, 0x323A},
    {0x023B, 0x023B, Where::kGlobal, 0x323C},
    {0x023C, 0x023C, Where::kGlobal, 0x3240},
    {0x023E, 0x0240, Where::kGlobal, 0x3244},
    {0x0241, 0x0248, Where::kGlobal, 0x3247},
    {0x0262, 0x0262, Where::kGlobal, 0x326C},
    {0x0264, 0x0264, Where::kGlobal, 0x326C},
    {0x0274, 0x0274, Where::kGlobal, 0x3278},
    {0x0278, 0x0278, Where::kGlobal, 0x3278},
    {0x0280, 0x02C4, Where::kGlobal, 0x3280},
    {0x0310, 0x0310, Where::kGlobal, 0x3310},
    {0x0330, 0x0365, Where::kGlobal, 0x3318},
    {0x037C, 0x037C, Where::kGlobal, 0x3364},
    {0x04B4, 0x04DA, Where::kGlobal, 0x34B4},
    {0x04E0, 0x0538, Where::kModuleArea, 0},
    {0x0560, 0x0580, Where::kGlobal, 0x3560},
    {0x05DC, 0x05EE, Where::kGlobal, 0x35D4},
    {0x05F4, 0x0609, Where::kGlobal, 0x35F0},
    {0x085C, 0x086F, Where::kGlobal, 0x385C},
    {0x0871, 0x0871, Where::kGlobal, 0x3871},
    {0x0874, 0x0884, Where::kGlobal, 0x3874},
    {0x0888, 0x0888, Where::kGlobal, 0x3884},
    {0x0B20, 0x0B24, Where::kGlobal, 0x3B20},
    {0x0B60, 0x0B60, Where::kGlobal, 0x3B60},
    {0x0B64, 0x0B73, Where::kGlobal, 0x3B64},
    {0x0BB2, 0x0BB4, Where::kGlobalReadOnly, 0x3BB2},
    {0x0BB6, 0x0BB6, Where::kGlobalReadOnly, 0x3BB6},
    {0x0BB8, 0x0BB8, Where::kGlobalReadOnly, 0x3BB6},
    {0x0BBA, 0x0BBC, Where::kGlobalReadOnly, 0x3BBA},
    {0x0BC0, 0x0BC0, Where::kGlobalWord, 0x3BC0},
    {0x0BC2, 0x0C01, Where::kGlobal, 0x3BC2},
    {0x0C18, 0x0C1A, Where::kGlobal, 0x3C10},
    {0x0C20, 0x0C6C, Where::kGlobal, 0x3C20},
    {0x0C92, 0x0C92, Where::kGlobal, 0x3C8A},
    {0x0D0C, 0x0D9C, Where::kGlobal, 0x3D0C},
    {0x0E8A, 0x0E8A, Where::kGlobal, 0x3E78},
    {0x0E8C, 0x0E92, Where::kGlobal, 0x3E8C},
    {0x0E9A, 0x0F08, Where::kGlobal, 0x3E9A},
    {0x0F1C, 0x0F46, Where::kGlobal, 0x3F1C},
    {0x0F4A, 0x0F8A, Where::kGlobal, 0x3F4A},
    {0x0F8C, 0x0F8C, Where::kGlobal, 0x3E7A},
    {0x115E, 0x115E, Where::kGlobal, 0x415E},
    {0x11C6, 0x11C6, Where::kGlobal, 0x41C6},
    {0x1274, 0x1274, Where::kGlobal, 0x4274},
    {0x3061, 0x3067, Where::kGlobal, 0x6061},
    {0x3069, 0x306F, Where::kGlobal, 0x6069},
    {0x3071, 0x30C7, Where::kGlobal, 0x6071},
    {0x30C9, 0x30D0, Where::kGlobal, 0x60C9},
    {0x3127, 0x3160, Where::kGlobal, 0x6127},
    {0x3178, 0x31D0, Where::kGlobal, 0x6178},
    {0x31E8, 0x32FF, Where::kGlobal, 0x61E8},
    {0x3F04, 0x3F04, Where::kFlight, 0x1A0AC},
    {0x10000, 0x1FFFF, Where::kModuleArea, 0},
    {0x20000, 0x2FFFF, Where::kModuleArea, 0},
};

// Offsets whose one-byte write also sets the 16-bit scratch value to the written byte. Every one
// lies inside a kGlobal row. Writes to every other kGlobal or kFlight offset must leave the
// scratch value untouched.
constexpr uint32_t kLatchOffsets[] = {0x023A, 0x023B, 0x023C, 0x023E, 0x0240, 0x0262, 0x0280, 0x0281,
                                      0x028C, 0x034C, 0x034E, 0x0350, 0x0352, 0x0354, 0x0BC4, 0x0BC6,
                                      0x0BD0, 0x0BDC, 0x0BE8, 0x0C1A, 0x0C4E, 0x31F4};

// A computed offset: set `token` to `input` (every other variable reads 0), read 8 bytes.
struct ComputedCase {
  // The same offset may appear in several rows, each with a different token or input. For example,
  // 0x3122 is checked once per flag token and once with input 2.0, which must give 0.
  uint32_t offset;
  uint32_t token;  // 0: reads no variable
  // Compared by equality with kRawInput: such a row sets the variable's raw bits to kBits instead
  // of a double value.
  double input;
  uint64_t expected;  // the 8 bytes read; above the offset's width they are zero
};

constexpr uint64_t kBits = 0x1122334455667788;  // a value field used as raw bytes
constexpr double kRawInput = -1.0e300;           // as input: the value field holds kBits
// The float's 4-byte pattern, zero-extended to 64 bits. This is what an 8-byte read gives at an
// offset 4 bytes wide.
uint64_t FloatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
// Truncates a signed expectation to the offset's width, so the expected 8 bytes have zeros above
// it. For example, U16(-700) is 0xFD44 and U32(-123) is 0xFFFFFF85.
constexpr uint64_t U32(int64_t value) { return static_cast<uint32_t>(value); }
constexpr uint64_t U16(int64_t value) { return static_cast<uint16_t>(value); }
constexpr uint64_t U8(int64_t value) { return static_cast<uint8_t>(value); }

// These rows are read with the engine selector byte at zero, so the engine offsets here give their
// first column.
const ComputedCase kComputedCases[] = {
    {0x0000, 0, 0, 1},
    {0x02C8, 65, -123.9, U32(-123)},
    {0x02CC, 83, kRawInput, kBits},
    {0x0366, 60, 1.0, 1},
    {0x036C, 67, 2.0, 2},
    {0x036D, 68, 3.0, 3},
    {0x036E, 69, -3.5, U8(-3)},
    {0x05D8, 15, 1.0, 1},
    {0x0764, 87, 4.0, 4},
    {0x0778, 88, 5.0, 5},
    {0x077C, 89, 6.0, 6},
    {0x0780, 90, 7.0, 7},
    {0x0784, 91, 8.0, 8},
    {0x078C, 92, 9.0, 9},
    {0x0790, 93, 10.0, 10},
    {0x0794, 94, 11.0, 11},
    {0x079C, 96, 12.0, 12},
    {0x07A0, 97, 13.0, 13},
    {0x07A4, 98, 14.0, 14},
    {0x07BC, 103, 1.0, 1},
    {0x07C0, 104, 2.0, 2},
    {0x07C4, 105, 3.0, 3},
    {0x07C8, 106, 4.0, 4},
    {0x07CC, 107, 90.0, 16384},
    {0x07D0, 108, 5.0, 5},
    {0x07D4, 109, 1000.0, 19975372},
    {0x07D8, 110, 6.0, 6},
    {0x07DC, 115, 7.0, 7},
    {0x07E2, 116, 250.7, 250},
    {0x07E4, 117, 8.0, 8},
    {0x07E8, 118, 0.8, 52429},
    {0x07EC, 119, 9.0, 9},
    {0x07F2, 120, -700.0, U16(-700)},
    {0x07F4, 125, 10.0, 10},
    {0x07FC, 111, 11.0, 11},
    {0x0800, 112, 12.0, 12},
    {0x0804, 113, 13.0, 13},
    {0x0808, 114, 14.0, 14},
    {0x080C, 124, 15.0, 15},
    {0x0810, 123, 16.0, 16},
    {0x0842, 65, -1000.0, 234},
    {0x0870, 40, -17.0, U16(-17)},
    {0x0872, 41, 18.0, 18},
    {0x0B0C, 66, 0.9, 0},
    {0x0B0C, 66, 19.0, 19},
    {0x0B18, 353, kRawInput, kBits},
    {0x0B4C, 2, 1000.0, 4},
    {0x0B74, 289, 20.0, 20},
    {0x0B78, 290, 21.0, 21},
    {0x0B7C, 291, 22.0, 22},
    {0x0B80, 292, 23.0, 23},
    {0x0B84, 293, 24.0, 24},
    {0x0B88, 294, 25.0, 25},
    {0x0B8C, 295, 26.0, 26},
    {0x0B90, 296, 27.0, 27},
    {0x0B94, 297, 28.0, 28},
    {0x0B98, 298, 29.0, 29},
    {0x0B9C, 299, 30.0, 30},
    {0x0BA0, 300, 31.0, 31},
    {0x0BA4, 301, 32.0, 32},
    {0x0BA8, 302, 33.0, 33},
    {0x0BAC, 354, 3.0, 1},
    {0x0BAC, 354, 2.0, 0},
    {0x0BAE, 354, 2.0, 1},
    {0x0BB0, 354, 1.0, 1},
    {0x0BB0, 354, 3.0, 0},
    {0x0F48, 75, 1013.25, 16212},
    {0x11BA, 351, 2.0, 2},
    {0x11BE, 349, -4.0, U16(-4)},
    {0x11D0, 350, 15.5, 0x8000},
    {0x1244, 383, 34.0, 34},
    {0x1248, 384, 35.0, 35},
    {0x124C, 0, 0, 0},
    {0x1250, 0, 0, 0},
    {0x1254, 0, 0, 0},
    {0x1258, 0, 0, 0},
    {0x125C, 0, 0, 0},
    {0x1260, 0, 0, 0},
    {0x132C, 848, 1.0, 1},
    {0x2EE0, 792, 1.0, 1},
    {0x2EE8, 793, kRawInput, kBits},
    {0x2EF0, 794, kRawInput, kBits},
    {0x2F70, 78, kRawInput, kBits},
    {0x2F78, 80, kRawInput, kBits},
    {0x2F80, 743, kRawInput, 0x88},
    {0x3060, 552, 1.5, FloatBits(1.5f)},
    {0x3068, 553, -2.25, FloatBits(-2.25f)},
    {0x3070, 551, 100.0, FloatBits(100.0f)},
    {0x30D8, 348, 5e9, 5000000000},
    {0x3100, 361, 1.0, 1},
    {0x3101, 363, 2.0, 2},
    {0x3102, 364, 3.0, 3},
    {0x3103, 740, 4.0, 4},
    {0x3104, 367, 5.0, 5},
    {0x3105, 26, 6.0, 6},
    {0x3106, 29, 7.0, 7},
    {0x3107, 21, 8.0, 8},
    {0x3118, 870, kRawInput, 0x7788},
    {0x311A, 617, kRawInput, 0x7788},
    {0x311C, 871, kRawInput, 0x7788},
    {0x311E, 872, kRawInput, 0x7788},
    {0x3120, 873, kRawInput, 0x7788},
    {0x3122, 874, 1.0, 0x80},
    {0x3122, 875, 1.0, 0x40},
    {0x3122, 876, 1.0, 0x20},
    {0x3122, 877, 1.0, 0x10},
    {0x3122, 878, 1.0, 0x08},
    {0x3122, 881, 1.0, 0x04},
    {0x3122, 879, 1.0, 0x02},
    {0x3122, 880, 1.0, 0x01},
    {0x3122, 880, 2.0, 0},
    {0x3123, 0, 0, 0},
    {0x3125, 891, 1.0, 0x01},
    {0x3125, 892, 1.0, 0x02},
    {0x3125, 893, 1.0, 0x04},
    {0x3125, 894, 1.0, 0x08},
    // The identity texts, the fuel sum and the identity flags: which variables they read (a
    // zero text address reads as an empty text; the sum and the flags are checked in
    // offset_map_test.cpp).
    {0x3000, 47, 0, 0},
    {0x3006, 47, 0, 0},
    {0x301F, 56, 0, 0},
    {0x3025, 56, 0, 0},
    {0x303E, 19, 0, 0},
    {0x3044, 19, 0, 0},
    {0x30C8, 305, 7.9, 7},
    {0x30C8, 304, 8.9, 8},
    {0x30C8, 303, 9.9, 9},
    {0x3300, 47, 0, 0},
    {0x3300, 56, 0, 0},
    {0x3300, 19, 0, 0},
    {0x3300, 46, 0, 0},
    {0x3300, 55, 0, 0},
    {0x3364, 790, -2.5, 0xFFFFFFFFFFFFFFFE},
    {0x3365, 790, 7.9, 7},
    // Engine 1, engine selector byte zero.
    {0x088C, 128, 16383.0, 16383},
    {0x088E, 129, 2.0, 2},
    {0x0890, 130, 3.0, 3},
    {0x0892, 132, 4.0, 4},
    {0x0894, 131, 5.0, 5},
    {0x0896, 136, 6.0, 6},
    {0x0898, 135, 7.0, 7},
    {0x08A0, 139, 10.5, 651},
    {0x08B2, 141, 8.0, 8},
    {0x08B8, 147, 9.0, 9},
    {0x08BA, 148, 10.0, 10},
    {0x08BC, 142, 1.5, 15360},
    {0x08BE, 144, 11.0, 11},
    {0x08C0, 152, 12.0, 12},
    {0x08C8, 154, 13.0, 13},
    {0x08D0, 149, 14.0, 14},
    {0x08D4, 153, 0.5, 1638},
    {0x08D8, 732, 4000.0, 100},
    {0x08DC, 151, 15.0, 15},
    {0x08E8, 146, kRawInput, kBits},
    {0x08F0, 414, 600.0, 986043},
    {0x08F4, 156, 16.0, 16},
    {0x08F8, 899, 17.0, 17},
    {0x0900, 159, 18.0, 18},
    {0x0904, 160, 19.0, 19},
    {0x0908, 161, 20.0, 20},
    {0x0918, 138, kRawInput, kBits},
    // Engines 2 to 4: offset + 0x98 x (n - 1), ids by their family's stride.
    {0x0924, 163, 21.0, 21},
    {0x09BC, 198, 22.0, 22},
    {0x0A54, 233, 23.0, 23},
    {0x0A5E, 241, 24.0, 24},
    {0x09EE, 214, 25.0, 25},
    {0x0AA0, 738, 4000.0, 100},
    {0x0AB8, 531, 600.0, 986043},
    {0x0AC0, 902, 26.0, 26},
};

// The second column of the engine rows, read when the engine selector byte is non-zero, for
// every engine; the rows without one keep their only column.
const ComputedCase kSelectedCases[] = {
    {0x0896, 625, 55.5, 9093},
    {0x092E, 644, 50.0, 8192},
    {0x09C6, 663, 25.0, 4096},
    {0x0A5E, 682, 100.0, 16384},
    {0x0898, 624, 100.0, 16384},
    {0x0930, 643, 50.0, 8192},
    {0x09C8, 662, 25.0, 4096},
    {0x0A60, 681, 55.5, 9093},
    {0x08BE, 567, 2100.0, 16384},
    {0x0956, 577, 2000.0, 15964},
    {0x09EE, 587, 1000.0, 5380},
    {0x0A86, 597, 2100.0, 16384},
    {0x08E8, 415, kRawInput, kBits},
    {0x0980, 454, kRawInput, kBits},
    {0x0A18, 493, kRawInput, kBits},
    {0x0AB0, 532, kRawInput, kBits},
    {0x088C, 128, 16383.0, 16383},
    {0x0A54, 233, 23.0, 23},
    {0x0AB8, 531, 600.0, 986043},
};
// clang-format on

class OffsetTablesTest : public ::testing::Test {
 protected:
  // Packs kind, offset, size and the caller's buffer into one request. The map reads into the
  // buffer or writes from it, depending on kind.
  void Request(uint32_t kind, uint32_t offset, uint32_t size, void* data) {
    OffsetRequest request = {kind, offset, size, data};
    map.ProcessOffsetRequest(&request);
  }
  // The 0x5C fill is not the zero that a module area must read. A request that leaves the buffer
  // alone therefore fails that check.
  uint8_t ReadByte(uint32_t offset) {
    uint8_t value = 0x5C;
    Request(kReadOffset, offset, 1, &value);
    return value;
  }
  // The 0xEE fill forces an unmapped offset to actively write eight zero bytes. It also forces a
  // computed offset to write its zero upper bytes.
  uint64_t Read8(uint32_t offset) {
    uint64_t value = 0xEEEEEEEEEEEEEEEE;
    Request(kReadOffset, offset, 8, &value);
    return value;
  }
  // Writes one byte through the map, the same path the location test uses to check where each
  // offset lands.
  void WriteByte(uint32_t offset, uint8_t value) { Request(kWriteOffset, offset, 1, &value); }

  // Sets only the case's variable, reads 8 bytes and checks them and that the variable was read.
  void ExpectComputed(const ComputedCase& row) {
    SCOPED_TRACE(::testing::Message() << "offset 0x" << std::hex << row.offset << " token " << std::dec << row.token);
    // Clears the variables so every variable except the case's reads 0. Clears the records so
    // reads() holds only this one read.
    host.ClearVariables();
    host.ClearRecords();
    if (row.token != 0) {
      if (row.input == kRawInput) {
        host.SetVariableBits(row.token, kBits);
      } else {
        host.SetVariable(row.token, row.input);
      }
    }
    // The map gets the value from the host's variable and widens or reinterprets it into the
    // 8-byte buffer.
    EXPECT_EQ(Read8(row.offset), row.expected);
    const std::vector<uint32_t> reads = host.reads();
    // A token of 0 means the offset must be answered without asking the host for any variable.
    if (row.token != 0) {
      EXPECT_NE(std::find(reads.begin(), reads.end(), row.token), reads.end());
    } else {
      EXPECT_TRUE(reads.empty());
    }
  }

  // host is declared before map, so it is constructed first. map is built from it and relies on it
  // for the whole test.
  RecordingHost host;
  HostOffsetMap map{host};
};

// A byte pattern in which neighbouring places differ.
uint8_t Pattern(size_t place) { return static_cast<uint8_t>(place * 37 + (place >> 8) + 1); }

// For each location row, checks the first, middle and last offsets. It checks that reads and
// writes reach exactly the expected byte of the expected image and that no other byte changes. It
// also checks that only latch offsets (and read-only and word rows) change the 16-bit scratch
// value.
TEST_F(OffsetTablesTest, EveryLocationRowMapsWhereExpected) {
  uint8_t* global = host.globalImage();
  uint8_t* flight = host.flightImage();
  // Fills both images with Pattern, so a read from a wrong neighbouring place gives a different
  // byte.
  for (size_t i = 0; i < RecordingHost::kGlobalImageSize; ++i) global[i] = Pattern(i);
  for (size_t i = 0; i < RecordingHost::kFlightImageSize; ++i) flight[i] = Pattern(i);
  // Snapshots taken after the fill. imagesUnchanged compares against them after each write and
  // restore.
  const std::vector<uint8_t> globalBefore(global, global + RecordingHost::kGlobalImageSize);
  const std::vector<uint8_t> flightBefore(flight, flight + RecordingHost::kFlightImageSize);
  const auto imagesUnchanged = [&] {
    return std::equal(globalBefore.begin(), globalBefore.end(), global) &&
           std::equal(flightBefore.begin(), flightBefore.end(), flight);
  };
  // Used to decide, per offset, whether a write must leave the scratch value equal to the written
  // byte.
  const std::set<uint32_t> latches(std::begin(kLatchOffsets), std::end(kLatchOffsets));
  // A value no single-byte write can produce, so a scratch value still equal to it shows that no
  // latch happened.
  constexpr uint16_t kWordMark = 0xBEEF;

  for (const LocationCase& row : kLocationCases) {
    // For row 0x0241..0x0248 this checks 0x0241, 0x0244 (0x0241 + 7/2) and 0x0248. A single-offset
    // row checks the same offset three times.
    for (uint32_t offset : {row.first, row.first + (row.last - row.first) / 2, row.last}) {
      SCOPED_TRACE(::testing::Message() << "offset 0x" << std::hex << offset);
      // For 0x0244 in the row starting at 0x0241 with place 0x3247, the place is 0x3247 + 3 =
      // 0x324A.
      const uint32_t place = row.placeOfFirst + (offset - row.first);
      // kGlobalReadOnly, kGlobalWord and kModuleArea rows also pick the global image here. The
      // module-area checks only use it through imagesUnchanged.
      uint8_t* image = row.where == Where::kFlight ? flight : global;

      // A marker in the 16-bit scratch value shows whether a write latched.
      Request(kWriteOffset, 0x023A, 2, const_cast<uint16_t*>(&kWordMark));
      // Offset 0x023A is itself a kGlobal row at place 0x323A, so the two-byte write above also
      // changed global bytes 0x323A and 0x323B. Restoring them keeps imagesUnchanged true for the
      // checks below.
      global[0x323A] = globalBefore[0x323A];
      global[0x323B] = globalBefore[0x323B];
      // Every later scratch comparison depends on the marker. If the marker did not latch, the
      // rest of this offset's checks would mean nothing, so the test stops here.
      ASSERT_EQ(map.WordResultForTesting(), kWordMark);

      // The complement of the byte already at the place differs from it in every bit, so a write
      // that misses the place cannot go unnoticed.
      const uint8_t mark = static_cast<uint8_t>(~Pattern(place));
      switch (row.where) {
        case Where::kGlobal:
        case Where::kFlight: {
          EXPECT_EQ(ReadByte(offset), image[place]);
          WriteByte(offset, mark);
          // The byte must land at exactly this place. It is restored before imagesUnchanged checks
          // that no other place moved.
          EXPECT_EQ(image[place], mark);
          image[place] = Pattern(place);
          EXPECT_TRUE(imagesUnchanged()) << "the write touched another place";
          // A latch leaves the scratch value equal to the written byte, with its high byte zero.
          // Any other offset leaves kWordMark.
          EXPECT_EQ(map.WordResultForTesting(), latches.count(offset) != 0 ? mark : kWordMark);
          break;
        }
        // The read comes from the image, but the write must not reach it. Instead, the write
        // leaves the scratch value equal to the written byte.
        case Where::kGlobalReadOnly:
          EXPECT_EQ(ReadByte(offset), global[place]);
          WriteByte(offset, mark);
          EXPECT_TRUE(imagesUnchanged());
          EXPECT_EQ(map.WordResultForTesting(), mark);
          break;
        // The two-byte read must equal the global value at the place. A one-byte write replaces
        // only the low byte of the copy.
        case Where::kGlobalWord: {
          uint16_t word = 0;
          Request(kReadOffset, offset, 2, &word);
          EXPECT_EQ(word, host.GetGlobal<uint16_t>(place));
          WriteByte(offset, mark);
          EXPECT_TRUE(imagesUnchanged());
          // For example, a global value of 0x1234 and a mark of 0x56 give a scratch value of
          // 0x1256, while the image keeps 0x1234.
          EXPECT_EQ(map.WordResultForTesting(), (host.GetGlobal<uint16_t>(place) & 0xFF00) | mark);
          break;
        }
        // Module areas live outside both images. A written byte reads back from the area itself,
        // changes neither image and latches nothing.
        case Where::kModuleArea:
          EXPECT_EQ(ReadByte(offset), 0) << "module areas start at zero";
          WriteByte(offset, mark);
          EXPECT_EQ(ReadByte(offset), mark);
          EXPECT_TRUE(imagesUnchanged());
          EXPECT_EQ(map.WordResultForTesting(), kWordMark);
          break;
      }
      // Clears the host's records, so each offset starts from an empty record.
      host.ClearRecords();
    }
  }
}

TEST_F(OffsetTablesTest, EveryComputedRowReadsItsVariable) {
  // The engine selector byte lives at global place 0x3605. A value of zero makes the engine rows
  // read their first column.
  host.PutGlobal<uint8_t>(0x3605, 0);  // engine selector byte: first column
  for (const ComputedCase& row : kComputedCases) ExpectComputed(row);
  // Any non-zero selector picks the second column. kSelectedCases also includes rows with only one
  // column, which must give the same result as with the selector at zero.
  host.PutGlobal<uint8_t>(0x3605, 0x20);  // second column
  for (const ComputedCase& row : kSelectedCases) ExpectComputed(row);
}

// The offsets just outside each row, when no other row holds them, are unmapped: eight zero
// bytes, and a write there changes nothing and sends nothing.
TEST_F(OffsetTablesTest, NeighboursOfRowsAreUnmapped) {
  // Collects every offset any row maps: each offset of each location row, each computed offset,
  // the identity-text offsets and the engine rows for all four engines.
  std::set<uint32_t> mapped;
  for (const LocationCase& row : kLocationCases) {
    for (uint32_t offset = row.first; offset <= row.last; ++offset) mapped.insert(offset);
  }
  for (const ComputedCase& row : kComputedCases) mapped.insert(row.offset);
  const uint32_t textOffsets[] = {0x3000, 0x3006, 0x301F, 0x3025, 0x303E, 0x3044, 0x30C8, 0x3300};
  mapped.insert(std::begin(textOffsets), std::end(textOffsets));
  const uint32_t engine1[] = {0x088C, 0x088E, 0x0890, 0x0892, 0x0894, 0x0896, 0x0898, 0x08A0, 0x08B2,
                              0x08B8, 0x08BA, 0x08BC, 0x08BE, 0x08C0, 0x08C8, 0x08D0, 0x08D4, 0x08D8,
                              0x08DC, 0x08E8, 0x08F0, 0x08F4, 0x08F8, 0x0900, 0x0904, 0x0908, 0x0918};
  for (uint32_t engine = 0; engine < 4; ++engine) {
    // Engines 2 to 4 repeat engine 1's offsets at a stride of 0x98. For example, 0x08A0 becomes
    // 0x0938, 0x09D0 and 0x0A68.
    for (uint32_t offset : engine1) mapped.insert(offset + 0x98 * engine);
  }

  // Adds hand-picked offsets to the neighbours taken from each mapped offset, plus the top of the
  // 32-bit range.
  std::set<uint32_t> neighbours = {0x0001, 0x001F, 0x0249, 0x0255, 0x0261, 0x0BB5, 0x08A2, 0x0B5F, 0x30000, 0xFFFFFFFF};
  for (uint32_t offset : mapped) {
    // The check skips offset - 1 at offset 0, so the subtraction never wraps around to 0xFFFFFFFF.
    if (offset > 0) neighbours.insert(offset - 1);
    neighbours.insert(offset + 1);
  }
  uint8_t* global = host.globalImage();
  for (size_t i = 0; i < RecordingHost::kGlobalImageSize; ++i) global[i] = Pattern(i);
  const std::vector<uint8_t> before(global, global + RecordingHost::kGlobalImageSize);
  for (uint32_t offset : neighbours) {
    // A neighbour of one row can be the first offset of the next row. Such offsets are mapped and
    // are skipped.
    if (mapped.count(offset) != 0) continue;
    SCOPED_TRACE(::testing::Message() << "offset 0x" << std::hex << offset);
    EXPECT_EQ(Read8(offset), 0u);
    uint64_t value = 0x0101010101010101;
    // Eight 0x01 bytes are non-zero in every byte, so a write that reached anything would show in
    // the next read or in the image.
    Request(kWriteOffset, offset, 8, &value);
    EXPECT_EQ(Read8(offset), 0u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), global));
  }
  // No unmapped write may have sent anything to the host across the whole loop.
  EXPECT_TRUE(host.events().empty());
}

}  // namespace
}  // namespace pvex
