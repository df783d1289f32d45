#pragma once

// The title (control 2140) and status text (2085) that every item page shows for the selected
// input, output or port, and what they read with nothing selected.

#include <string>

#include "configui/page_context.h"
#include "configui/page_controls.h"
#include "configui/ui_ports.h"

namespace pvex {

inline constexpr char kStatusHardwareDisabled[] = "HARDWARE DISABLED";
inline constexpr char kStatusDisabled[] = "DISABLED";
inline constexpr char kStatusEnabled[] = "ENABLED";

// Inputs: "<device> <serial> : Input <item label>"; direct and multiplexed outputs:
// "<device> <serial> : <label two levels up> - Output <item label>"; ports:
// "<device> <serial> : Port <letter> - 7-Segment Display". Nothing selected: "Input: ",
// "Direct Output: " or "Multiplexed Output: ".
std::string ItemPageTitle(PageContext& context, PageSetId set);

// "HARDWARE DISABLED" for an item not on an active port of the card, else "DISABLED" when the
// user disabled it, else "ENABLED"; a port reads "ENABLED" while it is a multiplexed port and
// "HARDWARE DISABLED" otherwise. Empty with nothing selected.
std::string ItemPageStatus(PageContext& context, PageSetId set);

void ShowItemPageTitle(PageControls& controls, PageContext& context, PageSetId set);
void ShowItemPageStatus(PageControls& controls, PageContext& context, PageSetId set);

}  // namespace pvex
