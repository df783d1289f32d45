#pragma once

// The send-keys worker: types an input line's key macros into whichever window has the
// keyboard focus. The press macro plays when the line turns on (`multiplier` times after a
// fast change, and again on every pass while it stays on with repeatWhileOn); when it turns off
// either the release macro plays or, with forceKeysUp clear, the keys the press macro left down
// go up. The worker compares the input states with its own previous states, so a change that
// lasts is seen even when a long macro held the worker up.
//
// Macros play whenever a line's SendKeysSettings record is set; the "Send Keys Tab" switch of
// the Conditions page (kInputTabSendKeys) is stored but not consulted, so that the macros of
// existing configuration files, whose switch was never needed, keep playing.
//
// A playback ends early when a command (pause, stop) waits for the worker: every key it holds
// down goes up again and the pass ends, so a configuration load is never held up by a macro's
// delays. The change stays handled; it is not played again after the pause.
//
// A pass does not read every line's record: it compares a word of input states at a time with
// its own previous states and looks only at the lines that differ and have a macro, and at the
// held lines that repeat. For each device it keeps the set of lines whose record is set, rebuilt
// when the device's settingsVersion changes (then every line with a macro is looked at once,
// so a line whose keys were set while it was on plays, and a held one starts repeating).
//
// Threads: the work step runs on the worker's thread and is the only user of the keyboard port
// and the only writer of sendKeysPreviousState; it reads inputState (engine/input_state_words.h),
// inputChangeInterval and `connected` with atomic loads while the input worker writes them. It
// copies a line's settings and item flags, and each macro step as it plays it, under the
// device's settingsLock (devices/settings_change.h), and plays from the copies outside the lock.
// Devices marked pendingRemoval are still served.

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "devices/device_records.h"
#include "devices/settings_records.h"
#include "engine/line_set.h"
#include "engine/thread.h"
#include "engine/worker_context.h"

namespace pvex {

class CDevice;

class CSendKeysThread : public CThreadDerived {
 public:
  // owner: the application object (kept, not used); context: what the work step reaches.
  CSendKeysThread(void* owner, uint32_t userValue, WorkerContext& context);
  ~CSendKeysThread() override;

  // One pass over all devices, run by the command loop while the worker is set running; public
  // for tests.
  void WorkStep() override;

 protected:
  const char* ThreadName() const override { return "SendKeysThread"; }
  // The command loop, then the keys still left down for a release that will not come now.
  uint32_t ThreadBody() override;

 private:
  // Per device slot: the lines whose SendKeysSettings record is set, as of the device and
  // settingsVersion named, and the lines to look at on every pass (held with repeatWhileOn).
  struct MacroLines {
    const CDevice* device = nullptr;
    uint32_t settingsVersion = 0;
    LineSet withMacro;
    LineSet repeating;
  };
  // What a line's settings and item flags say, as copied under the device's lock.
  struct LineKeys {
    bool served = false;  // the record is set, the line is on the hardware and not disabled
    uint32_t repeatWhileOn = 0;
    uint32_t forceKeysUp = 1;
    uint8_t fastRotaryThreshold = 0;
    uint8_t multiplier = 1;
  };
  enum class Macro { kPress, kRelease };

  // False when a playback ended early (a command waits).
  bool ServeDevice(CDevice& device, MacroLines& lines);
  bool ServeLine(CDevice& device, MacroLines& lines, size_t line, uint8_t state);
  // Copies the line's settings into keys_; the line's macro steps are copied from then on.
  void CopyLineKeys(const CDevice& device, size_t line);
  // One step of the line's macro, copied under the device's lock just before it plays (without
  // its display text).
  MacroStep CopyStep(Macro macro, size_t step);

  // Each returns false when the playback ended early (every key it held is up again).
  bool PlayPressMacro(uint32_t times);
  bool HandleRelease();
  bool PlayMacro(Macro macro, bool forceKeysUp);
  bool PlayStep(const MacroStep& step, bool forceKeysUp);
  void SetLock(uint8_t lockKey, bool wanted);
  void Down(uint8_t key);
  void Up(uint8_t key);
  bool Wait(int32_t milliseconds);
  void LetUpHeldKeys();

  uint32_t lastPassTime_ = 0;
  WorkerContext& context_;
  Keyboard* keyboard_ = nullptr;  // context_.keyboard during a pass
  std::bitset<256> held_;         // keys the playback in progress holds down
  std::bitset<256> leftDown_;     // keys completed press macros left down for their release
  MacroLines macroLines_[kMaxDevices];
  const CDevice* device_ = nullptr;  // the device and line being served, and its settings
  size_t line_ = 0;
  LineKeys keys_;
};

}  // namespace pvex
