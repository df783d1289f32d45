#pragma once

// The input worker: reads the input lines of every active card through the driver, finds the
// lines whose state changed since it last looked, and performs their due actions: the FS Keys
// event (press, release or repeat) and then the offset action (press or release). A line that
// changes again within its fastRotaryThreshold performs its press actions `multiplier` times.
//
// Threads: the work step runs on the worker's thread without a lock; it reads the device table,
// which the main thread changes only while the worker is paused. It is the only writer of
// inputState, inputPreviousState, inputChangeTime, inputChangeInterval and lastRepeatTime, and
// clears `connected` of a failed card. inputState, inputChangeInterval and `connected` are
// written with atomic stores: the send-keys worker reads them while this one runs.

#include <cstddef>
#include <cstdint>

#include "devices/device_records.h"
#include "engine/offset_actions.h"
#include "engine/sound_player.h"
#include "engine/thread.h"
#include "engine/worker_context.h"

namespace pvex {

class CDevice;

// The actions due for the line being processed; valid only while it is.
struct DueActions {
  uint32_t pressDue = 0;
  uint32_t releaseDue = 0;
  uint32_t repeatDue = 0;
  uint32_t offsetPressDue = 0;
  uint32_t offsetReleaseDue = 0;
};

class CInputThread : public CThreadDerived {
 public:
  // owner: the application object (kept, not used); context: what the work step reaches. The
  // sound player takes context.media and context.shell as they are now.
  CInputThread(void* owner, uint32_t userValue, WorkerContext& context);
  ~CInputThread() override;

  // One pass over all devices, run by the command loop while the worker is set running; public
  // for tests.
  void WorkStep() override;

  // Processes the lines of the device in a slot after the driver delivered new data.
  void ScanDevice(size_t slot);
  // Finds the actions due for one line and records its change; true when any is due.
  bool ClassifyInput(size_t slot, size_t line);
  const DueActions& due() const { return due_; }

 protected:
  const char* ThreadName() const override { return "DoInputThread"; }

 private:
  void ReadDevice(CDevice& device);
  void ScanLines(CDevice& device);
  bool Classify(CDevice& device, size_t line);

  uint32_t lastPassTime_ = 0;
  SoundPlayer sounds_;
  DueActions due_;
  OffsetValueBuffers offsetBuffers_;
  // What the driver delivered, before it is published in the device's inputState.
  uint8_t delivered_[kMaxInputs] = {};
  WorkerContext& context_;
};

}  // namespace pvex
