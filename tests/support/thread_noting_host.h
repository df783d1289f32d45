#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/native_thread.h"
#include "tests/support/recording_host.h"

namespace pvex::testing {

// A simulator host that notes the thread of every SendEvent beside the recording host's own
// record of the events.
class ThreadNotingHost final : public SimulatorHost {
 public:
  void SendEvent(uint32_t eventId, uint32_t parameter) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      threads_.push_back(CurrentThreadId());
    }
    recorded.SendEvent(eventId, parameter);
  }
  void ReadVariable(VariableRecord* record) override { recorded.ReadVariable(record); }
  uint8_t* GlobalBase() override { return nullptr; }
  uint8_t* FlightBase() override { return nullptr; }

  std::vector<uint32_t> threads() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return threads_;
  }

  RecordingHost recorded;

 private:
  mutable std::mutex mutex_;  // Guards threads_.
  std::vector<uint32_t> threads_;
};

}  // namespace pvex::testing
