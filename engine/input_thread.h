#pragma once

// The input worker: reads the input lines of every active card through the driver, finds the
// lines whose state changed since it last looked, and performs their due actions: the FS Keys
// event (press, release or repeat) and then the offset action (press or release). A line that
// changes again within its fastRotaryThreshold performs its press actions `multiplier` times.
//
// A pass looks only at the lines whose state differs from their previous state (compared a
// word of lines at a time) and at the held lines that may repeat: for each device it keeps the
// set of lines whose repeatEnabled is set, rebuilt when the device's settingsVersion changes and
// brought up to date whenever a line is looked at.
//
// Tests: in each pass the worker takes the tests of inputs that the configuration window asked
// for (engine/worker_requests.h; an empty queue costs one atomic load) and performs them before
// it reads the cards, with the same actions as a real change of the line. An FS Keys test is a
// press with the action count 1 (the press event once, the press file opened) followed at once
// by a release that sends the release event but opens no file, so that the press's sound is not
// cut off; an Offsets test is the press action once, then the release action. A test performs
// the page's settings as they are: it asks neither the Conditions page's tabs nor the item's
// flags, needs no card, and leaves the line's states and repeat timing alone.
//
// Threads: the work step runs on the worker's thread; it reads the device table, which the main
// thread changes only while the worker is paused. A line's settings and item flags are copied
// under the device's settingsLock (devices/settings_change.h) before the line is classified;
// the actions run on the copy, outside the lock. The worker is the only writer of inputState,
// inputPreviousState, inputChangeTime, inputChangeInterval and lastRepeatTime, and clears
// `connected` of a failed card. inputState (engine/input_state_words.h), inputChangeInterval and
// `connected` are written with atomic stores: the send-keys worker reads them while this one
// runs.

#include <cstddef>
#include <cstdint>

#include "devices/device_records.h"
#include "devices/settings_records.h"
#include "engine/line_set.h"
#include "engine/offset_actions.h"
#include "engine/sound_player.h"
#include "engine/thread.h"
#include "engine/worker_context.h"
#include "engine/worker_requests.h"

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
  // Performs one test of an input; nothing when the request's device is no longer in its slot.
  void RunTest(const InputTestRequest& request);

 protected:
  const char* ThreadName() const override { return "DoInputThread"; }

 private:
  // What a line's settings and item flags say, as copied under the device's lock.
  struct LineSettings {
    uint32_t hardwareEnabled = 0;
    uint32_t itemDisabled = 0;
    uint32_t executeTabs = 0;
    bool fsKeysSet = false;
    bool offsetsSet = false;
    uint8_t fastRotaryThreshold = 0;
    uint8_t multiplier = 1;
    FsKeysSettings fsKeys;   // the fields the event actions use; no names, no notes
    OffsetSettings offsets;  // no notes
  };
  // Per device slot: the lines that may repeat, as of the device and settingsVersion named.
  struct RepeatingLines {
    const CDevice* device = nullptr;
    uint32_t settingsVersion = 0;
    LineSet lines;
  };

  void ReadDevice(CDevice& device, RepeatingLines& repeating);
  void PublishStates(CDevice& device);
  void ScanLines(CDevice& device, RepeatingLines& repeating);
  void ProcessLine(CDevice& device, size_t line);
  void CopyLineSettings(const CDevice& device, size_t line);
  bool Classify(CDevice& device, size_t line);

  uint32_t lastPassTime_ = 0;
  SoundPlayer sounds_;
  DueActions due_;
  OffsetValueBuffers offsetBuffers_;
  // What the driver delivered, before it is published in the device's inputState.
  uint8_t delivered_[kMaxInputs] = {};
  LineSettings line_;  // the line being processed
  RepeatingLines repeating_[kMaxDevices];
  WorkerContext& context_;
};

}  // namespace pvex
