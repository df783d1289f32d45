#pragma once

// The device table of the application object: 128 slots that each own one device or are empty,
// the order of the devices in the tree and the file, the undo snapshot of the configuration
// window, and the tables the last detection filled.
//
// Threads: the workers read `devices` (and the devices) while they run; the main thread
// changes slots only while the workers are paused.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "devices/device.h"

namespace pvex {

class DeviceTable {
 public:
  DeviceTable();
  ~DeviceTable();
  DeviceTable(const DeviceTable&) = delete;
  DeviceTable& operator=(const DeviceTable&) = delete;

  // The device in a slot, or null (also for slots out of range).
  CDevice* device(size_t slot) const { return slot < kMaxDevices ? devices[slot].get() : nullptr; }
  // Deletes the device of a slot, empties the slot and removes it from deviceOrder.
  void DeleteDevice(size_t slot);
  // Deletes every device and empties deviceOrder.
  void DeleteAll();
  // The first empty slot, or kMaxDevices when the table is full.
  size_t FirstEmptySlot() const;

  // The undo snapshot: copies the settings and item flags of every occupied slot into its
  // snapshot (allocated for occupied slots only), and back.
  void TakeSnapshot();
  void RestoreSnapshot();

  std::array<std::unique_ptr<CDevice>, kMaxDevices> devices;
  std::list<size_t> deviceOrder;
  std::array<std::unique_ptr<CDevice>, kMaxDevices> backupDevices;

  DeviceIdentity detectedIdentities[kMaxDevices];
  DeviceStatus detectedStatuses[kMaxDevices];
  int matchingCount = 0;
  int detectedCount = 0;

  std::string configFileName;
  std::string configPath = "NONE";  // "NONE" while no configuration file is loaded
};

}  // namespace pvex
