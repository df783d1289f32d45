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
  // Deletes the device of a slot, empties the slot and removes it from deviceOrder. The slot's
  // snapshot goes with it, so that a later device in the slot never receives the settings of
  // this one. Delete devices only through these two.
  void DeleteDevice(size_t slot);
  // Deletes every device (and every snapshot) and empties deviceOrder.
  void DeleteAll();
  // The first empty slot, or kMaxDevices when the table is full.
  size_t FirstEmptySlot() const;

  // The undo snapshot of the configuration window. TakeSnapshot copies the settings and item
  // flags of every occupied slot into that slot's snapshot device (allocated for occupied slots
  // only; those of empty slots are freed); it returns false when a snapshot device could not be
  // allocated, and that slot then has none. RestoreSnapshot copies them back into every device
  // that has a snapshot (devices created since keep their settings) and clears pendingRemoval
  // of every device in the table.
  bool TakeSnapshot();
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
