#include "platform/guarded_call.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <thread>

namespace pvex {
namespace {

// Reads or writes an int at a raw address; address 0 is the null-pointer fault the guard is for.
// noipa: the address stays a run-time value, so the compiler keeps the access as written.
__attribute__((noipa, no_sanitize("undefined"))) int ReadAt(uintptr_t address) {
  return *reinterpret_cast<volatile int*>(address);
}
__attribute__((noipa, no_sanitize("undefined"))) void WriteAt(uintptr_t address, int value) {
  *reinterpret_cast<volatile int*>(address) = value;
}

TEST(GuardedCallTest, ReturnsTrueWhenTheCallbackRuns) {
  int calls = 0;
  EXPECT_TRUE(GuardedCall([&] { ++calls; }));
  EXPECT_EQ(calls, 1);
}

TEST(GuardedCallTest, ContainsFaultsAndKeepsContainingThem) {
  // Several faults in a row: the handler stays in place and the signal is not left blocked.
  for (int round = 0; round < 3; ++round) {
    bool reachedEnd = false;
    EXPECT_FALSE(GuardedCall([&] {
      (void)ReadAt(0);
      reachedEnd = true;
    })) << "read, round " << round;
    EXPECT_FALSE(reachedEnd);
    EXPECT_FALSE(GuardedCall([&] { WriteAt(0, 1); })) << "write, round " << round;
  }
  int value = 7;
  EXPECT_TRUE(GuardedCall([&] { value = ReadAt(reinterpret_cast<uintptr_t>(&value)) + 1; }));
  EXPECT_EQ(value, 8);
}

TEST(GuardedCallTest, AFaultReturnsToTheInnermostGuard) {
  bool inner = true;
  bool afterInner = false;
  const bool outer = GuardedCall([&] {
    inner = GuardedCall([&] { (void)ReadAt(0); });
    afterInner = true;
  });
  EXPECT_TRUE(outer);
  EXPECT_FALSE(inner);
  EXPECT_TRUE(afterInner);
  // The outer guard is gone as well: a later guard starts afresh.
  EXPECT_FALSE(GuardedCall([&] { (void)ReadAt(0); }));
}

TEST(GuardedCallTest, EachThreadHasItsOwnGuard) {
  bool contained = false;
  std::thread worker([&] { contained = !GuardedCall([&] { (void)ReadAt(0); }); });
  worker.join();
  EXPECT_TRUE(contained);
  EXPECT_TRUE(GuardedCall([] {}));
}

// A fault outside every guard still ends the process: by the signal natively, through the
// sanitizer's own report under a sanitizer (its handler was there before ours).
#if !defined(_WIN32)
TEST(GuardedCallDeathTest, AFaultOutsideAGuardStillCrashes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(GuardedCall([] {}));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  EXPECT_DEATH((void)ReadAt(0), "SEGV");
#else
  EXPECT_EXIT((void)ReadAt(0), ::testing::KilledBySignal(SIGSEGV), "");
#endif
}
#endif

}  // namespace
}  // namespace pvex
