#pragma once

// "Select input by pressing it": while armed, the first input line that changes on any
// connected card is the one the user wants to see. It compares the input states that the input
// worker publishes with the states taken when it was armed, on the window's timer, so it adds
// no work to the worker's pass. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "devices/device_table.h"

namespace pvex {

struct PressedInput {
  size_t device;  // slot
  size_t input;
};

class PressToSelect {
 public:
  bool armed() const { return armed_; }
  // Takes the states of every connected device's inputs now.
  void Arm(const DeviceTable& table);
  void Disarm();
  // While armed: the first input whose state differs from the one taken at Arm (and disarms),
  // or nothing. A device that was not connected at Arm is not watched.
  std::optional<PressedInput> Check(const DeviceTable& table);

 private:
  struct Watched {
    size_t slot;
    const CDevice* device;  // to tell a device deleted and made again in the slot
    std::vector<uint8_t> states;
  };
  bool armed_ = false;
  std::vector<Watched> watched_;
};

}  // namespace pvex
