/*
 * Table-driven checks of the pure value helpers behind the output worker. CheckCondition decides
 * whether a value lights a lamp, either by mask mode or by comparison mode. VariableValue turns a
 * host variable record into a double according to its type, and ValueFromBytes does the same for
 * raw offset bytes according to their size. The guarded reads report a fault with false and leave
 * a value that reads as 0, and a guarded offset read never writes past its 8-byte buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/lamp_condition.h"
#include "engine/variable_value.h"
#include "simdata/offset_map.h"
#include "tests/unit/engine/output_worker_fixture.h"

namespace pvex {
namespace {

// Fields follow the argument order of CheckCondition, and `expected` is its result.
struct ConditionCase {
  const char* name;
  uint32_t mode;
  uint32_t maskOp;
  uint32_t mask;
  uint32_t compareOp;
  double compareValue;
  double value;
  bool expected;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Mode 0 truncates the value toward zero, keeps the low 32 bits and masks. For example, 4294967297
// = 2^32 + 1 leaves 1, and NaN becomes 0. maskOp 0 needs every mask bit set, so mask 0 is always
// true. Any other maskOp is XOR, which these cases make true only where the truncated bits are 0.
// Mode 1 compares with ops 0 >, 1 >=, 2 <, 3 <=, 4 == and 5 !=; other ops and modes are false.
const ConditionCase kConditionCases[] = {
    {"AND mask 0, value 0", 0, 0, 0, 0, 0, 0, true},
    {"AND mask 0, value 5", 0, 0, 0, 0, 0, 5, true},
    {"AND mask 0, negative value", 0, 0, 0, 0, 0, -3, true},
    {"AND all mask bits set", 0, 0, 0x5, 0, 0, 7, true},
    {"AND a mask bit missing", 0, 0, 0x5, 0, 0, 4, false},
    {"AND truncates toward zero", 0, 0, 0x1, 0, 0, 1.9, true},
    {"AND on the low 32 bits", 0, 0, 0x1, 0, 0, 4294967297.0, true},
    {"AND on a negative value's bits", 0, 0, 0xFFFFFFFF, 0, 0, -1, true},
    {"XOR true at 0", 0, 1, 0x3, 0, 0, 0, true},
    {"XOR false at the mask itself", 0, 1, 0x3, 0, 0, 3, false},
    {"XOR false elsewhere", 0, 1, 0x3, 0, 0, 4, false},
    {"XOR true when truncated to 0", 0, 1, 0x3, 0, 0, -0.5, true},
    {"any non-zero maskOp is XOR", 0, 7, 0x3, 0, 0, 0, true},
    {"NaN truncates to 0", 0, 1, 0x3, 0, 0, kNaN, true},
    {"1e300 keeps its low 32 bits", 0, 1, 0x3, 0, 0, 1e300, true},
    {"greater", 1, 0, 0, 0, 5, 6, true},
    {"greater, equal", 1, 0, 0, 0, 5, 5, false},
    {"greater or equal", 1, 0, 0, 1, 5, 5, true},
    {"less", 1, 0, 0, 2, 5, 4.5, true},
    {"less, equal", 1, 0, 0, 2, 5, 5, false},
    {"less or equal", 1, 0, 0, 3, 5, 5, true},
    {"equal", 1, 0, 0, 4, 2.5, 2.5, true},
    {"equal, not", 1, 0, 0, 4, 2.5, 2.4, false},
    {"not equal", 1, 0, 0, 5, 2.5, 2.4, true},
    {"not equal, equal", 1, 0, 0, 5, 2.5, 2.5, false},
    {"NaN is not equal", 1, 0, 0, 5, 0, kNaN, true},
    {"NaN is not greater or equal", 1, 0, 0, 1, 0, kNaN, false},
    {"unknown compareOp", 1, 0, 0, 6, 0, 1, false},
    {"unknown mode", 2, 0, 0, 0, 0, 0, false},
};

TEST(OutputValuesTest, CheckCondition) {
  for (const ConditionCase& c : kConditionCases) {
    EXPECT_EQ(CheckCondition(c.mode, c.maskOp, c.mask, c.compareOp, c.compareValue, c.value), c.expected) << c.name;
  }
}

TEST(OutputValuesTest, VariableValueByType) {
  const int32_t minusFive = -5;
  const double float64 = -1234.5;
  // The types listed are read as signed 32-bit from the first four bytes. Type 15 is unsigned
  // 32-bit, so -5 reads as 2^32 - 5 = 4294967291. Every other type below 40 is read as a 64-bit
  // double.
  for (uint32_t type = 0; type < 40; ++type) {
    const bool signed32 = type == 1 || type == 5 || type == 6 || type == 13 || type == 14 || type == 17 ||
                          type == 24 || type == 34 || type == 36;
    VariableRecord record{};
    record.type = type;
    if (signed32 || type == 15) {
      std::memcpy(record.value, &minusFive, sizeof minusFive);
      std::memset(record.value + 4, 0x7F, 4);  // the upper bytes are not part of the value
      EXPECT_EQ(VariableValue(record), signed32 ? -5.0 : 4294967291.0) << "type " << type;
    } else {
      std::memcpy(record.value, &float64, sizeof float64);
      EXPECT_EQ(VariableValue(record), float64) << "type " << type;
    }
  }
}

TEST(OutputValuesTest, ValueFromBytesBySize) {
  uint8_t allOnes[8];
  std::memset(allOnes, 0xFF, sizeof allOnes);
  // Sizes 1, 2, 4 and 8 read as signed integers, so all ones gives -1 at each of them.
  for (const uint32_t size : {1u, 2u, 4u, 8u}) EXPECT_EQ(ValueFromBytes(allOnes, size), -1.0) << "size " << size;

  // Size 8 is an integer: a stored 64-bit float compares as its bit pattern.
  uint8_t one[8];
  const double value = 1.0;
  std::memcpy(one, &value, sizeof one);
  EXPECT_EQ(ValueFromBytes(one, 8), 4607182418800017408.0);
  // Every other size falls back to reading the 8 bytes as a double, giving 1.0.
  for (const uint32_t size : {0u, 3u, 5u, 6u, 7u, 9u}) EXPECT_EQ(ValueFromBytes(one, size), 1.0) << "size " << size;
}

TEST(OutputValuesTest, GuardedReadsGoOnWithZero) {
  testing::RecordingHost host;
  testing::FaultingHost faulting(host, 61);
  VariableRecord record{};
  // On a fault the record still carries the requested id, with type 0 and a value of 0.
  EXPECT_FALSE(ReadVariableGuarded(faulting, 61, &record));
  EXPECT_EQ(record.id, 61u);
  EXPECT_EQ(record.type, 0u);
  EXPECT_EQ(VariableValue(record), 0.0);
  testing::FaultingOffsetMap faultingMap;
  uint8_t bytes[8];
  EXPECT_FALSE(ReadOffsetGuarded(faultingMap, kReadOffset, 0x10000, 4, bytes));
  // The faulting map put 5 in byte 0 before it faulted, yet the bytes read as 0 afterwards.
  EXPECT_EQ(ValueFromBytes(bytes, 4), 0.0);

  host.SetIntVariable(61, 42);
  EXPECT_TRUE(ReadVariableGuarded(host, 61, &record));
  EXPECT_EQ(VariableValue(record), 42.0);

  // HostOffsetMap over the recording host round-trips all eight written bytes.
  HostOffsetMap map(host);
  uint8_t stored[8];
  std::memset(stored, 0xAB, sizeof stored);
  OffsetRequest write{kWriteOffset, 0x10000, 8, stored};
  map.ProcessOffsetRequest(&write);
  EXPECT_TRUE(ReadOffsetGuarded(map, kReadOffset, 0x10000, 8, bytes));
  EXPECT_EQ(std::memcmp(bytes, stored, 8), 0);
  // A size beyond the buffer reads only the 8 bytes the buffer holds.
  uint8_t guarded[16];
  std::memset(guarded, 0x11, sizeof guarded);
  // The cast hands over the first half of the 16-byte buffer as an 8-byte array, so any write past
  // eight bytes would change guarded[8].
  auto& firstEight = *reinterpret_cast<uint8_t(*)[8]>(guarded);
  EXPECT_TRUE(ReadOffsetGuarded(map, kReadOffset, 0x10000, 200, firstEight));
  EXPECT_EQ(guarded[8], 0x11);
}

}  // namespace
}  // namespace pvex
