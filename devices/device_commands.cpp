/*
 * Turns the configuration window's device and item commands into changes on CDevice records and
 * the DeviceTable. The item commands share one lookup path. PortOfItem maps an item index to its
 * port under the even split, and ItemPortIsUsable checks that port's status bytes for the item's
 * kind. DisabledFlag and HardwareEnabled pick the matching per-kind array entry, so a toggle only
 * lands on an item whose flag exists and whose port is usable. Ports have no disabled flag, so a
 * port is never toggled and never shows checked.
 */
#include "devices/device_commands.h"

#include <atomic>

namespace pvex {
namespace {

// Any kind outside the four cases yields 0, which makes PortOfItem return its kMaxPorts sentinel
// for every index.
size_t ItemCountOf(const CDevice& device, ItemKind kind) {
  switch (kind) {
    case kItemInput:
      return device.inputCount();
    case kItemDirectOutput:
      return device.directOutputCount();
    case kItemMuxOutput:
      return device.muxOutputCount();
    case kItemPort:
      return device.portCount();
  }
  return 0;
}

// The item's itemDisabled flag, or null for an item that does not exist.
const uint32_t* DisabledFlag(const CDevice& device, ItemKind kind, size_t index) {
  // Indices are bounded by each array's capacity rather than by the device's own item count; ports
  // have no flag array and fall through to null.
  switch (kind) {
    case kItemInput:
      return index < kMaxInputs ? &device.inputItemDisabled[index] : nullptr;
    case kItemDirectOutput:
      return index < kMaxDirectOutputs ? &device.directOutputItemDisabled[index] : nullptr;
    case kItemMuxOutput:
      return index < kMaxMuxOutputs ? &device.muxOutputItemDisabled[index] : nullptr;
    case kItemPort:
      break;
  }
  return nullptr;
}

// Shares the const lookup; the const_cast only restores the constness the caller's device already
// has.
uint32_t* DisabledFlag(CDevice& device, ItemKind kind, size_t index) {
  return const_cast<uint32_t*>(DisabledFlag(static_cast<const CDevice&>(device), kind, index));
}

// Out-of-range indices and ports read as 0, the same as an item the hardware reports absent.
uint32_t HardwareEnabled(const CDevice& device, ItemKind kind, size_t index) {
  switch (kind) {
    case kItemInput:
      return index < kMaxInputs ? device.inputHardwareEnabled[index] : 0;
    case kItemDirectOutput:
      return index < kMaxDirectOutputs ? device.directOutputHardwareEnabled[index] : 0;
    case kItemMuxOutput:
      return index < kMaxMuxOutputs ? device.muxOutputHardwareEnabled[index] : 0;
    case kItemPort:
      break;
  }
  return 0;
}

}  // namespace

void ClearDeviceSettings(CDevice& device) { device.ClearSettings(); }

std::vector<size_t> TransferTargets(const DeviceTable& table, size_t source) {
  std::vector<size_t> targets;
  const CDevice* from = table.device(source);
  // An empty source slot yields no targets.
  if (from == nullptr) return targets;
  for (const size_t slot : table.deviceOrder) {
    const CDevice* device = table.device(slot);
    if (device == nullptr || slot == source || device->pendingRemoval != 0 || device->connected == 0) continue;
    // Type and model must both match; a device that shares only one of them is skipped.
    if (device->identity.typeCode != from->identity.typeCode || device->identity.modelCode != from->identity.modelCode) {
      continue;
    }
    targets.push_back(slot);
  }
  return targets;
}

void TransferSettings(const CDevice& source, CDevice& target) {
  target.CopyItemFlags(source);
  target.CopySettings(source);
}

// The input worker reads the mark while it runs.
void RemoveDevice(CDevice& device) { std::atomic_ref<uint32_t>(device.pendingRemoval).store(1, std::memory_order_relaxed); }

size_t PortOfItem(const CDevice& device, ItemKind kind, size_t index) {
  const size_t ports = device.portCount();
  const size_t count = ItemCountOf(device, kind);
  // kMaxPorts is the not-found result: with no ports, or with an index at or past the kind's
  // count, no range is searched.
  if (ports == 0 || index >= count) return kMaxPorts;
  for (size_t port = 0; port < ports; ++port) {
    const ItemRange range = ItemsOfPort(count, ports, port);
    // Ranges are half-open, so an index equal to range.end belongs to a later port.
    if (index >= range.first && index < range.end) return port;
  }
  return kMaxPorts;
}

bool ItemPortIsUsable(const CDevice& device, ItemKind kind, size_t index) {
  const size_t port = PortOfItem(device, kind, index);
  // The sentinel check comes first so portPresent is never indexed with kMaxPorts.
  if (port >= kMaxPorts || device.status.portPresent[port] == 0) return false;
  const DeviceStatus& status = device.status;
  switch (kind) {
    case kItemInput:
      return status.portIsInput[port] == 1 && status.inputAvailable[index] != 0;
    case kItemDirectOutput:
      // Direct and multiplexed outputs are told apart only by portMode, 0 and 1; a port in any
      // other mode refuses both kinds.
      return status.portIsInput[port] == 0 && status.portMode[port] == 0;
    case kItemMuxOutput:
      return status.portIsInput[port] == 0 && status.portMode[port] == 1;
    case kItemPort:
      break;
  }
  return false;
}

bool ToggleItemDisabled(CDevice& device, ItemKind kind, size_t index) {
  uint32_t* disabled = DisabledFlag(device, kind, index);
  // A missing flag or an unusable port leaves the flag untouched; a set flag of any nonzero value
  // toggles back to 0.
  if (disabled == nullptr || !ItemPortIsUsable(device, kind, index)) return false;
  *disabled = *disabled != 0 ? 0 : 1;
  return true;
}

bool ItemShowsDisabled(const CDevice& device, ItemKind kind, size_t index) {
  const uint32_t* disabled = DisabledFlag(device, kind, index);
  // Shows checked when the user disabled the item or the hardware reports it absent; an item with
  // no flag never shows checked.
  return disabled != nullptr && (*disabled != 0 || HardwareEnabled(device, kind, index) == 0);
}

void ClearItemSettings(CDevice& device, ItemKind kind, size_t index) { device.ClearItem(kind, index); }

}  // namespace pvex
