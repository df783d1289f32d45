#pragma once

// A set of a device's input lines, visited in ascending order: the lines a worker's pass has to
// look at.
//
//   LineSet due;
//   due.Set(17);
//   for (size_t i = due.Next(0); i < lines; i = due.Next(i + 1)) ...
//
// Threads: a plain value; its owner's.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "devices/device_records.h"

namespace pvex {

class LineSet {
 public:
  void Set(size_t line) { bits_[line / 64] |= Bit(line); }
  void Reset(size_t line) { bits_[line / 64] &= ~Bit(line); }
  void Assign(size_t line, bool value) { value ? Set(line) : Reset(line); }
  bool Test(size_t line) const { return (bits_[line / 64] & Bit(line)) != 0; }

  // The first line at or after `from` in the set, or kMaxInputs when there is none.
  size_t Next(size_t from) const {
    for (size_t k = from / 64; k < kWords; ++k) {
      uint64_t word = bits_[k];
      if (k == from / 64) word &= ~uint64_t{0} << (from % 64);
      if (word != 0) return k * 64 + static_cast<size_t>(std::countr_zero(word));
    }
    return kMaxInputs;
  }

 private:
  static constexpr size_t kWords = kMaxInputs / 64;
  static uint64_t Bit(size_t line) { return uint64_t{1} << (line % 64); }

  uint64_t bits_[kWords] = {};
};

}  // namespace pvex
