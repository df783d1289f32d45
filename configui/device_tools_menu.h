/*
 * Lists the entries of the tree's "Device Tools" popup in display order, using the command ids
 * from configui_ids.h; an entry with command 0 and null text is a separator.
 */
#pragma once

// The tree's "Device Tools" popup menu: its title and entries in order (0: a separator).

#include <cstdint>
#include <iterator>

#include "configui/configui_ids.h"

namespace pvex {

constexpr const char* kDeviceToolsTitle = "Device Tools";

struct MenuEntry {
  uint32_t command;  // 0: a separator
  const char* text;
};

// Separators split the entries into five groups: the device list and selection, tree options,
// expansion, device commands and item commands.
inline constexpr MenuEntry kDeviceToolsEntries[] = {
    {ID_REFRESH_DEVICE_LIST, "Refresh device list"},
    {ID_SELECT_BY_PRESSING, "Select input by pressing it"},
    {0, nullptr},
    {ID_HIDE_UNUSED_ITEMS, "Hide unused items"},
    {ID_HIDE_INACTIVE_PORTS, "Hide inactive ports"},
    {ID_HIDE_INACTIVE_MODES, "Hide inactive modes"},
    {0, nullptr},
    {ID_EXPAND_ALL, "Expand all"},
    {ID_COLLAPSE_ALL, "Collapse all"},
    {0, nullptr},
    {ID_CLEAR_DEVICE_SETTINGS, "Clear device settings"},
    {ID_TRANSFER_SETTINGS, "Transfer settings..."},
    {ID_REMOVE_DEVICE, "Remove device"},
    {ID_IDENTIFY_CARD, "Identify card"},
    {0, nullptr},
    {ID_DISABLE_ITEM, "Disable item"},
    {ID_CLEAR_ITEM_SETTINGS, "Clear item settings"},
    {ID_COPY_ITEM_SETTINGS, "Copy item settings"},
    {ID_PASTE_ITEM_SETTINGS, "Paste item settings"},
};

}  // namespace pvex
