#include "devices/device_table.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

namespace pvex {
namespace {

// Texts are assigned from std::string values: assigning a literal trips a false -Wrestrict of the
// 32-bit compiler.
using namespace std::string_literals;

class DeviceTableTest : public testing::Test {
 protected:
  CDevice& Add(size_t slot) {
    table_->devices[slot] = std::make_unique<CDevice>();
    table_->deviceOrder.push_back(slot);
    return *table_->devices[slot];
  }

  // The table is well over the Win32 main thread's stack.
  std::unique_ptr<DeviceTable> table_ = std::make_unique<DeviceTable>();
};

TEST_F(DeviceTableTest, DeletionEmptiesTheSlotAndTheOrder) {
  EXPECT_EQ(table_->configPath, "NONE");
  EXPECT_EQ(table_->FirstEmptySlot(), 0u);
  Add(2);
  Add(0);
  Add(1);

  table_->DeleteDevice(0);
  EXPECT_EQ(table_->device(0), nullptr);
  EXPECT_EQ(table_->deviceOrder, (std::list<size_t>{2, 1}));
  EXPECT_EQ(table_->FirstEmptySlot(), 0u);

  table_->DeleteDevice(0);  // already empty
  table_->DeleteDevice(kMaxDevices);
  EXPECT_EQ(table_->deviceOrder, (std::list<size_t>{2, 1}));
  EXPECT_NE(table_->device(1), nullptr);
  EXPECT_EQ(table_->device(kMaxDevices), nullptr);

  table_->DeleteAll();
  EXPECT_TRUE(table_->deviceOrder.empty());
  for (size_t slot = 0; slot < kMaxDevices; ++slot) EXPECT_EQ(table_->device(slot), nullptr);
}

// 128 devices take about 140 MiB: more than the emulated 32-bit process that runs the win32
// tests under Wine offers (and a failed allocation of that size, like GTEST_SKIP, brings Wine
// down there). The slot search is the same code in both builds.
#ifndef _WIN32
TEST_F(DeviceTableTest, AFullTableHasNoEmptySlot) {
  for (size_t slot = 0; slot < kMaxDevices; ++slot) table_->devices[slot] = std::make_unique<CDevice>();
  EXPECT_EQ(table_->FirstEmptySlot(), kMaxDevices);
  table_->DeleteDevice(77);
  EXPECT_EQ(table_->FirstEmptySlot(), 77u);
}
#endif

TEST_F(DeviceTableTest, SnapshotRestoresSettingsAndFlagsAndUndoesRemoval) {
  CDevice& first = Add(0);
  CDevice& second = Add(3);
  first.inputNotes[1].description = "Gear"s;
  first.inputItemDisabled[1] = 1;
  second.portDisplays[2].notes = "QNH"s;

  EXPECT_TRUE(table_->TakeSnapshot());
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    EXPECT_EQ(table_->backupDevices[slot] != nullptr, slot == 0 || slot == 3) << slot;
  }

  // Edits in the window.
  first.inputNotes[1].description = "Flaps"s;
  first.inputNotes[2].notes = "new"s;
  first.inputItemDisabled[1] = 0;
  first.muxOutputItemDisabled[5] = 1;
  first.pendingRemoval = 1;
  second.ClearSettings();
  second.inputState[0] = 1;  // runtime state is the workers', not the window's

  table_->RestoreSnapshot();
  EXPECT_EQ(first.inputNotes[1].description, "Gear");
  EXPECT_FALSE(first.inputNotes[2].IsSet());
  EXPECT_EQ(first.inputItemDisabled[1], 1u);
  EXPECT_EQ(first.muxOutputItemDisabled[5], 0u);
  EXPECT_EQ(first.pendingRemoval, 0u);
  EXPECT_EQ(second.portDisplays[2].notes, "QNH");
  EXPECT_EQ(second.inputState[0], 1u);

  // A later snapshot drops what an emptied slot held.
  table_->devices[3].reset();
  EXPECT_TRUE(table_->TakeSnapshot());
  EXPECT_EQ(table_->backupDevices[3], nullptr);
}

TEST_F(DeviceTableTest, DevicesCreatedAfterTheSnapshotKeepTheirSettings) {
  Add(0).inputNotes[0].description = "old card"s;
  EXPECT_TRUE(table_->TakeSnapshot());

  // A load or refresh with the window open replaces slot 0 and fills slot 1.
  table_->DeleteDevice(0);
  CDevice& replaced = Add(0);
  replaced.inputNotes[0].description = "loaded card"s;
  CDevice& added = Add(1);
  added.portNotes[0].notes = "new"s;
  added.pendingRemoval = 1;

  table_->RestoreSnapshot();
  EXPECT_EQ(replaced.inputNotes[0].description, "loaded card");
  EXPECT_EQ(added.portNotes[0].notes, "new");
  EXPECT_EQ(added.pendingRemoval, 0u);
}

TEST_F(DeviceTableTest, EmptyTableHoldsNoDevices) {
  EXPECT_TRUE(table_->TakeSnapshot());
  table_->RestoreSnapshot();
  for (size_t slot = 0; slot < kMaxDevices; ++slot) {
    EXPECT_EQ(table_->devices[slot], nullptr);
    EXPECT_EQ(table_->backupDevices[slot], nullptr);
  }
}

}  // namespace
}  // namespace pvex
