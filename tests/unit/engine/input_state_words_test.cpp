#include "engine/input_state_words.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pvex {
namespace {

// A state array inside CDevice is aligned for a word; one that is not is read and written a
// byte at a time, with the same lines in the same places.
TEST(InputStateWordsTest, WordsHoldTheirLinesAlignedOrNot) {
  alignas(16) uint8_t storage[kMaxInputs + 16] = {};
  for (const size_t offset : {size_t{0}, size_t{1}, size_t{3}}) {
    SCOPED_TRACE(offset);
    uint8_t* states = storage + offset;
    EXPECT_EQ(StateWordsAligned(states), offset == 0);
    states[kLinesPerStateWord + 2] = 1;  // line 2 of word 1
    EXPECT_EQ(LoadStateWord(states, 1), StateWord{1} << 16);
    StoreStateWord(states, 3, StateWord{1} << 8 | 4);  // lines 1 and 0 of word 3
    EXPECT_EQ(LoadState(states, 3 * kLinesPerStateWord), 4);
    EXPECT_EQ(LoadState(states, 3 * kLinesPerStateWord + 1), 1);
    EXPECT_EQ(states[3 * kLinesPerStateWord + 2], 0);
    EXPECT_EQ(PlainStateWord(states, 3), LoadStateWord(states, 3));
    std::fill(std::begin(storage), std::end(storage), uint8_t{0});
  }
}

}  // namespace
}  // namespace pvex
