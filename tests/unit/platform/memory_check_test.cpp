#include "platform/memory_check.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pvex {
namespace {

TEST(MemoryCheckTest, OwnMemoryIsGoodAndNullIsBad) {
  static uint8_t block[64];
  EXPECT_TRUE(IsReadableRange(block, sizeof block));
  EXPECT_TRUE(IsWritableRange(block, sizeof block));
  EXPECT_TRUE(IsReadableRange(nullptr, 0));
  EXPECT_TRUE(IsWritableRange(nullptr, 0));
  EXPECT_FALSE(IsReadableRange(nullptr, 1));
  EXPECT_FALSE(IsWritableRange(nullptr, 1));
}

#if !defined(_WIN32)
// A read-only page between a writable and an inaccessible one: each answer follows the page's
// protection, also for ranges that run over a page boundary. (Under Wine the Windows calls probe
// with a fault handler that the emulator used here cannot recover from, so this stays native.)
TEST(MemoryCheckTest, AnswersFollowThePagesProtection) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* at = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(at, MAP_FAILED);
  auto* writable = static_cast<uint8_t*>(at);
  uint8_t* readOnly = writable + page;
  uint8_t* none = writable + 2 * page;
  ASSERT_EQ(mprotect(readOnly, page, PROT_READ), 0);
  ASSERT_EQ(mprotect(none, page, PROT_NONE), 0);

  struct Case {
    const char* name;
    uint8_t* address;
    size_t size;
    bool readable, writable;
  } const kCases[] = {
      {"writable page", writable, page, true, true},
      {"read-only page", readOnly, page, true, false},
      {"inaccessible page", none, 1, false, false},
      {"writable into read-only", readOnly - 2, 4, true, false},
      {"read-only into inaccessible", none - 2, 4, false, false},
      {"wrapping the address space", readOnly, SIZE_MAX, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsReadableRange(c.address, c.size), c.readable);
    EXPECT_EQ(IsWritableRange(c.address, c.size), c.writable);
  }
  munmap(at, 3 * page);
}
#endif

}  // namespace
}  // namespace pvex
