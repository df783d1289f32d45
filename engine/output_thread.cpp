#include "engine/output_thread.h"

#include <atomic>
#include <optional>

#include "devices/card_driver.h"
#include "devices/device_table.h"
#include "engine/display_format.h"
#include "engine/lamp_condition.h"
#include "engine/variable_value.h"
#include "platform/clock.h"

namespace pvex {
namespace {

// Port p's outputs are 15*p .. 15*p+14 and 56*p .. 56*p+55; with at most kMaxPorts ports
// (CDevice::portCount clamps) they stay inside the arrays.
static_assert(kMaxPorts * kDirectOutputsPerPort <= kMaxDirectOutputs, "direct outputs of every port fit");
static_assert(kMaxPorts * kMuxOutputsPerPort <= kMaxMuxOutputs, "multiplexed outputs of every port fit");

constexpr uint32_t kLampBit = 0x01;
constexpr uint32_t kLevelShift = 1;
constexpr uint32_t kLevelMask = 0x7F;  // 7 bits above the lamp bit
constexpr const char* kLampTestText = "8888888";

// The value of a lamp from whether its source lights it, its lamp test and its invert.
uint8_t LampValue(bool lit, const OutputConditions& conditions) {
  const uint8_t value = lit || conditions.lampTest == 1 ? 1 : 0;
  return conditions.invert == 1 ? 1 - value : value;
}

// Takes a lamp's value into the port's words unless the item is disabled; marks the port for
// writing when the value differs from the one last sent.
void CommitLamp(uint8_t value, uint8_t& sent, uint32_t& state, uint32_t itemDisabled, uint32_t& writePending) {
  if (itemDisabled != 0) return;
  if (value != sent) {
    sent = value;
    writePending = 1;
  }
  state = (state & ~kLampBit) | value;
}

// Clears the port's mark; true when it was set.
bool TakeWritePending(CDevice& device, size_t p) {
  if (device.portWritePending[p] == 0) return false;
  device.portWritePending[p] = 0;
  return true;
}

// A missing procedure (or no driver at all) counts as result 0. `connected` is shared with the
// input and send-keys workers, which read it (and the input worker clears it) atomically.
void TakeWriteResult(CDevice& device, std::optional<int> result) {
  if (result.value_or(0) == kWriteFailed)
    std::atomic_ref<uint32_t>(device.connected).store(0, std::memory_order_relaxed);
}

bool IsConnected(CDevice& device) {
  return std::atomic_ref<uint32_t>(device.connected).load(std::memory_order_relaxed) != 0;
}

}  // namespace

COutputThread::COutputThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      context_(context) {}

COutputThread::~COutputThread() { KillBeforeDestruction(); }

void COutputThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
  if (context_.devices == nullptr) return;
  for (size_t d = 0; d < kMaxDevices; ++d) {
    CDevice* device = context_.devices->device(d);
    if (device != nullptr && IsConnected(*device)) DriveDevice(d);
  }
}

void COutputThread::DriveDevice(size_t d) {
  CDevice& device = Device(d);
  CardDriver* driver = context_.driver;
  for (size_t p = 0; p < device.portCount(); ++p) {
    if (device.status.portPresent[p] == 0 || device.status.portIsInput[p] != 0) continue;
    const int port = static_cast<int>(p);
    const uint8_t mode = device.status.portMode[p];
    if (mode == 0) {
      EvaluateDirectPort(d, p);
      if (!TakeWritePending(device, p) || driver == nullptr) continue;
      TakeWriteResult(device, driver->WriteDirectOutput(&device.identity, port,
                                                        &device.directOutputStates[p * kDirectOutputsPerPort]));
    } else if (mode == 1 && device.portConditions[p].appliedOverride == 1) {
      UpdateDisplayPort(d, p);
      if (!TakeWritePending(device, p) || driver == nullptr) continue;
      TakeWriteResult(device, driver->WriteDisplayOutput(&device.identity, port, device.displayText[p].c_str(),
                                                         device.displayAttribute[p]));
    } else if (mode == 1) {
      EvaluateMuxPort(d, p);
      if (!TakeWritePending(device, p) || driver == nullptr) continue;
      TakeWriteResult(device,
                      driver->WriteMuxOutput(&device.identity, port, &device.muxOutputStates[p * kMuxOutputsPerPort]));
    }
  }
}

void COutputThread::EvaluateDirectPort(size_t d, size_t p) {
  CDevice& device = Device(d);
  const size_t first = p * kDirectOutputsPerPort;
  for (size_t j = first; j < first + kDirectOutputsPerPort; ++j) {
    const OutputConditions& conditions = device.directOutputConditions[j];
    if (device.directOutputHardwareEnabled[j] != 0) {
      device.directOutputValues[j] =
          LampValue(EvaluateOutput(kDirectOutputKind, conditions.executeTabs, d, j), conditions);
    }
    CommitLamp(device.directOutputValues[j], device.directOutputSent[j], device.directOutputStates[j],
               device.directOutputItemDisabled[j], device.portWritePending[p]);
  }
}

void COutputThread::EvaluateMuxPort(size_t d, size_t p) {
  CDevice& device = Device(d);
  OutputConditions& port = device.portConditions[p];
  const size_t first = p * kMuxOutputsPerPort;
  for (size_t j = first; j < first + kMuxOutputsPerPort; ++j) {
    const OutputConditions& conditions = device.muxOutputConditions[j];
    if (device.muxOutputHardwareEnabled[j] != 0) {
      device.muxOutputValues[j] = LampValue(EvaluateOutput(kMuxOutputKind, conditions.executeTabs, d, j), conditions);
    }
    // The display mode was switched on: take it over (the display path starts next step).
    if (port.overrideSegments != port.appliedOverride) {
      device.muxOutputValues[j] = 0;
      port.appliedOverride = port.overrideSegments;
    }
    // The level follows for disabled items too. Compared as the 7 bits it is stored in, so that
    // a level above 127 from a file does not rewrite the port on every step.
    uint32_t& state = device.muxOutputStates[j];
    const uint32_t level = (conditions.level & kLevelMask) << kLevelShift;
    if ((state & (kLevelMask << kLevelShift)) != level) {
      state = (state & ~(kLevelMask << kLevelShift)) | level;
      device.portWritePending[p] = 1;
    }
    CommitLamp(device.muxOutputValues[j], device.muxOutputSent[j], state, device.muxOutputItemDisabled[j],
               device.portWritePending[p]);
  }
}

bool COutputThread::EvaluateOutput(uint32_t kind, uint32_t source, size_t d, size_t j) {
  CDevice& device = Device(d);
  const bool direct = kind == kDirectOutputKind;
  const TokenOutputSettings& token = direct ? device.directOutputTokens[j] : device.muxOutputTokens[j];
  const OffsetOutputSettings& offset = direct ? device.directOutputOffsets[j] : device.muxOutputOffsets[j];

  bool result = false;
  if (source == kOutputTabToken && token.IsSet()) {
    bool faulted = false;
    const double value = ReadToken(token.tokenId, &faulted);
    result = CheckCondition(token.mode, token.maskOp, token.mask, token.compareOp, token.compareValue, value);
  }
  if (source != kOutputTabOffset || !offset.IsSet()) return result;

  OffsetRequestKind requestKind = kReadOffset;
  uint32_t where = offset.offset;
  if (where == 0) {
    requestKind = kReadAddress;
    where = offset.address;
  }
  if (where == 0) return false;
  uint8_t bytes[8] = {};
  if (context_.offsets != nullptr) (void)ReadOffsetGuarded(*context_.offsets, requestKind, where, offset.size, bytes);
  const double value = ValueFromBytes(bytes, offset.size);
  return CheckCondition(offset.mode, offset.maskOp, offset.mask, offset.compareOp, offset.compareValue, value);
}

void COutputThread::UpdateDisplayPort(size_t d, size_t p) {
  CDevice& device = Device(d);
  if (device.portIsMultiplexed[p] == 0) return;
  OutputConditions& port = device.portConditions[p];
  uint32_t& writePending = device.portWritePending[p];
  if (device.displayAttribute[p] != port.level) {
    device.displayAttribute[p] = port.level;
    writePending = 1;
  }
  std::string& text = device.displayText[p];
  text.clear();
  if (port.lampTest == 1) {
    if (device.displayLastText[p] != kLampTestText) writePending = 1;
    text = kLampTestText;
  } else if (port.executeTabs == kOutputTabToken) {
    FormatDisplays(d, p);
  }
  // The display mode was switched off: an empty text is written once, then the port returns
  // to single segments.
  if (port.overrideSegments != port.appliedOverride) {
    port.appliedOverride = port.overrideSegments;
    text.clear();
  }
  if (device.displayLastText[p] != text) {
    device.displayLastText[p] = text;
    writePending = 1;
  }
}

void COutputThread::FormatDisplays(size_t d, size_t p) {
  CDevice& device = Device(d);
  const DisplaySettings& displays = device.portDisplays[p];
  if (!displays.IsSet()) return;
  for (const DisplayValue& value : displays.values) {
    if (value.tokenId == 0 && value.offset == 0) break;
    bool faulted = false;
    double x = 0;
    if (value.tokenId != 0) {
      x = ReadToken(value.tokenId, &faulted);
    } else if (context_.offsets != nullptr) {
      uint8_t bytes[8];
      faulted = !ReadOffsetGuarded(*context_.offsets, kReadOffset, value.offset, /*size=*/8, bytes);
      x = ValueFromBytes(bytes, 8);
    }
    if (faulted) break;
    device.displayText[p] += FormatDisplayValue(x, value);
  }
}

CDevice& COutputThread::Device(size_t d) { return *context_.devices->device(d); }

double COutputThread::ReadToken(uint32_t tokenId, bool* faulted) {
  *faulted = false;
  if (context_.host == nullptr) return 0;
  VariableRecord record;  // prepared by the read
  *faulted = !ReadVariableGuarded(*context_.host, tokenId, &record);
  return VariableValue(record);
}

}  // namespace pvex
