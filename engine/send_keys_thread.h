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
// Threads: the work step runs on the worker's thread and is the only user of the keyboard port
// and the only writer of sendKeysPreviousState; it reads inputState, inputChangeInterval and
// `connected` with atomic loads while the input worker writes them. Devices marked
// pendingRemoval are still served.

#include <bitset>
#include <cstdint>

#include "devices/settings_records.h"
#include "engine/thread.h"
#include "engine/worker_context.h"

namespace pvex {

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
  // Each returns false when the playback ended early (every key it held is up again).
  bool PlayPressMacro(const SendKeysSettings& keys, uint32_t times);
  bool HandleRelease(const SendKeysSettings& keys);
  bool PlayMacro(const MacroStep (&steps)[kMacroSteps], bool forceKeysUp);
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
};

}  // namespace pvex
