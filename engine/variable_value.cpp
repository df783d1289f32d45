/*
 * Turns token variables and offset bytes into doubles, and reads them through GuardedCall so that
 * a fault in the host or offset map gives a zeroed result and false.
 */
#include "engine/variable_value.h"

#include <cstring>

#include "platform/guarded_call.h"

namespace pvex {
namespace {

// memcpy reads from any alignment without treating the byte buffer as another type; the host's
// byte order applies.
template <typename T>
T Load(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

double VariableValue(const VariableRecord& record) {
  switch (record.type) {
    case 1:
    case 5:
    case 6:
    case 13:
    case 14:
    case 17:
    case 24:
    case 34:
    case 36:
      // Only the first 4 bytes are read; the remaining bytes are ignored for these types.
      return Load<int32_t>(record.value);
    case 15:
      return Load<uint32_t>(record.value);
    default:
      return Load<double>(record.value);
  }
}

double ValueFromBytes(const uint8_t (&bytes)[8], uint32_t size) {
  switch (size) {
    case 1:
      return Load<int8_t>(bytes);
    case 2:
      return Load<int16_t>(bytes);
    case 4:
      return Load<int32_t>(bytes);
    case 8:
      // Integers beyond 2^53 lose their lowest bits in the double.
      return static_cast<double>(Load<int64_t>(bytes));
    default:
      return Load<double>(bytes);
  }
}

bool ReadVariableGuarded(SimulatorHost& host, uint32_t id, VariableRecord* record) {
  *record = VariableRecord{};
  record->id = id;
  if (GuardedCall([&] { host.ReadVariable(record); })) return true;
  *record = VariableRecord{};
  record->id = id;
  return false;
}

bool ReadOffsetGuarded(OffsetMap& map, OffsetRequestKind kind, uint32_t offsetOrAddress, uint32_t size,
                       uint8_t (&bytes)[8]) {
  std::memset(bytes, 0, sizeof bytes);
  // The buffer holds 8 bytes; a larger size from a settings file must not write past it.
  OffsetRequest request{kind, offsetOrAddress, size < sizeof bytes ? size : uint32_t{sizeof bytes}, bytes};
  if (GuardedCall([&] { map.ProcessOffsetRequest(&request); })) return true;
  std::memset(bytes, 0, sizeof bytes);
  return false;
}

}  // namespace pvex
