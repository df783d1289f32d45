#include "engine/send_keys_thread.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "devices/device.h"
#include "devices/device_table.h"
#include "engine/input_state_words.h"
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
    if (!ServeDevice(*device, macroLines_[slot])) return;  // a command waits
  }
}

bool CSendKeysThread::ServeDevice(CDevice& device, MacroLines& lines) {
  const size_t count = device.inputCount();
  const uint32_t version = device.settingsVersion.load(std::memory_order_acquire);
  if (lines.device != &device || lines.settingsVersion != version) {
    {
      std::lock_guard<std::mutex> guard(device.settingsLock);
      for (size_t i = 0; i < kMaxInputs; ++i) lines.withMacro.Assign(i, device.inputSendKeys[i].IsSet());
    }
    lines.device = &device;
    lines.settingsVersion = version;
    // Every line with a macro is looked at once: one that is held may repeat now.
    lines.repeating = lines.withMacro;
  }

  // The lines with a macro whose state differs from the one this worker saw last, found a word
  // of lines at a time, and the held lines that repeat.
  LineSet due = lines.repeating;
  StateWord words[StateWordsOf(kMaxInputs)];
  for (size_t w = 0; w < StateWordsOf(count); ++w) {
    words[w] = LoadStateWord(device.inputState, w);
    if (words[w] == PlainStateWord(device.sendKeysPreviousState, w)) continue;
    for (size_t i = w * kLinesPerStateWord; i < (w + 1) * kLinesPerStateWord; ++i) {
      if (LineOfStateWord(words[w], i) != device.sendKeysPreviousState[i] && lines.withMacro.Test(i)) due.Set(i);
    }
  }
  for (size_t i = due.Next(0); i < count; i = due.Next(i + 1)) {
    const uint8_t state = LineOfStateWord(words[i / kLinesPerStateWord], i);
    if (state == device.sendKeysPreviousState[i] && state != kOn) {
      lines.repeating.Reset(i);  // off and unchanged: nothing to play
      continue;
    }
    if (!ServeLine(device, lines, i, state)) return false;
  }
  return true;
}

bool CSendKeysThread::ServeLine(CDevice& device, MacroLines& lines, size_t i, uint8_t state) {
  CopyLineKeys(device, i);
  lines.repeating.Reset(i);
  if (!keys_.served) return true;  // its previous state stays, so a change is played once it is served
  uint8_t& previous = device.sendKeysPreviousState[i];
  bool completed = true;
  if (state != previous) {
    previous = state;
    if (state == kOn) {
      const uint32_t interval =
          std::atomic_ref<uint32_t>(device.inputChangeInterval[i]).load(std::memory_order_relaxed);
      completed = PlayPressMacro(interval < keys_.fastRotaryThreshold ? keys_.multiplier : 1);
    } else {
      completed = HandleRelease();
    }
  } else if (state == kOn && keys_.repeatWhileOn != 0) {
    completed = PlayPressMacro(1);
  }
  lines.repeating.Assign(i, state == kOn && keys_.repeatWhileOn != 0);
  return completed;
}

void CSendKeysThread::CopyLineKeys(const CDevice& device, size_t line) {
  device_ = &device;
  line_ = line;
  std::lock_guard<std::mutex> guard(device.settingsLock);
  const SendKeysSettings& keys = device.inputSendKeys[line];
  keys_.served = keys.IsSet() && device.inputHardwareEnabled[line] != 0 && device.inputItemDisabled[line] == 0;
  keys_.repeatWhileOn = keys.repeatWhileOn;
  keys_.forceKeysUp = keys.forceKeysUp;
  keys_.fastRotaryThreshold = device.inputConditions[line].fastRotaryThreshold;
  keys_.multiplier = device.inputConditions[line].multiplier;
}

MacroStep CSendKeysThread::CopyStep(Macro macro, size_t step) {
  std::lock_guard<std::mutex> guard(device_->settingsLock);
  const SendKeysSettings& keys = device_->inputSendKeys[line_];
  const MacroStep& from = macro == Macro::kPress ? keys.pressMacro[step] : keys.releaseMacro[step];
  MacroStep copy;
  copy.key = from.key;
  copy.alt = from.alt;
  copy.ctrl = from.ctrl;
  copy.shift = from.shift;
  copy.capsLock = from.capsLock;
  copy.numLock = from.numLock;
  copy.scrollLock = from.scrollLock;
  copy.holdDelay = from.holdDelay;
  copy.macroDelay = from.macroDelay;
  return copy;
}

bool CSendKeysThread::PlayPressMacro(uint32_t times) {
  const bool forceKeysUp = keys_.forceKeysUp != 0;
  for (uint32_t i = 0; i < times; ++i) {
    if (!PlayMacro(Macro::kPress, forceKeysUp)) return false;
  }
  // With forceKeysUp clear the keys stay down on purpose, until the release handling.
  if (!forceKeysUp) leftDown_ |= held_;
  held_.reset();
  return true;
}

bool CSendKeysThread::HandleRelease() {
  if (keys_.forceKeysUp != 0) {
    const bool completed = PlayMacro(Macro::kRelease, /*forceKeysUp=*/true);
    held_.reset();
    return completed;
  }
  // The press macro left its keys down: up they go, key first, then its modifiers.
  for (size_t i = 0; i < kMacroSteps; ++i) {
    const MacroStep step = CopyStep(Macro::kPress, i);
    if (step.key == 0) continue;
    Up(step.key);
    if (step.alt != 0) Up(kKeyAlt);
    if (step.shift != 0) Up(kKeyShift);
    if (step.ctrl != 0) Up(kKeyCtrl);
  }
  held_.reset();
  return true;
}

bool CSendKeysThread::PlayMacro(Macro macro, bool forceKeysUp) {
  for (size_t i = 0; i < kMacroSteps; ++i) {
    const MacroStep step = CopyStep(macro, i);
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
