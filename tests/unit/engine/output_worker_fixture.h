#pragma once

// The output worker over a device table, the fake driver, the recording host and the real
// offset map, with a clock the test advances; plus sources that fault.

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "devices/device_table.h"
#include "engine/output_thread.h"
#include "simdata/offset_map.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_driver.h"
#include "tests/support/faulting_host.h"
#include "tests/support/recording_host.h"

namespace pvex::testing {

// An offset map whose every request fills a byte and then faults.
class FaultingOffsetMap final : public OffsetMap {
 public:
  void ProcessOffsetRequest(OffsetRequest* request) override {
    auto* bytes = static_cast<uint8_t*>(request->data);
    bytes[0] = 5;
    bytes[1] = ReadThroughNull();
  }
};

class OutputWorkerTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kTokenId = 61;
  static constexpr uint32_t kUserOffset = 0x10000;  // 8 bytes the test writes through the map

  OutputWorkerTest() : offsets_(host_), context_(MakeContext()), worker_(nullptr, 0, context_) {}

  // A connected device in `slot` (driverHandle = slot) whose ports are present output ports of
  // the given modes (0 direct, 1 multiplexed).
  CDevice& AddDevice(std::initializer_list<uint8_t> modes, size_t slot = 0) {
    auto device = std::make_unique<CDevice>();
    device->identity.driverHandle = static_cast<uint32_t>(slot);
    device->identity.portCount = static_cast<uint16_t>(modes.size());
    size_t p = 0;
    for (const uint8_t mode : modes) {
      device->status.portPresent[p] = 1;
      device->status.portIsInput[p] = 0;
      device->status.portMode[p] = mode;
      device->portIsMultiplexed[p] = mode == 1 ? 1 : 0;
      ++p;
    }
    device->connected = 1;
    table_.devices[slot] = std::move(device);
    return *table_.devices[slot];
  }

  void Step() {
    clock_.Advance(10);
    worker_.WorkStep();
  }
  void ClearWrites() {
    driver_.directWrites.clear();
    driver_.muxWrites.clear();
    driver_.displayWrites.clear();
  }
  size_t WriteCount() const {
    return driver_.directWrites.size() + driver_.muxWrites.size() + driver_.displayWrites.size();
  }

  template <typename T>
  void WriteUserOffset(T value) {
    uint8_t bytes[8] = {};
    std::memcpy(bytes, &value, sizeof value);
    OffsetRequest request{kWriteOffset, kUserOffset, sizeof bytes, bytes};
    offsets_.ProcessOffsetRequest(&request);
  }

  DeviceTable table_;
  FakeCardDriver driver_;
  RecordingHost host_;
  HostOffsetMap offsets_;
  FakeClock clock_;
  WorkerContext context_;
  COutputThread worker_;

 private:
  WorkerContext MakeContext() {
    WorkerContext context;
    context.devices = &table_;
    context.driver = &driver_;
    context.host = &host_;
    context.clock = &clock_;
    context.offsets = &offsets_;
    return context;
  }
};

}  // namespace pvex::testing
