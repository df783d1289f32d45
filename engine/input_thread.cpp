/*
 * Runs the input worker. Each pass reads the lines of every connected device from the card driver
 * and publishes them to inputState. It then runs the due FS Keys and offset actions for each line
 * that changed, or that is held and may repeat. A line's settings are first copied into line_
 * under settingsLock, so the actions run on a private copy without holding the lock. Only
 * lastRepeatTime is written back to the device. Classify compares inputState with
 * inputPreviousState, records the change time and interval, and fills due_, which ProcessLine then
 * acts on.
 */
#include "engine/input_thread.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "devices/card_driver.h"
#include "devices/device.h"
#include "devices/device_table.h"
#include "engine/event_actions.h"
#include "engine/input_state_words.h"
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

// When the context gives no clock, the system clock is used.
CInputThread::CInputThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      sounds_(context.media, context.shell),
      context_(context) {}

// This runs in the derived destructor, so the thread is stopped before this class's members, such
// as sounds_ and line_, are destroyed.
CInputThread::~CInputThread() { KillBeforeDestruction(); }

void CInputThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
  if (context_.devices == nullptr) return;
  // Test requests run before the driver check, so they work even with no driver.
  if (context_.requests != nullptr && context_.requests->inputTests.Pending()) {
    while (const std::optional<InputTestRequest> request = context_.requests->inputTests.Take()) RunTest(*request);
  }
  if (context_.driver == nullptr) return;
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    CDevice* device = context_.devices->device(slot);
    // The flags are read atomically because other threads write them while this worker runs.
    if (device == nullptr || device->inputCount() == 0 ||
        std::atomic_ref<uint32_t>(device->pendingRemoval).load(std::memory_order_relaxed) != 0) {
      continue;
    }
    // A device whose read failed stays skipped until connected is set again.
    if (std::atomic_ref<uint32_t>(device->connected).load(std::memory_order_relaxed) == 0) continue;
    ReadDevice(*device, repeating_[slot]);
  }
}

void CInputThread::ReadDevice(CDevice& device, RepeatingLines& repeating) {
  // The driver fills delivered_, the worker's own buffer. It reaches the device only when there is
  // new data.
  const std::optional<int> result = context_.driver->ReadInputData(&device.identity, delivered_);
  if (!result) return;  // the driver or its procedure is missing
  switch (*result) {
    case kReadInputNewData:
      PublishStates(device);
      ScanLines(device, repeating);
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

// Only the words that changed are written, so an unchanged delivery writes nothing.
void CInputThread::PublishStates(CDevice& device) {
  // A plain read of inputState is enough here because this worker is its only writer. The atomic
  // store lets the send-keys worker read the same word at the same time.
  for (size_t w = 0; w < StateWordsOf(kMaxInputs); ++w) {
    const StateWord delivered = PlainStateWord(delivered_, w);
    if (delivered != PlainStateWord(device.inputState, w)) StoreStateWord(device.inputState, w, delivered);
  }
}

// Scans a slot against its current inputState without reading the driver.
void CInputThread::ScanDevice(size_t slot) {
  CDevice* device = context_.devices != nullptr ? context_.devices->device(slot) : nullptr;
  if (device != nullptr) ScanLines(*device, repeating_[slot]);
}

// An empty slot or an out-of-range line clears due_ and returns false.
bool CInputThread::ClassifyInput(size_t slot, size_t line) {
  CDevice* device = context_.devices != nullptr ? context_.devices->device(slot) : nullptr;
  if (device == nullptr || line >= kMaxInputs) {
    due_ = DueActions();
    return false;
  }
  CopyLineSettings(*device, line);
  return Classify(*device, line);
}

void CInputThread::ScanLines(CDevice& device, RepeatingLines& repeating) {
  const size_t lines = device.inputCount();
  // The lines that may repeat, as the device's settings say now.
  const uint32_t version = device.settingsVersion.load(std::memory_order_acquire);
  // The repeat set is rebuilt only for a different device object or a new settingsVersion. It then
  // rereads repeatEnabled for every line under the lock.
  if (repeating.device != &device || repeating.settingsVersion != version) {
    std::lock_guard<std::mutex> guard(device.settingsLock);
    for (size_t i = 0; i < kMaxInputs; ++i) repeating.lines.Assign(i, device.inputFsKeys[i].repeatEnabled != 0);
    repeating.device = &device;
    repeating.settingsVersion = version;
  }
  // Only lines that changed, and held lines that may repeat, can have something due; the others
  // are passed over a word at a time.
  LineSet candidates = repeating.lines;
  // One comparison per word: with 8-byte words, 64 unchanged lines cost 8 comparisons.
  for (size_t w = 0; w < StateWordsOf(lines); ++w) {
    const StateWord states = PlainStateWord(device.inputState, w);
    if (states == PlainStateWord(device.inputPreviousState, w)) continue;
    for (size_t i = w * kLinesPerStateWord; i < (w + 1) * kLinesPerStateWord; ++i) {
      // Within a changed word, only the lines that actually differ become candidates.
      if (device.inputState[i] != device.inputPreviousState[i]) candidates.Set(i);
    }
  }
  // The loop stops at the device's line count, so candidates beyond its inputs are ignored.
  for (size_t i = candidates.Next(0); i < lines; i = candidates.Next(i + 1)) {
    // A held line that is off has nothing due, so it is skipped before any settings are copied.
    if (device.inputState[i] == device.inputPreviousState[i] && device.inputState[i] != kOn) continue;
    ProcessLine(device, i);
    // Refreshed from the copy just made, so a repeat change reaches the set without waiting for a
    // version change.
    repeating.lines.Assign(i, line_.fsKeys.repeatEnabled != 0);
  }
}

void CInputThread::ProcessLine(CDevice& device, size_t i) {
  CopyLineSettings(device, i);
  if (device.inputState[i] == device.inputPreviousState[i] && line_.fsKeys.repeatEnabled == 0) return;
  // Classify is not reached here, so inputPreviousState keeps its old value and the line's change
  // is still seen once the line is enabled again.
  if (line_.hardwareEnabled == 0 || line_.itemDisabled != 0) return;
  if (!Classify(device, i)) return;

  // Classify has just stored the interval. With threshold 100 and multiplier 4, a change 40 ms
  // after the last one sends 4 times; after 150 ms it sends once.
  const uint32_t count = device.inputChangeInterval[i] < line_.fastRotaryThreshold ? line_.multiplier : 1;
  FsKeysSettings& keys = line_.fsKeys;
  // At most one FS Keys action per pass, since Classify sets press, release and repeat
  // exclusively.
  if (due_.pressDue != 0) {
    EventPressAction(context_.host, &sounds_, keys, count, clock().NowMs());
  } else if (due_.releaseDue != 0) {
    EventReleaseAction(context_.host, &sounds_, keys);
  } else if (due_.repeatDue != 0) {
    EventRepeatAction(context_.host, keys, clock().NowMs());
  }
  // The repeat timing is the worker's own, kept in the line's record.
  device.inputFsKeys[i].lastRepeatTime = keys.lastRepeatTime;

  // With no offsets target, only the FS Keys actions run.
  if (context_.offsets == nullptr) return;
  if (due_.offsetPressDue != 0) {
    OffsetPressAction(*context_.offsets, offsetBuffers_, line_.offsets, count);
  } else if (due_.offsetReleaseDue != 0) {
    OffsetReleaseAction(*context_.offsets, offsetBuffers_, line_.offsets);
  }
}

void CInputThread::RunTest(const InputTestRequest& request) {
  CDevice* device = context_.devices != nullptr ? context_.devices->device(request.slot) : nullptr;
  // The slot must still hold the device the request named, so a request queued before the table
  // changed does nothing.
  if (device == nullptr || device != request.device || request.line >= device->inputCount()) return;
  CopyLineSettings(*device, request.line);
  // The actions work on the copy: the line's lastRepeatTime is not written back.
  if (request.kind == InputTestKind::kFsKeys) {
    EventPressAction(context_.host, &sounds_, line_.fsKeys, /*count=*/1, clock().NowMs());
    // A null player here means a test opens only the press file.
    EventReleaseAction(context_.host, /*sounds=*/nullptr, line_.fsKeys);
  } else if (context_.offsets != nullptr) {
    OffsetPressAction(*context_.offsets, offsetBuffers_, line_.offsets, /*count=*/1);
    OffsetReleaseAction(*context_.offsets, offsetBuffers_, line_.offsets);
  }
}

void CInputThread::CopyLineSettings(const CDevice& device, size_t line) {
  FsKeysSettings& keys = line_.fsKeys;
  OffsetSettings& offsets = line_.offsets;
  {
    // One lock hold makes the copy consistent. Only the fields the actions use are copied; notes
    // and event names are not.
    std::lock_guard<std::mutex> guard(device.settingsLock);
    line_.hardwareEnabled = device.inputHardwareEnabled[line];
    line_.itemDisabled = device.inputItemDisabled[line];
    const InputConditions& conditions = device.inputConditions[line];
    line_.executeTabs = conditions.executeTabs;
    line_.fastRotaryThreshold = conditions.fastRotaryThreshold;
    line_.multiplier = conditions.multiplier;
    const FsKeysSettings& fsKeys = device.inputFsKeys[line];
    line_.fsKeysSet = fsKeys.IsSet();
    keys.pressEventId = fsKeys.pressEventId;
    keys.releaseEventId = fsKeys.releaseEventId;
    keys.pressParameter = fsKeys.pressParameter;
    keys.releaseParameter = fsKeys.releaseParameter;
    keys.pressFile = fsKeys.pressFile;
    keys.releaseFile = fsKeys.releaseFile;
    keys.repeatRate = fsKeys.repeatRate;
    keys.repeatEnabled = fsKeys.repeatEnabled;
    const OffsetSettings& source = device.inputOffsets[line];
    line_.offsetsSet = source.IsSet();
    offsets.pressOffset = source.pressOffset;
    offsets.releaseOffset = source.releaseOffset;
    offsets.pressAddress = source.pressAddress;
    offsets.releaseAddress = source.releaseAddress;
    offsets.pressSize = source.pressSize;
    offsets.releaseSize = source.releaseSize;
    offsets.pressMask = source.pressMask;
    offsets.releaseMask = source.releaseMask;
    offsets.pressMaskOp = source.pressMaskOp;
    offsets.releaseMaskOp = source.releaseMaskOp;
    offsets.pressAction = source.pressAction;
    offsets.releaseAction = source.releaseAction;
    offsets.pressSetValue = source.pressSetValue;
    offsets.releaseSetValue = source.releaseSetValue;
    offsets.pressIncrement = source.pressIncrement;
    offsets.pressDecrement = source.pressDecrement;
    offsets.releaseIncrement = source.releaseIncrement;
    offsets.releaseDecrement = source.releaseDecrement;
  }
  // Read outside the lock because only this worker writes it.
  keys.lastRepeatTime = device.inputFsKeys[line].lastRepeatTime;  // the worker's own
}

bool CInputThread::Classify(CDevice& device, size_t line) {
  due_ = DueActions();
  const uint8_t state = device.inputState[line];
  const uint32_t tabs = line_.executeTabs;
  // FS Keys actions need both the tab bit and a record that IsSet() accepts.
  const bool fsKeysTab = (tabs & kInputTabFsKeys) != 0 && line_.fsKeysSet;

  if (state == device.inputPreviousState[line]) {
    // Held: a repeat check, when the line is on and repeats are wanted.
    if (state == kOn && line_.fsKeys.repeatEnabled != 0 && fsKeysTab) {
      due_.repeatDue = 1;
      return true;
    }
    return false;
  }

  // The new state is stored before any action runs, so each change is acted on once.
  device.inputPreviousState[line] = state;
  const uint32_t now = clock().NowMs();
  // The interval is the time between the last two changes: changes at 1000 and 1040 ms give 40.
  // The store is atomic because other threads may read it.
  std::atomic_ref<uint32_t>(device.inputChangeInterval[line])
      .store(now - device.inputChangeTime[line], std::memory_order_relaxed);
  device.inputChangeTime[line] = now;

  const bool offsets = (tabs & kInputTabOffsets) != 0 && line_.offsetsSet;
  if (state == kOn) {
    due_.pressDue = fsKeysTab ? 1 : 0;
    due_.offsetPressDue = offsets ? 1 : 0;
  } else {
    due_.releaseDue = fsKeysTab ? 1 : 0;
    due_.offsetReleaseDue = offsets ? 1 : 0;
  }
  // True when at least one action is due for this change.
  return fsKeysTab || offsets;
}

}  // namespace pvex
