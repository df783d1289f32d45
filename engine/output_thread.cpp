#include "engine/output_thread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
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
uint8_t LampValue(bool lit, bool lampTest, bool invert) { return (lit || lampTest) != invert ? 1 : 0; }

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

// How the worker drives port p of a device.
enum class PortUse : uint8_t {
  kNone,     // absent, an input port, or a mode without outputs
  kDirect,   // 15 lamps
  kDisplay,  // 7-segment displays (a multiplexed port in the display mode)
  kMux,      // 56 lamps with levels
};

PortUse UseOfPort(const CDevice& device, size_t p) {
  if (device.status.portPresent[p] == 0 || device.status.portIsInput[p] != 0) return PortUse::kNone;
  switch (device.status.portMode[p]) {
    case 0:
      return PortUse::kDirect;
    case 1:
      return device.portConditions[p].appliedOverride == 1 ? PortUse::kDisplay : PortUse::kMux;
    default:
      return PortUse::kNone;
  }
}

// Identify: what every display shows while lit (all segments and points of seven digits) and
// while dark, and the level of lit lamps and displays.
constexpr const char* kIdentifyLitText = "8.8.8.8.8.8.8.";
constexpr const char* kIdentifyDarkText = "       ";
constexpr uint8_t kIdentifyLevel = 10;

}  // namespace

// The outputs of one port and the arrays of their kind.
struct COutputThread::PortOutputs {
  size_t port;
  size_t first;  // outputs first .. first+count-1
  size_t count;
  const uint32_t* hardwareEnabled;
  const uint32_t* itemDisabled;
  const OutputConditions* conditions;
  const TokenOutputSettings* tokens;
  const OffsetOutputSettings* offsets;
  uint8_t* values;
  uint8_t* sent;
  uint32_t* states;
  uint32_t* writePending;
  OutputConditions* muxPort;  // the port's conditions on a multiplexed port, else null
};

COutputThread::COutputThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      context_(context) {}

COutputThread::~COutputThread() { KillBeforeDestruction(); }

void COutputThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
  if (context_.devices == nullptr) return;
  if (++step_ == 0) {  // numbered anew, once in 2^32 steps
    std::fill(std::begin(tokens_), std::end(tokens_), TokenRead());
    step_ = 1;
  }
  if (context_.requests != nullptr && context_.requests->identify.Pending()) {
    while (const std::optional<IdentifyRequest> request = context_.requests->identify.Take()) StartIdentify(*request);
  }
  const bool identifying = identifyCount_ != 0;  // in a register: no cost per device while none flashes
  for (size_t d = 0; d < kMaxDevices; ++d) {
    CDevice* device = context_.devices->device(d);
    if (device == nullptr || !IsConnected(*device)) continue;
    if (identifying && IdentifyStep(d)) continue;
    DriveDevice(d);
  }
}

void COutputThread::DriveDevice(size_t d) {
  CDevice& device = Device(d);
  CardDriver* driver = context_.driver;
  for (size_t p = 0; p < device.portCount(); ++p) {
    const int port = static_cast<int>(p);
    switch (UseOfPort(device, p)) {
      case PortUse::kDirect:
        EvaluateDirectPort(d, p);
        if (!TakeWritePending(device, p) || driver == nullptr) continue;
        TakeWriteResult(device, driver->WriteDirectOutput(&device.identity, port,
                                                          &device.directOutputStates[p * kDirectOutputsPerPort]));
        break;
      case PortUse::kDisplay:
        UpdateDisplayPort(d, p);
        if (!TakeWritePending(device, p) || driver == nullptr) continue;
        TakeWriteResult(device, driver->WriteDisplayOutput(&device.identity, port, device.displayText[p].c_str(),
                                                           device.displayAttribute[p]));
        PublishShownDisplayText(device, p);
        break;
      case PortUse::kMux:
        EvaluateMuxPort(d, p);
        if (!TakeWritePending(device, p) || driver == nullptr) continue;
        TakeWriteResult(device,
                        driver->WriteMuxOutput(&device.identity, port, &device.muxOutputStates[p * kMuxOutputsPerPort]));
        break;
      case PortUse::kNone:
        break;
    }
  }
}

void COutputThread::StartIdentify(const IdentifyRequest& request) {
  CDevice* device = context_.devices != nullptr ? context_.devices->device(request.slot) : nullptr;
  if (device == nullptr || device != request.device || !IsConnected(*device)) return;
  Identify& state = identify_[request.slot];
  if (state.device == device) return;
  if (state.device == nullptr) ++identifyCount_;
  state.device = device;
  state.started = clock().NowMs();
  state.phase = Identify::kNoPhase;
}

bool COutputThread::IdentifyStep(size_t d) {
  Identify& state = identify_[d];
  if (state.device == nullptr) return false;
  CDevice& device = Device(d);
  if (state.device != &device) {  // the device went while the worker was paused
    EndIdentify(d);
    return false;
  }
  const uint32_t phase = (clock().NowMs() - state.started) / kIdentifyFlashMs;
  if (phase >= 2 * kIdentifyFlashes) {
    EndIdentify(d);
    WriteAllPorts(device, PortWrite::kRestore);
    return true;
  }
  if (phase != state.phase) {
    state.phase = phase;
    WriteAllPorts(device, phase % 2 == 0 ? PortWrite::kLit : PortWrite::kDark);
  }
  return true;
}

void COutputThread::EndIdentify(size_t d) {
  identify_[d] = Identify();
  --identifyCount_;
}

void COutputThread::WriteAllPorts(CDevice& device, PortWrite what) {
  CardDriver* driver = context_.driver;
  if (driver == nullptr) return;
  const bool lit = what == PortWrite::kLit;
  for (size_t p = 0; p < device.portCount(); ++p) {
    const int port = static_cast<int>(p);
    switch (UseOfPort(device, p)) {
      case PortUse::kDirect: {
        const uint32_t* words = &device.directOutputStates[p * kDirectOutputsPerPort];
        if (what != PortWrite::kRestore) {
          for (size_t i = 0; i < kDirectOutputsPerPort; ++i) flashWords_[i] = (words[i] & ~kLampBit) | (lit ? 1 : 0);
          words = flashWords_;
        }
        TakeWriteResult(device, driver->WriteDirectOutput(&device.identity, port, words));
        break;
      }
      case PortUse::kDisplay:
        if (what == PortWrite::kRestore) {
          TakeWriteResult(device, driver->WriteDisplayOutput(&device.identity, port, device.displayText[p].c_str(),
                                                             device.displayAttribute[p]));
        } else {
          TakeWriteResult(device, driver->WriteDisplayOutput(&device.identity, port,
                                                             lit ? kIdentifyLitText : kIdentifyDarkText,
                                                             kIdentifyLevel));
        }
        break;
      case PortUse::kMux: {
        const uint32_t* words = &device.muxOutputStates[p * kMuxOutputsPerPort];
        if (what != PortWrite::kRestore) {
          constexpr uint32_t kLitBits = kLampBit | (kIdentifyLevel << kLevelShift);
          for (size_t i = 0; i < kMuxOutputsPerPort; ++i) {
            flashWords_[i] = lit ? (words[i] & ~(kLevelMask << kLevelShift)) | kLitBits : words[i] & ~kLampBit;
          }
          words = flashWords_;
        }
        TakeWriteResult(device, driver->WriteMuxOutput(&device.identity, port, words));
        break;
      }
      case PortUse::kNone:
        break;
    }
  }
}

void COutputThread::EvaluateDirectPort(size_t d, size_t p) {
  CDevice& device = Device(d);
  const PortOutputs port{p,
                         p * kDirectOutputsPerPort,
                         kDirectOutputsPerPort,
                         device.directOutputHardwareEnabled,
                         device.directOutputItemDisabled,
                         device.directOutputConditions,
                         device.directOutputTokens,
                         device.directOutputOffsets,
                         device.directOutputValues,
                         device.directOutputSent,
                         device.directOutputStates,
                         &device.portWritePending[p],
                         /*muxPort=*/nullptr};
  EvaluatePort</*kMultiplexed=*/false>(device, port);
}

void COutputThread::EvaluateMuxPort(size_t d, size_t p) {
  CDevice& device = Device(d);
  const PortOutputs port{p,
                         p * kMuxOutputsPerPort,
                         kMuxOutputsPerPort,
                         device.muxOutputHardwareEnabled,
                         device.muxOutputItemDisabled,
                         device.muxOutputConditions,
                         device.muxOutputTokens,
                         device.muxOutputOffsets,
                         device.muxOutputValues,
                         device.muxOutputSent,
                         device.muxOutputStates,
                         &device.portWritePending[p],
                         &device.portConditions[p]};
  EvaluatePort</*kMultiplexed=*/true>(device, port);
}

inline const COutputThread::TokenRead* COutputThread::TokenReadInThisStep(uint32_t tokenId) const {
  if (tokenId >= kCachedTokens || tokens_[tokenId].step != step_) return nullptr;
  return &tokens_[tokenId];
}

COutputThread::Lamp COutputThread::DeferredLamp(size_t j, const OutputConditions& conditions, bool itemDisabled,
                                                const TokenOutputSettings& token, const OffsetOutputSettings& offset) {
  Lamp lamp;
  lamp.output = j;
  lamp.source = conditions.executeTabs;
  lamp.itemDisabled = itemDisabled;
  lamp.lampTest = conditions.lampTest == 1;
  lamp.invert = conditions.invert == 1;
  lamp.level = conditions.level;
  if (lamp.source == kOutputTabToken) {
    lamp.tokenId = token.tokenId;
    lamp.mode = token.mode;
    lamp.maskOp = token.maskOp;
    lamp.mask = token.mask;
    lamp.compareOp = token.compareOp;
    lamp.compareValue = token.compareValue;
  } else {
    lamp.requestKind = offset.offset != 0 ? kReadOffset : kReadAddress;
    lamp.offsetOrAddress = offset.offset != 0 ? offset.offset : offset.address;
    lamp.size = offset.size;
    lamp.mode = offset.mode;
    lamp.maskOp = offset.maskOp;
    lamp.mask = offset.mask;
    lamp.compareOp = offset.compareOp;
    lamp.compareValue = offset.compareValue;
  }
  return lamp;
}

template <bool kMultiplexed>
void COutputThread::EvaluatePort(CDevice& device, const PortOutputs& port) {
  // The arrays in locals, so that they stay in registers: a store into a byte array could
  // otherwise change them in memory.
  const size_t first = port.first;
  const size_t end = port.first + port.count;
  const OutputConditions* const conditions = port.conditions;
  const uint32_t* const hardwareEnabled = port.hardwareEnabled;
  const uint32_t* const itemDisabled = port.itemDisabled;
  uint8_t* const values = port.values;
  uint8_t* const sent = port.sent;
  uint32_t* const states = port.states;
  size_t clearedOutput = SIZE_MAX;  // the output cleared as the port takes the display mode over
  bool changed = false;

  // Takes the value of output j into the port (an output that is not on the hardware keeps its
  // stored value), and on a multiplexed port its level.
  const auto commit = [&](size_t j, bool enabled, uint8_t value, uint8_t level, bool disabled) {
    uint8_t kept = enabled ? value : values[j];
    if constexpr (kMultiplexed) {
      if (j == clearedOutput) kept = 0;
    }
    values[j] = kept;
    uint32_t state = states[j];
    if constexpr (kMultiplexed) {
      // The level follows for disabled items too. Compared as the 7 bits it is stored in, so
      // that a level above 127 from a file does not rewrite the port on every step.
      const uint32_t levelBits = (level & kLevelMask) << kLevelShift;
      if ((state & (kLevelMask << kLevelShift)) != levelBits) {
        state = (state & ~(kLevelMask << kLevelShift)) | levelBits;
        changed = true;
      }
    }
    // A disabled item keeps its state bit; otherwise the port is written when the value differs
    // from the one last sent.
    if (!disabled) {
      if (kept != sent[j]) {
        sent[j] = kept;
        changed = true;
      }
      state = (state & ~kLampBit) | kept;
    }
    states[j] = state;
  };

  size_t deferred = 0;
  {
    std::lock_guard<std::mutex> guard(device.settingsLock);
    if constexpr (kMultiplexed) {
      // The display mode was switched on: take it over (the display path starts next step).
      OutputConditions& muxPort = *port.muxPort;
      if (muxPort.overrideSegments != muxPort.appliedOverride) {
        muxPort.appliedOverride = muxPort.overrideSegments;
        clearedOutput = first;
      }
    }
    // An output without a source tab, or not on the hardware (which keeps its value), takes its
    // value from its lamp test and invert at once, in a loop without calls; the others follow.
    uint8_t sourced[kMuxOutputsPerPort];
    size_t sourcedCount = 0;
    for (size_t j = first; j < end; ++j) {
      const OutputConditions& c = conditions[j];
      const bool enabled = hardwareEnabled[j] != 0;
      if (enabled && (c.executeTabs == kOutputTabToken || c.executeTabs == kOutputTabOffset)) {
        sourced[sourcedCount++] = static_cast<uint8_t>(j - first);
        continue;
      }
      commit(j, enabled, LampValue(false, c.lampTest == 1, c.invert == 1), c.level, itemDisabled[j] != 0);
    }
    // A lamp on a token variable read earlier in this step is evaluated here; the others whose
    // record is set are copied and evaluated once the lock is released. A non-zero token id,
    // offset or address alone makes a record set; the records without one take the full test
    // afterwards, so that this loop makes no calls.
    uint8_t unsure[kMuxOutputsPerPort];
    size_t unsureCount = 0;
    for (size_t k = 0; k < sourcedCount; ++k) {
      const size_t j = first + sourced[k];
      const OutputConditions& c = conditions[j];
      if (c.executeTabs == kOutputTabToken) {
        const TokenOutputSettings& token = port.tokens[j];
        if (token.tokenId == 0) {
          unsure[unsureCount++] = sourced[k];
          continue;
        }
        if (const TokenRead* read = TokenReadInThisStep(token.tokenId)) {
          const bool lit = CheckCondition(token.mode, token.maskOp, token.mask, token.compareOp, token.compareValue,
                                          read->value, read->lowBits);
          commit(j, true, LampValue(lit, c.lampTest == 1, c.invert == 1), c.level, itemDisabled[j] != 0);
          continue;
        }
      } else if (port.offsets[j].offset == 0 && port.offsets[j].address == 0) {
        unsure[unsureCount++] = sourced[k];
        continue;
      }
      lamps_[deferred++] = DeferredLamp(j, c, itemDisabled[j] != 0, port.tokens[j], port.offsets[j]);
    }
    for (size_t k = 0; k < unsureCount; ++k) {
      const size_t j = first + unsure[k];
      const OutputConditions& c = conditions[j];
      const bool set = c.executeTabs == kOutputTabToken ? port.tokens[j].IsSet() : port.offsets[j].IsSet();
      if (set) {
        lamps_[deferred++] = DeferredLamp(j, c, itemDisabled[j] != 0, port.tokens[j], port.offsets[j]);
      } else {
        commit(j, true, LampValue(false, c.lampTest == 1, c.invert == 1), c.level, itemDisabled[j] != 0);
      }
    }
  }
  // Outside the lock: the lamps that need a value from the simulator.
  for (size_t k = 0; k < deferred; ++k) {
    const Lamp& lamp = lamps_[k];
    const bool lit = EvaluateOutput(lamp);
    commit(lamp.output, true, LampValue(lit, lamp.lampTest, lamp.invert), lamp.level, lamp.itemDisabled);
  }
  if (changed) *port.writePending = 1;
}

bool COutputThread::EvaluateOutput(const Lamp& lamp) {
  double value = 0;
  if (lamp.source == kOutputTabToken) {
    bool faulted = false;
    value = ReadToken(lamp.tokenId, &faulted);
  } else {
    if (lamp.offsetOrAddress == 0) return false;
    uint8_t bytes[8] = {};
    if (context_.offsets != nullptr) {
      (void)ReadOffsetGuarded(*context_.offsets, static_cast<OffsetRequestKind>(lamp.requestKind), lamp.offsetOrAddress,
                              lamp.size, bytes);
    }
    value = ValueFromBytes(bytes, lamp.size);
  }
  return CheckCondition(lamp.mode, lamp.maskOp, lamp.mask, lamp.compareOp, lamp.compareValue, value);
}

void COutputThread::UpdateDisplayPort(size_t d, size_t p) {
  CDevice& device = Device(d);
  if (device.portIsMultiplexed[p] == 0) return;
  OutputConditions& port = device.portConditions[p];
  uint8_t level = 0;
  bool lampTest = false;
  bool formatted = false;
  bool displayModeLeft = false;
  size_t values = 0;
  {
    std::lock_guard<std::mutex> guard(device.settingsLock);
    level = port.level;
    lampTest = port.lampTest == 1;
    formatted = !lampTest && port.executeTabs == kOutputTabToken;
    const DisplaySettings& displays = device.portDisplays[p];
    if (formatted && displays.IsSet()) {
      // The values up to the first one without a source.
      for (const DisplayValue& from : displays.values) {
        if (from.tokenId == 0 && from.offset == 0) break;
        DisplayValue& to = displayValues_[values++];
        to.tokenId = from.tokenId;
        to.offset = from.offset;
        to.factor = from.factor;
        to.constant = from.constant;
        to.bcd = from.bcd;
        to.comms = from.comms;
        to.leadingZero = from.leadingZero;
        to.integerDigits = from.integerDigits;
        to.decimalDigits = from.decimalDigits;
        to.minimum = from.minimum;
        to.maximum = from.maximum;
      }
    }
    // The display mode was switched off: an empty text is written once, then the port returns
    // to single segments.
    if (port.overrideSegments != port.appliedOverride) {
      port.appliedOverride = port.overrideSegments;
      displayModeLeft = true;
    }
  }

  uint32_t& writePending = device.portWritePending[p];
  if (device.displayAttribute[p] != level) {
    device.displayAttribute[p] = level;
    writePending = 1;
  }
  std::string& text = device.displayText[p];
  text.clear();
  if (lampTest) {
    if (device.displayLastText[p] != kLampTestText) writePending = 1;
    text = kLampTestText;
  } else if (formatted) {
    FormatDisplays(device, p, values);
  }
  if (displayModeLeft) text.clear();
  if (device.displayLastText[p] != text) {
    device.displayLastText[p] = text;
    writePending = 1;
  }
}

void COutputThread::FormatDisplays(CDevice& device, size_t p, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const DisplayValue& value = displayValues_[i];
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

void COutputThread::PublishShownDisplayText(CDevice& device, size_t p) {
  std::lock_guard<std::mutex> guard(device.settingsLock);
  device.displayShownText[p] = device.displayText[p];
}

CDevice& COutputThread::Device(size_t d) { return *context_.devices->device(d); }

double COutputThread::ReadToken(uint32_t tokenId, bool* faulted) {
  *faulted = false;
  if (context_.host == nullptr) return 0;
  if (const TokenRead* read = TokenReadInThisStep(tokenId)) {
    *faulted = read->faulted;
    return read->value;
  }
  VariableRecord record;  // prepared by the read
  *faulted = !ReadVariableGuarded(*context_.host, tokenId, &record);
  const double value = VariableValue(record);
  if (tokenId < kCachedTokens) tokens_[tokenId] = {step_, *faulted, value, LowBitsOfValue(value)};
  return value;
}

}  // namespace pvex
