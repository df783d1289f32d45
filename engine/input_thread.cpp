#include "engine/input_thread.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "devices/card_driver.h"
#include "devices/device.h"
#include "devices/device_table.h"
#include "engine/event_actions.h"
#include "platform/clock.h"
#include "platform/log_file.h"
#include "platform/string_format.h"

namespace pvex {
namespace {

constexpr uint8_t kOn = 1;

std::string DeviceName(const CDevice& device) {
  const char* name = device.identity.deviceName;
  return std::string(name, strnlen(name, sizeof device.identity.deviceName));
}

}  // namespace

CInputThread::CInputThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      sounds_(context.media, context.shell),
      context_(context) {}

CInputThread::~CInputThread() { KillBeforeDestruction(); }

void CInputThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
  if (context_.devices == nullptr || context_.driver == nullptr) return;
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    CDevice* device = context_.devices->device(slot);
    if (device == nullptr || device->pendingRemoval != 0 || device->inputCount() == 0) continue;
    if (std::atomic_ref<uint32_t>(device->connected).load(std::memory_order_relaxed) == 0) continue;
    ReadDevice(*device);
  }
}

void CInputThread::ReadDevice(CDevice& device) {
  const std::optional<int> result = context_.driver->ReadInputData(&device.identity, delivered_);
  if (!result) return;  // the driver or its procedure is missing
  switch (*result) {
    case kReadInputNewData:
      // Published byte by byte for the send-keys worker; an unchanged delivery writes nothing.
      if (std::memcmp(delivered_, device.inputState, kMaxInputs) != 0) {
        for (size_t i = 0; i < kMaxInputs; ++i) {
          std::atomic_ref<uint8_t>(device.inputState[i]).store(delivered_[i], std::memory_order_relaxed);
        }
      }
      ScanLines(device);
      break;
    case kReadInputFailed:
      // Not read again until detection binds the card anew.
      std::atomic_ref<uint32_t>(device.connected).store(0, std::memory_order_relaxed);
      if (context_.log != nullptr) {
        context_.log->Append(
            StringPrintf("Device %s Failed! Returned error code : %d\n", DeviceName(device).c_str(), *result));
      }
      break;
    case kReadInputTimeout:
      if (context_.log != nullptr) {
        context_.log->Append(StringPrintf("DoInputThread %s - DEV_TIMEOUT\n", DeviceName(device).c_str()));
      }
      break;
    default:
      break;  // nothing new
  }
}

void CInputThread::ScanDevice(size_t slot) {
  CDevice* device = context_.devices != nullptr ? context_.devices->device(slot) : nullptr;
  if (device != nullptr) ScanLines(*device);
}

bool CInputThread::ClassifyInput(size_t slot, size_t line) {
  CDevice* device = context_.devices != nullptr ? context_.devices->device(slot) : nullptr;
  if (device == nullptr || line >= kMaxInputs) {
    due_ = DueActions();
    return false;
  }
  return Classify(*device, line);
}

void CInputThread::ScanLines(CDevice& device) {
  const size_t lines = device.inputCount();
  for (size_t i = 0; i < lines; ++i) {
    // A line that did not change has nothing due unless it is on with repeats wanted: it is
    // passed over before its flags are looked at, which keeps the unchanged lines cheap.
    const uint8_t state = device.inputState[i];
    if (state == device.inputPreviousState[i] && (state != kOn || device.inputFsKeys[i].repeatEnabled == 0)) continue;
    if (device.inputHardwareEnabled[i] == 0 || device.inputItemDisabled[i] != 0) continue;
    if (!Classify(device, i)) continue;

    const InputConditions& conditions = device.inputConditions[i];
    const uint32_t count = device.inputChangeInterval[i] < conditions.fastRotaryThreshold ? conditions.multiplier : 1;

    FsKeysSettings& keys = device.inputFsKeys[i];
    if (due_.pressDue != 0) {
      EventPressAction(context_.host, &sounds_, keys, count, clock().NowMs());
    } else if (due_.releaseDue != 0) {
      EventReleaseAction(context_.host, &sounds_, keys);
    } else if (due_.repeatDue != 0) {
      EventRepeatAction(context_.host, keys, clock().NowMs());
    }

    if (context_.offsets == nullptr) continue;
    if (due_.offsetPressDue != 0) {
      OffsetPressAction(*context_.offsets, offsetBuffers_, device.inputOffsets[i], count);
    } else if (due_.offsetReleaseDue != 0) {
      OffsetReleaseAction(*context_.offsets, offsetBuffers_, device.inputOffsets[i]);
    }
  }
}

bool CInputThread::Classify(CDevice& device, size_t line) {
  due_ = DueActions();
  const uint8_t state = device.inputState[line];
  const uint32_t tabs = device.inputConditions[line].executeTabs;
  const FsKeysSettings& keys = device.inputFsKeys[line];

  if (state == device.inputPreviousState[line]) {
    // Held: a repeat check, when the line is on and repeats are wanted.
    if (state == kOn && keys.repeatEnabled != 0 && (tabs & kInputTabFsKeys) != 0 && keys.IsSet()) {
      due_.repeatDue = 1;
      return true;
    }
    return false;
  }

  device.inputPreviousState[line] = state;
  const uint32_t now = clock().NowMs();
  std::atomic_ref<uint32_t>(device.inputChangeInterval[line])
      .store(now - device.inputChangeTime[line], std::memory_order_relaxed);
  device.inputChangeTime[line] = now;

  const bool fsKeys = (tabs & kInputTabFsKeys) != 0 && keys.IsSet();
  const bool offsets = (tabs & kInputTabOffsets) != 0 && device.inputOffsets[line].IsSet();
  if (state == kOn) {
    due_.pressDue = fsKeys ? 1 : 0;
    due_.offsetPressDue = offsets ? 1 : 0;
  } else {
    due_.releaseDue = fsKeys ? 1 : 0;
    due_.offsetReleaseDue = offsets ? 1 : 0;
  }
  return fsKeys || offsets;
}

}  // namespace pvex
