#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "simdata/simulator_host.h"

namespace pvex::testing {

// A simulator host for tests: records every SendEvent, serves ReadVariable from a table
// (id -> value bytes and type; an unknown id leaves the record as the caller prepared it) and
// owns zeroed memory images for GLOBAL and FLIGHT, which can be marked not loaded.
// The images are heap buffers, so GLOBAL is never at its usual base.
//
// Threads: events, variables and reads are guarded; the images are plain memory.
class RecordingHost final : public SimulatorHost {
 public:
  static constexpr size_t kGlobalImageSize = 0x10000;
  static constexpr size_t kFlightImageSize = 0x20000;

  struct SentEvent {
    uint32_t eventId;
    uint32_t parameter;
    bool operator==(const SentEvent&) const = default;
  };

  RecordingHost() : global_(new uint8_t[kGlobalImageSize]()), flight_(new uint8_t[kFlightImageSize]()) {}

  void SendEvent(uint32_t eventId, uint32_t parameter) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (recording_) events_.push_back({eventId, parameter});
  }

  void ReadVariable(VariableRecord* record) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (recording_) reads_.push_back(record->id);
    const auto found = variables_.find(record->id);
    if (found == variables_.end()) return;
    record->type = found->second.type;
    std::memcpy(record->value, &found->second.bits, sizeof record->value);
  }

  uint8_t* GlobalBase() override { return globalLoaded_ ? global_.get() : nullptr; }
  uint8_t* FlightBase() override { return flightLoaded_ ? flight_.get() : nullptr; }

  // A variable whose value field holds a 64-bit float (type 0 reads as a float in the lamps).
  void SetVariable(uint32_t id, double value, uint32_t type = 0) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    SetVariableBits(id, bits, type);
  }
  // A variable whose value field holds a 32-bit integer in its first 4 bytes (type 1 is one).
  void SetIntVariable(uint32_t id, int32_t value, uint32_t type = 1) {
    SetVariableBits(id, static_cast<uint32_t>(value), type);
  }
  // The 8 bytes of the value field as they are.
  void SetVariableBits(uint32_t id, uint64_t bits, uint32_t type = 0) {
    std::lock_guard<std::mutex> guard(mutex_);
    variables_[id] = {bits, type};
  }
  void ClearVariables() {
    std::lock_guard<std::mutex> guard(mutex_);
    variables_.clear();
  }

  std::vector<SentEvent> events() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return events_;
  }
  // Token variable ids in the order they were read.
  std::vector<uint32_t> reads() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return reads_;
  }
  // Off: events and reads are no longer kept (long runs such as benchmarks).
  void SetRecording(bool on) {
    std::lock_guard<std::mutex> guard(mutex_);
    recording_ = on;
  }
  void ClearRecords() {
    std::lock_guard<std::mutex> guard(mutex_);
    events_.clear();
    reads_.clear();
  }

  // The images, whether or not they are marked loaded.
  uint8_t* globalImage() { return global_.get(); }
  uint8_t* flightImage() { return flight_.get(); }
  void SetGlobalLoaded(bool loaded) { globalLoaded_ = loaded; }
  void SetFlightLoaded(bool loaded) { flightLoaded_ = loaded; }

  template <typename T>
  void PutGlobal(size_t distance, T value) {
    std::memcpy(global_.get() + distance, &value, sizeof value);
  }
  template <typename T>
  T GetGlobal(size_t distance) const {
    T value{};
    std::memcpy(&value, global_.get() + distance, sizeof value);
    return value;
  }

 private:
  struct Variable {
    uint64_t bits;
    uint32_t type;
  };

  mutable std::mutex mutex_;  // Guards events_, reads_ and variables_.
  std::vector<SentEvent> events_;
  std::vector<uint32_t> reads_;
  std::map<uint32_t, Variable> variables_;
  bool recording_ = true;
  std::unique_ptr<uint8_t[]> global_;
  std::unique_ptr<uint8_t[]> flight_;
  bool globalLoaded_ = true;
  bool flightLoaded_ = true;
};

}  // namespace pvex::testing
