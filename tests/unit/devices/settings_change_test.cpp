#include "devices/settings_change.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

namespace pvex {
namespace {

// Whether another thread finds the device's lock free (taking and releasing it if so).
bool LockIsFree(const CDevice& device) {
  bool free = false;
  std::thread([&] {
    free = device.settingsLock.try_lock();
    if (free) device.settingsLock.unlock();
  }).join();
  return free;
}

TEST(SettingsChangeTest, TheChangeRunsUnderTheLockAndThenTheVersionIsNew) {
  auto made = std::make_unique<CDevice>();  // about a megabyte: not on the stack
  CDevice& device = *made;
  const uint32_t before = device.settingsVersion.load();
  bool lockedDuringChange = false;
  ChangeSettings(device, [&] {
    lockedDuringChange = !LockIsFree(device);
    device.inputFsKeys[3].pressFile = "C:\\sounds\\gear.wav";
  });
  EXPECT_TRUE(lockedDuringChange);
  EXPECT_TRUE(LockIsFree(device));
  EXPECT_EQ(device.inputFsKeys[3].pressFile, "C:\\sounds\\gear.wav");
  EXPECT_NE(device.settingsVersion.load(), before);
}

TEST(SettingsChangeTest, NoDeviceAndNoSettingsOperationRepeatsAVersion) {
  // A device made where a deleted one was must not look like it to a worker.
  std::set<uint32_t> seen;
  auto first = std::make_unique<CDevice>();
  seen.insert(first->settingsVersion.load());
  first.reset();
  auto made = std::make_unique<CDevice>();
  CDevice& device = *made;
  EXPECT_TRUE(seen.insert(device.settingsVersion.load()).second);

  const auto other = std::make_unique<const CDevice>();
  device.CopySettings(*other);
  EXPECT_TRUE(seen.insert(device.settingsVersion.load()).second) << "CopySettings";
  device.CopyItemFlags(*other);
  EXPECT_TRUE(seen.insert(device.settingsVersion.load()).second) << "CopyItemFlags";
  device.ClearSettings();
  EXPECT_TRUE(seen.insert(device.settingsVersion.load()).second) << "ClearSettings";
  device.ClearItem(kItemMuxOutput, 7);
  EXPECT_TRUE(seen.insert(device.settingsVersion.load()).second) << "ClearItem";
  ChangeSettings(device, [] {});
  EXPECT_TRUE(seen.insert(device.settingsVersion.load()).second) << "ChangeSettings";
}

}  // namespace
}  // namespace pvex
