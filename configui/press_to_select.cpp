/*
 * Takes a snapshot of every connected device's input states at Arm. Each Check compares the live
 * states, read with relaxed atomic loads, against that snapshot, reports the first input that
 * differs and disarms. Devices pending removal or disconnected at Arm are never watched. A slot
 * whose device pointer has changed since Arm is skipped.
 */
#include "configui/press_to_select.h"

#include <atomic>

namespace pvex {
namespace {

uint8_t StateOf(const CDevice& device, size_t input) {
  // A relaxed load is enough: only this byte's value is compared, and nothing else is read through
  // it.
  return std::atomic_ref<const uint8_t>(device.inputState[input]).load(std::memory_order_relaxed);
}

}  // namespace

void PressToSelect::Arm(const DeviceTable& table) {
  // Arming again replaces the earlier snapshot.
  watched_.clear();
  for (const size_t slot : table.deviceOrder) {
    const CDevice* device = table.device(slot);
    if (device == nullptr || device->pendingRemoval != 0 ||
        std::atomic_ref<const uint32_t>(device->connected).load(std::memory_order_relaxed) == 0) {
      continue;
    }
    Watched watched{slot, device, std::vector<uint8_t>(device->inputCount())};
    for (size_t input = 0; input < watched.states.size(); ++input) watched.states[input] = StateOf(*device, input);
    watched_.push_back(std::move(watched));
  }
  armed_ = true;
}

void PressToSelect::Disarm() {
  armed_ = false;
  watched_.clear();
}

std::optional<PressedInput> PressToSelect::Check(const DeviceTable& table) {
  if (!armed_) return std::nullopt;
  for (const Watched& watched : watched_) {
    const CDevice* device = table.device(watched.slot);
    // A device deleted and made again in the same slot is not compared against the old device's
    // states.
    if (device != watched.device || device == nullptr) continue;
    for (size_t input = 0; input < watched.states.size(); ++input) {
      if (StateOf(*device, input) != watched.states[input]) {
        // Disarms before returning, so the same change is never reported twice.
        Disarm();
        return PressedInput{watched.slot, input};
      }
    }
  }
  return std::nullopt;
}

}  // namespace pvex
