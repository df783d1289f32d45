/*
 * Tests CTreeDevices on a fake tree view and a device table filled with test cards. BuildTree
 * creates the roots, the device items, the port items and the folder items. Folder contents are
 * added later by Populate, by Expand or on demand by ItemOf. Building also records the tree items
 * on each device and decides the hardware-enabled and disabled flags for every listed item. Tests
 * check labels, icons, colours, which items hide options leave out, and how out-of-range counts
 * and texts are clamped.
 */
#include "configui/device_tree.h"

#include <gtest/gtest.h>

#include "tests/support/fake_tree_view.h"
#include "tests/support/tree_test_devices.h"

namespace pvex {
namespace {

using testing::AddCard;
using testing::CardShape;
using testing::FakeTreeView;
using Strings = std::vector<std::string>;

class DeviceTreeTest : public ::testing::Test {
 protected:
  // Builds the tree and adds every folder's items, as expanding them would.
  void Build(const TreeOptions& options = {}) {
    // Populate runs depth-first over a stack of items, so folders added by populating a node are
    // populated too, just as expanding every folder would do.
    tree_.BuildTree(table_, options);
    std::vector<TreeItem> pending = view_.Roots();
    while (!pending.empty()) {
      const TreeItem item = pending.back();
      pending.pop_back();
      if (TreeNode* node = view_.NodeOf(item)) tree_.Populate(*node);
      for (TreeItem child : view_.Children(item)) pending.push_back(child);
    }
  }
  // The children of Local Devices are the device items in table order; at throws if the index is
  // missing.
  TreeItem DeviceItem(size_t index = 0) { return view_.Children(tree_.localDevicesItem()).at(index); }
  FakeTreeView::Item* At(TreeItem item) { return view_.At(item); }

  DeviceTable table_;
  FakeTreeView view_;
  CTreeDevices tree_{view_};
};

TEST_F(DeviceTreeTest, EmptyTableShowsTheTwoRootsAndNonDetected) {
  Build();
  EXPECT_EQ(view_.ChildLabels(nullptr), (Strings{"Application Settings", "Local Devices"}));
  EXPECT_EQ(view_.ChildLabels(tree_.localDevicesItem()), Strings{"Non Detected"});
  EXPECT_TRUE(At(tree_.applicationSettingsItem())->bold);
  EXPECT_TRUE(At(tree_.localDevicesItem())->bold);
}

TEST_F(DeviceTreeTest, PortsAreNamedByLetterOrByNumberByModel) {
  struct Case {
    uint16_t model;
    Strings labels;
  } cases[] = {{0x0800, {"Port A", "Port B", "Port C"}},
               {0x0710, {"Port A", "Port B", "Port C"}},
               {0x0400, {"JP 1", "JP 2", "JP 3"}}};
  for (const Case& c : cases) {
    table_.DeleteAll();
    CardShape shape;
    shape.modelCode = c.model;
    AddCard(table_, 0, shape);
    Build();
    EXPECT_EQ(view_.ChildLabels(DeviceItem()), c.labels) << c.model;
  }
}

TEST_F(DeviceTreeTest, ItemsAreSplitEvenlyOverThePortsAndNumberedWithinTheirPort) {
  CardShape shape;
  shape.ports = 2;
  shape.inputs = 32;
  CDevice& device = AddCard(table_, 3, shape);
  device.inputNotes[17].description = "Gear";
  Build();
  // The 32 inputs are split over 2 ports, 16 each, so input 17 is port B's second item, numbered
  // 2.
  const TreeItem portB = view_.Children(DeviceItem()).at(1);
  const TreeItem inputs = view_.Children(portB).at(0);
  EXPECT_EQ(At(inputs)->label, "Inputs");
  const std::vector<TreeItem> items = view_.Children(inputs);
  ASSERT_EQ(items.size(), 16u);
  EXPECT_EQ(At(items[0])->label, "1 : ");
  EXPECT_EQ(At(items[1])->label, "2 : Gear");
  EXPECT_EQ(At(items[15])->label, "16 : ");
  // The node keeps the device-wide index 17 and the slot 3, not the number within its port.
  EXPECT_EQ(At(items[1])->node->item, 17);
  EXPECT_EQ(At(items[1])->node->device, 3);
  EXPECT_EQ(device.inputTreeItems[17], items[1]);
  EXPECT_EQ(device.inputFolderItems[17], inputs);
  EXPECT_EQ(device.deviceTreeItem, DeviceItem());
  EXPECT_TRUE(At(DeviceItem())->expanded);
  EXPECT_TRUE(At(portB)->expanded);
  // Building expands the device and port items but leaves the folders collapsed.
  EXPECT_FALSE(At(inputs)->expanded);
}

TEST_F(DeviceTreeTest, ADeviceWithoutACardIsGreyAndItsOwnKind) {
  CardShape shape;
  shape.connected = false;
  AddCard(table_, 0, shape);
  Build();
  const TreeNode* node = At(DeviceItem())->node;
  EXPECT_EQ(node->kind, kTreeDeviceNotConnected);
  EXPECT_EQ(node->colour, 0x00A2A2A2u);
  EXPECT_TRUE(node->bold);
  EXPECT_EQ(At(DeviceItem())->icon, TreeIcon::kDeviceNotConnected);
}

TEST_F(DeviceTreeTest, AnAbsentPortDisablesTheItemsOfAConnectedDevice) {
  CardShape shape;
  shape.inputs = 48;
  CDevice& device = AddCard(table_, 0, shape);
  device.status.portPresent[2] = 0;
  Build();
  // With 48 inputs over three ports, port C holds inputs 32 to 47. Only those are marked absent in
  // hardware and disabled.
  for (size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(device.inputHardwareEnabled[i], 1u) << i;
    EXPECT_EQ(device.inputItemDisabled[i], 0u) << i;
  }
  for (size_t i = 32; i < 48; ++i) {
    EXPECT_EQ(device.inputHardwareEnabled[i], 0u) << i;
    EXPECT_EQ(device.inputItemDisabled[i], 1u) << i;
    EXPECT_EQ(At(device.inputTreeItems[i])->icon, TreeIcon::kUnusableOffWithoutSettings) << i;
  }
  EXPECT_EQ(At(view_.Children(DeviceItem()).at(2))->icon, TreeIcon::kPortAbsent);
}

TEST_F(DeviceTreeTest, HideOptionsLeaveOutUnusedItemsInactivePortsAndModes) {
  CardShape shape;
  shape.inputs = 16;
  shape.directOutputs = 30;
  shape.muxOutputs = 60;
  shape.ports = 3;
  CDevice& device = AddCard(table_, 0, shape);  // port A inputs, B and C multiplexed
  device.status.portPresent[2] = 0;
  device.inputFsKeys[2].pressEventId = 0x10220;

  Build();
  // Without options, port B shows all three folders.
  EXPECT_EQ(view_.ChildLabels(view_.Children(DeviceItem()).at(1)),
            (Strings{"Inputs", "Direct Outputs", "Multiplexed Outputs : "}));

  TreeOptions options;
  options.hideInactivePorts = true;
  options.hideInactiveModes = true;
  options.hideUnusedItems = true;
  Build(options);
  // Port C is absent, so hiding inactive ports leaves it out. Port A keeps only input 2, the one
  // with a press event, labelled "3 : ".
  EXPECT_EQ(view_.ChildLabels(DeviceItem()), (Strings{"Port A", "Port B"}));
  const TreeItem portA = view_.Children(DeviceItem()).at(0);
  EXPECT_EQ(view_.ChildLabels(portA), (Strings{"Inputs", "Direct Outputs"}));
  EXPECT_EQ(view_.ChildLabels(view_.Children(portA).at(0)), Strings{"3 : "});
  EXPECT_EQ(device.inputTreeItems[0], nullptr);
  EXPECT_EQ(view_.ChildLabels(view_.Children(DeviceItem()).at(1)), (Strings{"Inputs", "Multiplexed Outputs : "}));
}

// Devices pending removal are left out. Once none remains, "Non Detected" comes back.
TEST_F(DeviceTreeTest, RemovedDevicesAreLeftOutAndNonDetectedGoesWithTheFirstDevice) {
  CardShape shape;
  shape.name = "First";
  AddCard(table_, 0, shape).pendingRemoval = 1;
  shape.name = "Second";
  AddCard(table_, 1, shape);
  Build();
  EXPECT_EQ(view_.ChildLabels(tree_.localDevicesItem()), Strings{"Second"});
  table_.device(1)->pendingRemoval = 1;
  Build();
  EXPECT_EQ(view_.ChildLabels(tree_.localDevicesItem()), Strings{"Non Detected"});
}

TEST_F(DeviceTreeTest, CountsAndTextsBeyondTheLimitsAreClampedAndCut) {
  CardShape shape;
  shape.ports = 1000;
  shape.inputs = 60000;
  CDevice& device = AddCard(table_, 0, shape);
  // The device name has no terminating zero, so the label must stop at kIdentityTextSize.
  std::memset(device.identity.deviceName, 'N', sizeof device.identity.deviceName);  // no terminating zero
  device.inputNotes[0].description = std::string(100000, 'd');
  Build();
  EXPECT_EQ(At(DeviceItem())->label.size(), kIdentityTextSize);
  // The 1000 ports are clamped to kMaxPorts, and the 100000-character description is cut so that
  // the label is at most 259 characters.
  EXPECT_EQ(view_.Children(DeviceItem()).size(), kMaxPorts);
  EXPECT_LE(At(device.inputTreeItems[0])->label.size(), 259u);
}

TEST_F(DeviceTreeTest, FolderItemsAreAddedWhenTheFolderIsFirstNeeded) {
  CardShape shape;
  shape.ports = 2;
  shape.inputs = 32;
  CDevice& device = AddCard(table_, 0, shape);
  device.status.portPresent[1] = 0;
  // BuildTree runs without populating, so folders are marked as having children but have none yet.
  tree_.BuildTree(table_, TreeOptions{});
  EXPECT_EQ(device.inputTreeItems[20], nullptr);
  const TreeItem folder = view_.Children(view_.Children(DeviceItem()).at(1)).at(0);
  EXPECT_TRUE(At(folder)->hasChildren);
  EXPECT_TRUE(view_.Children(folder).empty());
  // The flags are decided at once for every listed item, populated or not.
  EXPECT_EQ(device.inputHardwareEnabled[20], 0u);
  // ItemOf populates the whole folder on the way, adding all 16 items.
  const TreeItem item = tree_.ItemOf(0, kTreeInput, 20);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(At(item)->label, "5 : ");
  EXPECT_EQ(view_.Children(folder).size(), 16u);
  // Expanding port A's folder populates it, so input 0 gets its item.
  tree_.Expand(view_.Children(view_.Children(DeviceItem()).at(0)).at(0), true);
  EXPECT_NE(device.inputTreeItems[0], nullptr);
}

TEST_F(DeviceTreeTest, AnInputAddedLaterTakesItsPlaceInIndexOrder) {
  CardShape shape;
  shape.ports = 1;
  shape.inputs = 8;
  CDevice& device = AddCard(table_, 0, shape);
  device.inputNotes[1].notes = "n";
  device.inputNotes[6].notes = "n";
  TreeOptions options;
  options.hideUnusedItems = true;
  Build(options);
  const TreeItem folder = view_.Children(view_.Children(DeviceItem()).at(0)).at(0);
  // Inputs 4 and 0 are added after the build and are placed by index among the existing items 1
  // and 6. Items added this way are labelled with the bare one-based number.
  tree_.AddInputItem(device, *At(folder)->node, 4);
  tree_.AddInputItem(device, *At(folder)->node, 0);
  EXPECT_EQ(view_.ChildLabels(folder), (Strings{"1", "2 : ", "5", "7 : "}));
  EXPECT_EQ(device.inputTreeItems[4], view_.Children(folder).at(2));
}

}  // namespace
}  // namespace pvex
