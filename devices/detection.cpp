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

// Whether a device passes one test of matching for a card. Only devices of the card's type and
// model code pass any test; a serial number beginning with "N/A" names no card.
bool Passes(Match test, const CDevice& device, const DeviceIdentity& card) {
  if (device.identity.typeCode != card.typeCode || device.identity.modelCode != card.modelCode) return false;
  switch (test) {
    case Match::kSerial: {
      const std::string cardSerial = BoundedText(card.serialNumber, sizeof card.serialNumber);
      return cardSerial.compare(0, 3, "N/A") != 0 &&
             BoundedText(device.identity.serialNumber, sizeof device.identity.serialNumber) == cardSerial;
    }
    case Match::kModelName:
      return BoundedText(device.identity.modelName, sizeof device.identity.modelName) ==
             BoundedText(card.modelName, sizeof card.modelName);
    case Match::kVirtual:
      return true;
    case Match::kNone:
      break;
  }
  return false;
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

// Unbinds every device and drops the ones the previous detection created.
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

// Binds every card that has no device yet to the first device of deviceOrder that passes `test`
// and that no card has taken in this run. Every device was unbound at the start of the run, so
// `connected` marks exactly the devices taken since.
void BindBy(Match test, DeviceTable& table, std::vector<Match>& matches) {
  for (int card = 0; card < table.detectedCount; ++card) {
    if (matches[card] != Match::kNone) continue;
    const DeviceIdentity& identity = table.detectedIdentities[card];
    for (const size_t slot : table.deviceOrder) {
      CDevice* device = table.device(slot);
      if (device == nullptr || device->connected != 0 || !Passes(test, *device, identity)) continue;
      Bind(*device, identity, table.detectedStatuses[card]);
      matches[card] = test;
      break;
    }
  }
}

// A new device for a card that fits none, in the first empty slot; none when every slot is taken.
void CreateDevice(DeviceTable& table, int card) {
  const size_t slot = table.FirstEmptySlot();
  if (slot >= kMaxDevices) return;
  table.devices[slot] = std::make_unique<CDevice>();
  CDevice& device = *table.devices[slot];
  Bind(device, table.detectedIdentities[card], table.detectedStatuses[card]);
  device.autoCreated = 1;
  table.deviceOrder.push_back(slot);
}

// Matching runs by strength of match over all cards, not card by card down deviceOrder, so that
// each card gets a device of its own and each device at most one card: a card that only shares
// a model name never takes the device that carries another attached card's serial number, and
// two cards of one model never end up on one device.
void MatchCards(DetectionServices& services, size_t devicesBeforeDetection, std::vector<std::string>& log) {
  DeviceTable& table = services.table;
  std::vector<Match> matches(static_cast<size_t>(table.detectedCount), Match::kNone);
  BindBy(Match::kSerial, table, matches);
  BindBy(Match::kModelName, table, matches);
  // Read at the point of use: the user may have changed it since the last detection.
  if (services.settings.ReadInt("Settings", "AutoMatch", 0) != 0) BindBy(Match::kVirtual, table, matches);
  // One line per card, in detection order, whichever pass bound it.
  for (int card = 0; card < table.detectedCount; ++card) {
    const std::string name = DeviceNameOf(table.detectedIdentities[card]);
    if (matches[card] != Match::kNone) {
      log.push_back(LogLineOf(matches[card], name));
    } else if (devicesBeforeDetection < kMaxDevices) {
      log.push_back(StringPrintf("RiruVorer device %s found.\n", name.c_str()));
      CreateDevice(table, card);
    }
  }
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
  MatchCards(services, devicesBeforeDetection, log);
  services.log.AppendBatch(log);
  WarnAboutMissingDevices(services);
  services.workers.RunWorkers();
}

}  // namespace pvex
