#pragma once

// What the device tree knows of each of its items: the kind of item, where its settings live
// (device slot, port, item index), how its label is made, and how it is drawn.

#include <cstdint>
#include <string>

#include "devices/device.h"

namespace pvex {

using TreeItem = TreeItemHandle;

// Kinds of tree items. The four item kinds of the device model keep their numbers.
enum TreeKind : uint32_t {
  kTreeApplicationSettings = 2079,
  kTreeLocalDevices = 2086,
  kTreeNonDetected = 2024,
  kTreeDeviceConnected = 2027,
  kTreeDeviceNotConnected = 2029,
  kTreePort = 2090,
  kTreeInputsFolder = 2031,
  kTreeDirectOutputsFolder = 2035,
  kTreePortDisplay = kItemPort,  // a port's "Multiplexed Outputs" node: the port's display settings
  kTreeInput = kItemInput,
  kTreeDirectOutput = kItemDirectOutput,
  kTreeMuxOutput = kItemMuxOutput,
};

// The icons of the tree's image list, in image-list order (17 by 17 pixels each).
enum class TreeIcon : uint8_t {
  kApplicationSettings,
  kLocalDevices,
  kNonDetected,
  kDeviceConnected,
  kDeviceNotConnected,
  kPortPresent,
  kPortAbsent,
  kInputsActive,
  kInputsInactive,
  kDirectOutputsActive,
  kDirectOutputsInactive,
  // "Multiplexed Outputs" node: multiplexed or not, with settings or without.
  kMuxPortWithSettings,
  kMuxPortWithoutSettings,
  kPlainPortWithSettings,
  kPlainPortWithoutSettings,
  // Usable inputs: off or on, with settings or without.
  kInputOffWithSettings,
  kInputOffWithoutSettings,
  kInputOnWithSettings,
  kInputOnWithoutSettings,
  // Usable outputs.
  kOutputOffWithSettings,
  kOutputOffWithoutSettings,
  kOutputOnWithSettings,
  kOutputOnWithoutSettings,
  // Items that are disabled or that the card does not have, inputs and outputs alike.
  kUnusableOffWithSettings,
  kUnusableOffWithoutSettings,
  kUnusableOnWithSettings,
  kUnusableOnWithoutSettings,
  kCount,
};
constexpr int kTreeIconCount = static_cast<int>(TreeIcon::kCount);

// Text colours, 0x00BBGGRR as the platform takes them.
constexpr uint32_t kTreeTextDefault = 0xFFFFFFFF;  // the tree's own colour
constexpr uint32_t kTreeTextNotConnected = 0x00A2A2A2;

struct TreeNode {
  uint32_t kind = 0;       // TreeKind
  uint16_t device = 0;     // slot of the device table
  uint16_t port = 0;
  uint16_t item = 0;       // index of the item on its device; the port for kTreePortDisplay
  uint16_t number = 0;     // items: the number within the port, the base label "%d"
  TreeItem handle = nullptr;
  TreeItem folder = nullptr;  // inputs: their "Inputs" folder
  uint32_t colour = kTreeTextDefault;
  bool bold = false;
  bool populated = true;  // folders: whether their items were added (on first expansion)
  TreeIcon icon = TreeIcon::kNonDetected;  // the icon the item shows now

  bool IsItem() const { return kind == kTreeInput || kind == kTreeDirectOutput || kind == kTreeMuxOutput; }
  bool IsDevice() const { return kind == kTreeDeviceConnected || kind == kTreeDeviceNotConnected; }
  bool IsFolder() const {
    return kind == kTreeInputsFolder || kind == kTreeDirectOutputsFolder || kind == kTreePortDisplay;
  }
  // The label without the description: the item's number, or "Multiplexed Outputs".
  std::string BaseLabel() const;
};

}  // namespace pvex
