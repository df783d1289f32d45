#include "devices/detection.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log_file.h"
#include "platform/message_boxes.h"
#include "platform/settings_store.h"
#include "platform/string_format.h"

namespace pvex {
namespace {

// Texts of a card's identity come from the driver and need not be terminated.
std::string BoundedText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string DeviceNameOf(const DeviceIdentity& identity) {
  return BoundedText(identity.deviceName, sizeof identity.deviceName);
}

enum class Match { kNone, kSerial, kModelName, kVirtual };

Match MatchOf(const CDevice& device, const DeviceIdentity& card, SettingsStore& settings) {
  if (device.identity.typeCode != card.typeCode || device.identity.modelCode != card.modelCode) return Match::kNone;
  const std::string cardSerial = BoundedText(card.serialNumber, sizeof card.serialNumber);
  const std::string deviceSerial = BoundedText(device.identity.serialNumber, sizeof device.identity.serialNumber);
  if (deviceSerial == cardSerial && cardSerial.compare(0, 3, "N/A") != 0) return Match::kSerial;
  if (BoundedText(device.identity.modelName, sizeof device.identity.modelName) ==
      BoundedText(card.modelName, sizeof card.modelName)) {
    return Match::kModelName;
  }
  // Read at the point of use: the user may have changed it since the last detection.
  if (settings.ReadInt("Settings", "AutoMatch", 0) != 0 && device.connected == 0) return Match::kVirtual;
  return Match::kNone;
}

std::string LogLineOf(Match match, const std::string& name) {
  switch (match) {
    case Match::kSerial:
      return StringPrintf("Matching device %s found.\n", name.c_str());
    case Match::kModelName:
      return StringPrintf("Similar matching device %s found.\n", name.c_str());
    case Match::kVirtual:
      return StringPrintf("Virtual device %s found.\n", name.c_str());
    case Match::kNone:
      break;
  }
  return std::string();
}

void Bind(CDevice& device, const DeviceIdentity& identity, const DeviceStatus& status) {
  device.settingsEnabled = 1;
  device.connected = 1;
  device.autoCreated = 0;
  device.CopyIdentity(identity);
  device.CopyStatus(status);
}

// Step 2: unbind every device and drop the ones the previous detection created.
void ForgetPreviousBinding(DeviceTable& table) {
  for (auto it = table.deviceOrder.begin(); it != table.deviceOrder.end();) {
    const size_t slot = *it++;
    CDevice* device = table.device(slot);
    if (device == nullptr) continue;
    device->connected = 0;
    if (device->autoCreated != 0) table.DeleteDevice(slot);
  }
}

void DetectCards(DetectionServices& services, std::vector<std::string>& log) {
  DeviceTable& table = services.table;
  int count = 0;
  const std::optional<int> found = services.driver.DetectHID(&count, table.detectedIdentities);
  // The driver's count is not trusted: the tables have room for 128 cards.
  table.detectedCount = found.value_or(0) != 0 ? std::clamp(count, 0, static_cast<int>(kMaxDevices)) : 0;
  log.push_back(StringPrintf("Devices detected: %d\n", table.detectedCount));
  for (int i = 0; i < table.detectedCount; ++i) {
    // Without a status from the driver a card shows no ports, never a previous card's.
    table.detectedStatuses[i] = DeviceStatus{};
  }
  for (int i = 0; i < table.detectedCount; ++i) {
    if (!services.driver.RetrieveStatus(&table.detectedIdentities[i], &table.detectedStatuses[i])) break;
  }
}

void MatchCard(DetectionServices& services, int card, size_t devicesBeforeDetection, std::vector<std::string>& log) {
  DeviceTable& table = services.table;
  const DeviceIdentity& identity = table.detectedIdentities[card];
  const DeviceStatus& status = table.detectedStatuses[card];
  const std::string name = DeviceNameOf(identity);
  for (const size_t slot : table.deviceOrder) {
    CDevice* device = table.device(slot);
    if (device == nullptr) continue;
    const Match match = MatchOf(*device, identity, services.settings);
    if (match == Match::kNone) continue;
    log.push_back(LogLineOf(match, name));
    Bind(*device, identity, status);
    return;
  }
  if (devicesBeforeDetection >= kMaxDevices) return;
  log.push_back(StringPrintf("RiruVorer device %s found.\n", name.c_str()));
  const size_t slot = table.FirstEmptySlot();
  if (slot >= kMaxDevices) return;
  table.devices[slot] = std::make_unique<CDevice>();
  CDevice& device = *table.devices[slot];
  Bind(device, identity, status);
  device.autoCreated = 1;
  table.deviceOrder.push_back(slot);
}

void WarnAboutMissingDevices(DetectionServices& services) {
  if (services.settings.ReadInt("Settings", "NotFound", 0) == 0) return;
  const DeviceTable& table = services.table;
  const bool missing = std::any_of(table.deviceOrder.begin(), table.deviceOrder.end(), [&table](size_t slot) {
    const CDevice* device = table.device(slot);
    return device != nullptr && device->connected == 0;
  });
  if (missing) {
    services.boxes.Show("Warning! Settings refer to a device that is\nnot currently connected.",
                        "FS Plugin - Missing Device", kBoxOk | kBoxIconExclamation);
  }
}

}  // namespace

void DetectAndMatch(DetectionServices& services) {
  std::vector<std::string> log;  // written in one open at the end of the run
  services.workers.PauseWorkers();
  ForgetPreviousBinding(services.table);
  const size_t devicesBeforeDetection = services.table.deviceOrder.size();
  DetectCards(services, log);
  for (int card = 0; card < services.table.detectedCount; ++card) {
    MatchCard(services, card, devicesBeforeDetection, log);
  }
  services.log.AppendBatch(log);
  WarnAboutMissingDevices(services);
  services.workers.RunWorkers();
}

}  // namespace pvex
