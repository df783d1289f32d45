/*
 * Builds an item page's title and status strings from the current selection and the card's
 * settings, and writes them into the title and status controls. Each call looks the item up again
 * through SelectedItemOf. With nothing selected, the title falls back to a fixed text for the page
 * set and the status to an empty string.
 */
#include "configui/pages/item_page_text.h"

#include <cstring>

#include "configui/configui_ids.h"
#include "configui/pages/selected_item.h"

namespace pvex {
namespace {

// A zero-terminated text of the card's identity record, never read past its array.
template <size_t N>
std::string IdentityText(const char (&text)[N]) {
  // strnlen stops at the first zero or at N, so a full array without a terminator yields all N
  // characters.
  return std::string(text, strnlen(text, N));
}

const char* EmptyTitle(PageSetId set) {
  switch (set) {
    case PageSetId::kInput:
      return "Input: ";
    case PageSetId::kDirectOutput:
      return "Direct Output: ";
    case PageSetId::kMuxOutput:
    // With nothing selected, display pages share the multiplexed output title.
    case PageSetId::kDisplay:
      return "Multiplexed Output: ";
    case PageSetId::kNone:
    case PageSetId::kApplicationSettings:
      return "";
  }
  // Reached only by a value outside the enumerators listed.
  return "";
}

std::string ItemStatus(uint32_t hardwareEnabled, uint32_t itemDisabled) {
  // The hardware flag takes precedence: a hardware-disabled item reads "HARDWARE DISABLED"
  // whatever its own disabled flag holds.
  if (hardwareEnabled == 0) return kStatusHardwareDisabled;
  return itemDisabled != 0 ? kStatusDisabled : kStatusEnabled;
}

}  // namespace

std::string ItemPageTitle(PageContext& context, PageSetId set) {
  const SelectedItem item = SelectedItemOf(context, set);
  if (!item) return EmptyTitle(set);
  const DeviceIdentity& identity = item.device->identity;
  // A device name "X" with serial "Y" gives the prefix "X Y : ".
  const std::string card = IdentityText(identity.deviceName) + " " + IdentityText(identity.serialNumber) + " : ";
  const TreeItem treeItem = context.selection().treeItem;
  switch (set) {
    case PageSetId::kInput:
      return card + "Input " + context.TreeItemText(treeItem);
    case PageSetId::kDirectOutput:
    case PageSetId::kMuxOutput:
      // The group text is the label of the output tree item's grandparent.
      return card + context.TreeItemText(context.TreeParent(context.TreeParent(treeItem))) + " - Output " +
             context.TreeItemText(treeItem);
    case PageSetId::kDisplay:
      // The port letter is 'A' plus the index, so index 0 gives 'A' and index 2 gives 'C'.
      return card + "Port " + std::string(1, static_cast<char>('A' + item.index)) + " - 7-Segment Display";
    case PageSetId::kNone:
    case PageSetId::kApplicationSettings:
      return "";
  }
  return "";
}

std::string ItemPageStatus(PageContext& context, PageSetId set) {
  const SelectedItem item = SelectedItemOf(context, set);
  if (!item) return "";
  const CDevice& device = *item.device;
  const size_t i = item.index;
  switch (set) {
    case PageSetId::kInput:
      return ItemStatus(device.inputHardwareEnabled[i], device.inputItemDisabled[i]);
    case PageSetId::kDirectOutput:
      return ItemStatus(device.directOutputHardwareEnabled[i], device.directOutputItemDisabled[i]);
    case PageSetId::kMuxOutput:
      return ItemStatus(device.muxOutputHardwareEnabled[i], device.muxOutputItemDisabled[i]);
    case PageSetId::kDisplay:
      // A port's status rests only on whether the port is multiplexed; it has no user-disabled
      // state.
      return device.portIsMultiplexed[i] != 0 ? kStatusEnabled : kStatusHardwareDisabled;
    case PageSetId::kNone:
    case PageSetId::kApplicationSettings:
      return "";
  }
  return "";
}

void ShowItemPageTitle(PageControls& controls, PageContext& context, PageSetId set) {
  controls.SetText(IDC_PAGE_TITLE, ItemPageTitle(context, set));
}

void ShowItemPageStatus(PageControls& controls, PageContext& context, PageSetId set) {
  controls.SetText(IDC_PAGE_STATUS, ItemPageStatus(context, set));
}

}  // namespace pvex
