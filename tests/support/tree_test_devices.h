#pragma once

// Devices for the configuration window's tests: a card with ports, inputs and outputs, all
// present and usable unless a test changes its status.

#include <cstring>
#include <memory>
#include <string>

#include "devices/device_table.h"

namespace pvex::testing {

struct CardShape {
  std::string name = "Card";
  std::string serial = "001";
  uint16_t modelCode = 0x0800;
  uint16_t ports = 3;
  uint16_t inputs = 48;
  uint16_t directOutputs = 0;
  uint16_t muxOutputs = 0;
  bool connected = true;
};

// Puts a device of that shape into `slot` and appends it to deviceOrder. Every port is present;
// input ports, direct-output ports and multiplexed ports follow from what the card has: with
// inputs only, every port is an input port; otherwise port 0 takes the inputs and the others
// are output ports (mode 1 when the card has multiplexed outputs).
inline CDevice& AddCard(DeviceTable& table, size_t slot, const CardShape& shape) {
  auto device = std::make_unique<CDevice>();
  DeviceIdentity& identity = device->identity;
  std::strncpy(identity.deviceName, shape.name.c_str(), sizeof identity.deviceName - 1);
  std::strncpy(identity.modelName, shape.name.c_str(), sizeof identity.modelName - 1);
  std::strncpy(identity.serialNumber, shape.serial.c_str(), sizeof identity.serialNumber - 1);
  identity.modelCode = shape.modelCode;
  identity.portCount = shape.ports;
  identity.inputCount = shape.inputs;
  identity.directOutputCount = shape.directOutputs;
  identity.muxOutputCount = shape.muxOutputs;
  device->connected = shape.connected ? 1 : 0;
  const bool outputs = shape.directOutputs > 0 || shape.muxOutputs > 0;
  // A shape may ask for more ports than a card has (a test of the limits): only the real ones
  // get a status.
  for (size_t p = 0; p < shape.ports && p < kMaxPorts; ++p) {
    device->status.portPresent[p] = 1;
    device->status.portIsInput[p] = !outputs || p == 0 ? 1 : 0;
    device->status.portMode[p] = shape.muxOutputs > 0 && p != 0 ? 1 : 0;
    device->portIsMultiplexed[p] = device->status.portMode[p];
  }
  std::memset(device->status.inputAvailable, 1, sizeof device->status.inputAvailable);
  std::memset(device->status.directOutputAvailable, 1, sizeof device->status.directOutputAvailable);
  std::memset(device->status.muxOutputAvailable, 1, sizeof device->status.muxOutputAvailable);
  CDevice& added = *device;
  table.devices[slot] = std::move(device);
  table.deviceOrder.push_back(slot);
  return added;
}

}  // namespace pvex::testing
