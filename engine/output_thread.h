#pragma once

// COutputThread: the output worker. Every step (at most one per 10 ms) it evaluates every lamp
// of every connected device on a token variable or an offset, keeps the port's output words,
// rebuilds the texts of ports that drive 7-segment displays, and hands a port to the driver
// only when one of its lamp states, levels, or its display text or level changed.
//
// Output words handed to the driver: direct ports 15 words (bit 0 the lamp), multiplexed ports
// 56 words (bit 0 the lamp, bits 1 to 7 the output's level 0 to 10); other bits are kept.
// Output j belongs to port j / 15 (direct) or j / 56 (multiplexed).
//
// Threads: everything here runs on the worker's thread, inside a work step. It reads the
// settings records while the configuration window may change single fields, and writes the
// devices' runtime arrays and `portWritePending`; `connected`, which the input worker may clear
// at the same time, is read and cleared with atomic accesses. Devices are replaced or deleted
// only while the worker is paused. The offset map is shared with the input worker (it
// serialises requests itself). Reads from the host and the offset map are guarded
// (platform/guarded_call.h): a fault inside one goes on with the value 0.

#include <cstddef>
#include <cstdint>

#include "devices/device.h"
#include "engine/thread.h"
#include "engine/worker_context.h"

namespace pvex {

// Output kinds of EvaluateOutput.
constexpr uint32_t kDirectOutputKind = 0;
constexpr uint32_t kMuxOutputKind = 1;

class COutputThread : public CThreadDerived {
 public:
  // owner: the application object (kept, not used); context: what the work step reaches.
  COutputThread(void* owner, uint32_t userValue, WorkerContext& context);
  ~COutputThread() override;

  // One pass, run by the command loop while the worker is set running; public for tests.
  void WorkStep() override;

  // The parts of a pass, for the device in slot d (which must hold a device) and its port p
  // (below the device's portCount).
  //
  // Every output port of the device: evaluated, then written when its words changed. A write
  // that returns 1 clears `connected` (the other ports are still done); a missing procedure
  // writes nothing and keeps the device connected.
  void DriveDevice(size_t d);
  void EvaluateDirectPort(size_t d, size_t p);
  void EvaluateMuxPort(size_t d, size_t p);
  // Whether output j of the kind is lit by its source: source 1 (exactly) the token settings,
  // 2 (exactly) the offset settings; any other source, or an unset record, is false.
  bool EvaluateOutput(uint32_t kind, uint32_t source, size_t d, size_t j);
  // A display port: rebuilds displayText[p] and marks the port for writing when its text or
  // level changed. A port whose portIsMultiplexed is 0 is left alone.
  void UpdateDisplayPort(size_t d, size_t p);
  // Appends the port's display values to displayText[p], up to the first entry without a
  // source or the first read that faults.
  void FormatDisplays(size_t d, size_t p);

 protected:
  const char* ThreadName() const override { return "DoOutputThread"; }

 private:
  CDevice& Device(size_t d);
  double ReadToken(uint32_t tokenId, bool* faulted);

  uint32_t lastPassTime_ = 0;
  WorkerContext& context_;
};

}  // namespace pvex
