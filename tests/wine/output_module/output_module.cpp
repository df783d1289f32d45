// The integration test module of the output worker (worker_module/worker_module.h), over the
// real offset map:
//   - the first lamp of the first direct port lights while AUTOPILOT_ACTIVE (103) has bit 0 set;
//   - the first multiplexed port drives displays at level 6: AIRSPEED (61) with 4 + 2 digits,
//     then the COM frequency (23) as a BCD radio frequency with 3 + 2 digits.

#include "engine/output_thread.h"
#include "tests/wine/worker_module/worker_module.h"

namespace pvex::workermodule {
namespace {

constexpr uint32_t kAutopilotActive = 103;
constexpr uint32_t kAirspeed = 61;
constexpr uint32_t kComFrequency = 23;

// The first present output port of a mode, or -1.
int FirstOutputPort(const CDevice& device, uint8_t mode) {
  for (size_t p = 0; p < device.portCount(); ++p) {
    if (device.status.portPresent[p] != 0 && device.status.portIsInput[p] == 0 && device.status.portMode[p] == mode) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

DisplayValue Display(uint32_t tokenId, uint8_t integerDigits, uint8_t decimalDigits) {
  DisplayValue value;
  value.tokenId = tokenId;
  value.integerDigits = integerDigits;
  value.decimalDigits = decimalDigits;
  value.maximum = 9999999;
  return value;
}

void GiveSettings(CDevice& device) {
  const int direct = FirstOutputPort(device, /*mode=*/0);
  if (direct >= 0) {
    const size_t j = static_cast<size_t>(direct) * kDirectOutputsPerPort;
    device.directOutputConditions[j].executeTabs = kOutputTabToken;
    device.directOutputTokens[j].tokenId = kAutopilotActive;
    device.directOutputTokens[j].mask = 1;
  }
  const int multiplexed = FirstOutputPort(device, /*mode=*/1);
  if (multiplexed >= 0) {
    const auto p = static_cast<size_t>(multiplexed);
    device.portConditions[p].overrideSegments = 1;
    device.portConditions[p].executeTabs = kOutputTabToken;
    device.portConditions[p].level = 6;
    device.portDisplays[p].values[0] = Display(kAirspeed, 4, 2);
    device.portDisplays[p].values[1] = Display(kComFrequency, 3, 2);
    device.portDisplays[p].values[1].bcd = 1;
    device.portDisplays[p].values[1].comms = 1;
  }
}

WorkerModule<COutputThread>& Module() {
  static WorkerModule<COutputThread> module("output module", &GiveSettings);
  return module;
}

}  // namespace

void StartModule() { Module().Start(); }
void StopModule() { Module().Stop(); }

}  // namespace pvex::workermodule
