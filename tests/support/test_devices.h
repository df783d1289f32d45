#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "devices/device.h"
#include "devices/device_table.h"

namespace pvex::testing {

// Puts a connected device into `slot` whose driver card is the slot number, with `lines` input
// lines, all present on the hardware.
inline CDevice& AddConnectedDevice(DeviceTable& table, size_t slot, uint16_t lines, const std::string& name = "") {
  auto device = std::make_unique<CDevice>();
  std::strncpy(device->identity.deviceName, name.c_str(), sizeof device->identity.deviceName - 1);
  device->identity.driverHandle = static_cast<uint32_t>(slot);
  device->identity.inputCount = lines;
  device->connected = 1;
  for (size_t i = 0; i < lines; ++i) device->inputHardwareEnabled[i] = 1;
  CDevice& added = *device;
  table.devices[slot] = std::move(device);
  return added;
}

}  // namespace pvex::testing
