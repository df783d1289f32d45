#include "engine/send_keys_thread.h"

#include <algorithm>
#include <atomic>

#include "devices/device.h"
#include "devices/device_table.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace pvex {
namespace {

constexpr uint8_t kOn = 1;
// Waits are cut into slices of the worker's pace, so that a waiting command ends them soon.
constexpr uint32_t kWaitSliceMs = 10;

}  // namespace

CSendKeysThread::CSendKeysThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      context_(context) {}

CSendKeysThread::~CSendKeysThread() { KillBeforeDestruction(); }

uint32_t CSendKeysThread::ThreadBody() {
  const uint32_t exitCode = CThreadDerived::ThreadBody();
  // A button held at the module's stop would otherwise leave its keys down in the system after
  // the simulator has gone.
  if (context_.keyboard != nullptr) {
    for (size_t key = leftDown_.size(); key-- > 0;) {
      if (leftDown_.test(key)) context_.keyboard->KeyUp(static_cast<uint8_t>(key));
    }
  }
  leftDown_.reset();
  return exitCode;
}

void CSendKeysThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
  keyboard_ = context_.keyboard;
  if (context_.devices == nullptr || keyboard_ == nullptr) return;
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    CDevice* device = context_.devices->device(slot);
    if (device == nullptr || device->inputCount() == 0) continue;
    if (std::atomic_ref<uint32_t>(device->connected).load(std::memory_order_relaxed) == 0) continue;
    const size_t lines = device->inputCount();
    for (size_t i = 0; i < lines; ++i) {
      const SendKeysSettings& keys = device->inputSendKeys[i];
      if (device->inputHardwareEnabled[i] == 0 || device->inputItemDisabled[i] != 0 || !keys.IsSet()) continue;
      const uint8_t state = std::atomic_ref<uint8_t>(device->inputState[i]).load(std::memory_order_relaxed);
      bool completed = true;
      if (state != device->sendKeysPreviousState[i]) {
        device->sendKeysPreviousState[i] = state;
        if (state == kOn) {
          const InputConditions& conditions = device->inputConditions[i];
          const uint32_t interval =
              std::atomic_ref<uint32_t>(device->inputChangeInterval[i]).load(std::memory_order_relaxed);
          completed = PlayPressMacro(keys, interval < conditions.fastRotaryThreshold ? conditions.multiplier : 1);
        } else {
          completed = HandleRelease(keys);
        }
      } else if (state == kOn && keys.repeatWhileOn != 0) {
        completed = PlayPressMacro(keys, 1);
      }
      if (!completed) return;  // a command waits
    }
  }
}

bool CSendKeysThread::PlayPressMacro(const SendKeysSettings& keys, uint32_t times) {
  for (uint32_t i = 0; i < times; ++i) {
    if (!PlayMacro(keys.pressMacro, keys.forceKeysUp != 0)) return false;
  }
  // With forceKeysUp clear the keys stay down on purpose, until the release handling.
  if (keys.forceKeysUp == 0) leftDown_ |= held_;
  held_.reset();
  return true;
}

bool CSendKeysThread::HandleRelease(const SendKeysSettings& keys) {
  if (keys.forceKeysUp != 0) {
    const bool completed = PlayMacro(keys.releaseMacro, /*forceKeysUp=*/true);
    held_.reset();
    return completed;
  }
  // The press macro left its keys down: up they go, key first, then its modifiers.
  for (const MacroStep& step : keys.pressMacro) {
    if (step.key == 0) continue;
    Up(step.key);
    if (step.alt != 0) Up(kKeyAlt);
    if (step.shift != 0) Up(kKeyShift);
    if (step.ctrl != 0) Up(kKeyCtrl);
  }
  held_.reset();
  return true;
}

bool CSendKeysThread::PlayMacro(const MacroStep (&steps)[kMacroSteps], bool forceKeysUp) {
  for (const MacroStep& step : steps) {
    if (step.key == 0) continue;
    if (!PlayStep(step, forceKeysUp)) {
      LetUpHeldKeys();
      return false;
    }
  }
  return true;
}

bool CSendKeysThread::PlayStep(const MacroStep& step, bool forceKeysUp) {
  SetLock(kKeyCapsLock, step.capsLock != 0);
  SetLock(kKeyNumLock, step.numLock != 0);
  SetLock(kKeyScrollLock, step.scrollLock != 0);
  if (step.alt != 0) Down(kKeyAlt);
  if (step.shift != 0) Down(kKeyShift);
  if (step.ctrl != 0) Down(kKeyCtrl);
  Down(step.key);
  if (forceKeysUp) {
    if (!Wait(step.holdDelay)) return false;
    Up(step.key);
    if (step.alt != 0) Up(kKeyAlt);
    if (step.shift != 0) Up(kKeyShift);
    if (step.ctrl != 0) Up(kKeyCtrl);
  }
  return Wait(step.macroDelay);
}

void CSendKeysThread::SetLock(uint8_t lockKey, bool wanted) {
  if (keyboard_->IsToggled(lockKey) == wanted) return;
  keyboard_->KeyDown(lockKey);  // a tap toggles the lock
  keyboard_->KeyUp(lockKey);
}

void CSendKeysThread::Down(uint8_t key) {
  keyboard_->KeyDown(key);
  held_.set(key);
}

void CSendKeysThread::Up(uint8_t key) {
  keyboard_->KeyUp(key);
  held_.reset(key);
  leftDown_.reset(key);
}

bool CSendKeysThread::Wait(int32_t milliseconds) {
  // A negative delay from a file is no wait (as an unsigned number it would be weeks).
  uint32_t remaining = milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0;
  while (remaining > 0) {
    if (CommandPending()) return false;
    const uint32_t slice = std::min(remaining, kWaitSliceMs);
    clock().SleepMs(slice);
    remaining -= slice;
  }
  return true;
}

void CSendKeysThread::LetUpHeldKeys() {
  for (size_t key = held_.size(); key-- > 0;) {
    if (held_.test(key)) keyboard_->KeyUp(static_cast<uint8_t>(key));
  }
  held_.reset();
}

}  // namespace pvex
