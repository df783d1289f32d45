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
// The work goes to the lamps that a source can light: a port's outputs are read under the
// device's settingsLock, and an output without a source (no token or offset tab with its record
// set) takes its value from its lamp test and invert there and then; the others are copied and
// evaluated after the lock is released. Each token variable is read at most once per step, so
// all lamps on one variable agree within a step.
//
// Identify: a card asked for by "Identify card" (engine/worker_requests.h; an empty queue costs
// the step one atomic load) flashes all its lamps and displays: every lamp on (multiplexed ones
// at level 10) and every display "8.8.8.8.8.8.8." for kIdentifyFlashMs, then everything dark for
// as long, kIdentifyFlashes times. Meanwhile the card's lamps are not evaluated; at the end each
// output port gets its words, text and level as they were before, and the card is driven as
// usual from the next step on. A request for a card that is flashing already is dropped.
//
// Threads: everything here runs on the worker's thread, inside a work step. It copies the
// settings records and item flags it reads under the device's settingsLock
// (devices/settings_change.h), never across a call of the simulator, the offset map or the
// driver, and writes the devices' runtime arrays, `portWritePending` and `appliedOverride`;
// `connected`, which the input worker may clear at the same time, is read and cleared with
// atomic accesses. Devices are replaced or deleted only while the worker is paused. The offset
// map is shared with the input worker (it serialises requests itself). Reads from the host and
// the offset map are guarded (platform/guarded_call.h): a fault inside one goes on with the
// value 0.

#include <cstddef>
#include <cstdint>

#include "devices/device.h"
#include "engine/thread.h"
#include "engine/worker_context.h"
#include "engine/worker_requests.h"

namespace pvex {

// The two kinds of outputs.
constexpr uint32_t kDirectOutputKind = 0;
constexpr uint32_t kMuxOutputKind = 1;

// Identify: each half of a flash (lit, then dark), and the number of flashes.
constexpr uint32_t kIdentifyFlashMs = 300;
constexpr uint32_t kIdentifyFlashes = 3;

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
  // A display port: rebuilds displayText[p] and marks the port for writing when its text or
  // level changed. A port whose portIsMultiplexed is 0 is left alone.
  void UpdateDisplayPort(size_t d, size_t p);

  // Starts flashing the request's device; nothing when another device (or none) is in its
  // slot, when it is not connected or when it flashes already.
  void StartIdentify(const IdentifyRequest& request);
  // Whether the device in slot d is flashing.
  bool Identifying(size_t d) const { return d < kMaxDevices && identify_[d].device != nullptr; }

 protected:
  const char* ThreadName() const override { return "DoOutputThread"; }

 private:
  // A lamp that a source can light, copied under the device's lock: the source selector
  // (kOutputTabToken or kOutputTabOffset), the condition, and the token id or the offset
  // request; with the output's item flag, lamp test, invert and level.
  struct Lamp {
    size_t output = 0;
    uint32_t source = 0;
    uint32_t tokenId = 0;
    uint32_t requestKind = 0;
    uint32_t offsetOrAddress = 0;
    uint8_t size = 0;
    uint8_t mode = 0;
    uint8_t maskOp = 0;
    uint8_t compareOp = 0;
    uint32_t mask = 0;
    double compareValue = 0;
    bool itemDisabled = false;
    bool lampTest = false;
    bool invert = false;
    uint8_t level = 0;
  };
  // One token variable as read in the step numbered `step`, and the low 32 bits of its value
  // for the bit mask conditions.
  struct TokenRead {
    uint32_t step = 0;
    bool faulted = false;
    double value = 0;
    uint32_t lowBits = 0;
  };

  // A card being identified: since when, and the half of a flash last written (kNoPhase: none).
  struct Identify {
    static constexpr uint32_t kNoPhase = UINT32_MAX;
    const CDevice* device = nullptr;
    uint32_t started = 0;
    uint32_t phase = kNoPhase;
  };

  CDevice& Device(size_t d);
  // Flashes the device in slot d when it is being identified, and restores its ports at the
  // end; false when it is not (it is then driven as usual).
  bool IdentifyStep(size_t d);
  void EndIdentify(size_t d);
  // Writes every output port of the device: lit or dark, or (restore) as its words say.
  enum class PortWrite : uint8_t { kLit, kDark, kRestore };
  void WriteAllPorts(CDevice& device, PortWrite what);
  // The outputs of one port and the arrays of their kind.
  struct PortOutputs;
  template <bool kMultiplexed>
  void EvaluatePort(CDevice& device, const PortOutputs& port);
  // The lamp of output j, on the source that its executeTabs selects.
  static Lamp DeferredLamp(size_t j, const OutputConditions& conditions, bool itemDisabled,
                           const TokenOutputSettings& token, const OffsetOutputSettings& offset);
  // Whether the lamp's source lights it.
  bool EvaluateOutput(const Lamp& lamp);
  // Appends the first `count` copied display values of the port to displayText[p], up to the
  // first read that faults.
  void FormatDisplays(CDevice& device, size_t p, size_t count);
  // Copies the text just written to port p where the window's preview reads it.
  void PublishShownDisplayText(CDevice& device, size_t p);
  // The variable's read in this step, or null when it was not read yet.
  const TokenRead* TokenReadInThisStep(uint32_t tokenId) const;
  // Reads a token variable, at most once per step.
  double ReadToken(uint32_t tokenId, bool* faulted);

  uint32_t lastPassTime_ = 0;
  WorkerContext& context_;
  uint32_t step_ = 0;                              // numbers the steps, for tokens_
  static constexpr uint32_t kCachedTokens = 1024;  // the catalogue's ids are 1 to 908
  TokenRead tokens_[kCachedTokens];
  Lamp lamps_[kMuxOutputsPerPort];                     // the port being evaluated
  DisplayValue displayValues_[kDisplayValuesPerPort];  // the display port being updated, without texts
  Identify identify_[kMaxDevices];
  size_t identifyCount_ = 0;                 // the cards flashing
  uint32_t flashWords_[kMuxOutputsPerPort];  // the words of the port being flashed
};

}  // namespace pvex
