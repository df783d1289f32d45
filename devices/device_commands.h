#pragma once

// The device-table side of the configuration window's device commands: clear a device's
// settings, transfer settings to another device, remove a device, disable an item, clear an
// item's settings. Main thread; single settings change while the workers run.

#include <cstddef>
#include <vector>

#include "devices/device_table.h"

namespace pvex {

void ClearDeviceSettings(CDevice& device);

// The devices that may receive the settings of `source`, in deviceOrder order: not marked for
// removal, not the source, of the source's type and model, and connected.
std::vector<size_t> TransferTargets(const DeviceTable& table, size_t source);
void TransferSettings(const CDevice& source, CDevice& target);

// Marks the device for removal; it stays in the table until "Save && Exit" deletes it.
void RemoveDevice(CDevice& device);

// The port an item belongs to under the even split, or kMaxPorts when the device has no ports.
size_t PortOfItem(const CDevice& device, ItemKind kind, size_t index);
// Whether the item's port allows the item to be switched on and off: the port is present and is
// an input port with the input available (inputs), or an output port in mode 0 (direct outputs)
// or mode 1 (multiplexed outputs).
bool ItemPortIsUsable(const CDevice& device, ItemKind kind, size_t index);
// Toggles itemDisabled when the item's port is usable; false when nothing changed.
bool ToggleItemDisabled(CDevice& device, ItemKind kind, size_t index);
// Whether the "Disable item" entry shows checked: disabled, or not present on the hardware.
bool ItemShowsDisabled(const CDevice& device, ItemKind kind, size_t index);

void ClearItemSettings(CDevice& device, ItemKind kind, size_t index);

}  // namespace pvex
