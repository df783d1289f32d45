#include "devices/device_table.h"

#include <new>

namespace pvex {

// The application object embeds the table; it must stay small however many devices it holds.
static_assert(sizeof(DeviceTable) < 16u * 1024 * 1024, "the device table holds devices by pointer");

DeviceTable::DeviceTable() : detectedIdentities(), detectedStatuses() {}

DeviceTable::~DeviceTable() = default;

void DeviceTable::DeleteDevice(size_t slot) {
  if (slot >= kMaxDevices) return;
  devices[slot].reset();
  backupDevices[slot].reset();
  deviceOrder.remove(slot);
}

void DeviceTable::DeleteAll() {
  for (auto& device : devices) device.reset();
  for (auto& backup : backupDevices) backup.reset();
  deviceOrder.clear();
}

size_t DeviceTable::FirstEmptySlot() const {
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    if (!devices[slot]) return slot;
  }
  return kMaxDevices;
}

bool DeviceTable::TakeSnapshot() {
  bool complete = true;
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    auto& backup = backupDevices[slot];
    if (!devices[slot]) {
      backup.reset();
      continue;
    }
    if (!backup) {
      // A device is about a megabyte; in a 32-bit host process that allocation can fail.
      backup.reset(new (std::nothrow) CDevice());
      if (!backup) {
        complete = false;
        continue;
      }
    }
    backup->CopySettings(*devices[slot]);
    backup->CopyItemFlags(*devices[slot]);
  }
  return complete;
}

void DeviceTable::RestoreSnapshot() {
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    CDevice* device = devices[slot].get();
    if (!device) continue;
    if (const CDevice* backup = backupDevices[slot].get()) {
      device->CopySettings(*backup);
      device->CopyItemFlags(*backup);
    }
    device->pendingRemoval = 0;
  }
}

}  // namespace pvex
