#pragma once

// Detection and matching: asks the driver which cards are attached and binds each card to one
// device of the table: the device whose settings were made for it (same serial number), a
// device of the same model name, or, when the user allows it ("AutoMatch"), any unbound device
// of the same type and model. Each test is tried for all cards before the next, weaker one, and
// a device taken by one card is not offered to another, so every attached card is read through
// a device of its own. A card that fits none gets a new device without settings.
// Main thread only; the workers are paused for the whole run.

#include "devices/card_driver.h"
#include "devices/device_table.h"
#include "devices/worker_control.h"

namespace pvex {

class LogFile;
class MessageBoxes;
class SettingsStore;

struct DetectionServices {
  DeviceTable& table;
  CardDriver& driver;
  LogFile& log;
  SettingsStore& settings;
  MessageBoxes& boxes;
  WorkerControl& workers;
};

void DetectAndMatch(DetectionServices& services);

}  // namespace pvex
