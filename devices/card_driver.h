#pragma once

#include <cstdint>
#include <optional>

#include "devices/device_records.h"

namespace pvex {

// Result codes of ReadInputData.
constexpr int kReadInputNewData = 2;
constexpr int kReadInputFailed = 1;
constexpr int kReadInputTimeout = 4;
// Result of the write procedures for a failed card.
constexpr int kWriteFailed = 1;

// The card driver as its callers see it. Each call returns the driver's result, or nothing when
// the procedure is not bound (the library or the procedure is missing), in which case no call
// was made and the caller acts as on a failed call.
//
// Threads: DetectHID, RetrieveStatus and CloseDevices on the main thread while the workers are
// paused; ReadInputData on the input worker; the writes on the output worker.
class CardDriver {
 public:
  virtual ~CardDriver() = default;
  virtual std::optional<int> DetectHID(int* count, DeviceIdentity* identities /* room for 128 */) = 0;
  virtual std::optional<int> RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status) = 0;
  virtual std::optional<int> ReadInputData(DeviceIdentity* identity, uint8_t* states /* 512 */) = 0;
  virtual std::optional<int> WriteDirectOutput(DeviceIdentity* identity, int port, const uint32_t* words /* 15 */) = 0;
  virtual std::optional<int> WriteMuxOutput(DeviceIdentity* identity, int port, const uint32_t* words /* 56 */) = 0;
  virtual std::optional<int> WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text,
                                                uint8_t level) = 0;
  virtual std::optional<int> CloseDevices(int count, DeviceIdentity* identities) = 0;
};

}  // namespace pvex
