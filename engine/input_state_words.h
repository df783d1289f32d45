#pragma once

// A device's input states as the workers share them: the input worker publishes what the
// driver delivered into inputState, and the send-keys worker reads it while the input worker
// runs. Both go through these functions, a machine word (4 or 8 lines) at a time with atomic
// accesses of that one size, so that a pass compares many lines at once and ThreadSanitizer
// sees no race.
//
//   for (size_t w = 0; w < StateWordsOf(lines); ++w) {
//     if (LoadStateWord(device.inputState, w) != previous[w]) ...  // some of its lines changed
//   }
//
// Threads: StoreStateWord only on the input worker (the only writer of inputState);
// LoadStateWord and LoadState on any thread.

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "devices/device_records.h"

namespace pvex {

using StateWord = uintptr_t;
constexpr size_t kLinesPerStateWord = sizeof(StateWord);
static_assert(kMaxInputs % kLinesPerStateWord == 0, "the lines fill whole words");
static_assert(std::endian::native == std::endian::little, "line i of a word is its byte i % kLinesPerStateWord");

// The words that hold the first `lines` lines.
constexpr size_t StateWordsOf(size_t lines) { return (lines + kLinesPerStateWord - 1) / kLinesPerStateWord; }

// The state of line `line % kLinesPerStateWord` of a word.
inline uint8_t LineOfStateWord(StateWord word, size_t line) {
  return static_cast<uint8_t>(word >> (8 * (line % kLinesPerStateWord)));
}

// Word w of a state array (kMaxInputs bytes). An array that is not aligned for a word (never the
// case inside CDevice, but not guaranteed by its type) is read and written byte by byte.
inline bool StateWordsAligned(const uint8_t* states) {
  return reinterpret_cast<uintptr_t>(states) % std::atomic_ref<StateWord>::required_alignment == 0;
}

inline StateWord LoadStateWord(const uint8_t* states, size_t w) {
  uint8_t* at = const_cast<uint8_t*>(states) + w * kLinesPerStateWord;
  if (StateWordsAligned(states)) {
    return std::atomic_ref<StateWord>(*reinterpret_cast<StateWord*>(at)).load(std::memory_order_relaxed);
  }
  StateWord word = 0;
  for (size_t i = kLinesPerStateWord; i-- > 0;) {
    word = word << 8 | std::atomic_ref<uint8_t>(at[i]).load(std::memory_order_relaxed);
  }
  return word;
}

inline void StoreStateWord(uint8_t* states, size_t w, StateWord word) {
  uint8_t* at = states + w * kLinesPerStateWord;
  if (StateWordsAligned(states)) {
    std::atomic_ref<StateWord>(*reinterpret_cast<StateWord*>(at)).store(word, std::memory_order_relaxed);
    return;
  }
  for (size_t i = 0; i < kLinesPerStateWord; ++i) {
    std::atomic_ref<uint8_t>(at[i]).store(LineOfStateWord(word, i), std::memory_order_relaxed);
  }
}

// The state of one line.
inline uint8_t LoadState(const uint8_t* states, size_t line) {
  return LineOfStateWord(LoadStateWord(states, line / kLinesPerStateWord), line);
}

// Word w of an array that only the calling thread writes (a plain read).
inline StateWord PlainStateWord(const uint8_t* states, size_t w) {
  StateWord word;
  std::memcpy(&word, states + w * kLinesPerStateWord, sizeof word);
  return word;
}

}  // namespace pvex
