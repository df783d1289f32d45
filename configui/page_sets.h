#pragma once

// The page sets of the page area: which tab control hosts each, and its pages in tab order
// with their dialog templates and tab captions.

#include <cstddef>
#include <cstdint>

#include "configui/configui_ids.h"
#include "configui/ui_ports.h"

namespace pvex {

struct PageSpec {
  int templateId;       // the page's dialog template, also its control id
  const char* caption;  // the tab's text
};

struct PageSetSpec {
  PageSetId id;
  int tabControlId;
  const PageSpec* pages;
  size_t pageCount;
};

inline constexpr PageSpec kApplicationSettingsPages[] = {{IDD_APPLICATION_SETTINGS_PAGE, "Application Settings"}};
inline constexpr PageSpec kInputPages[] = {{IDD_NOTES_PAGE, "Notes"},
                                           {IDD_INPUT_CONDITIONS_PAGE, "Conditions"},
                                           {IDD_FS_KEYS_PAGE, "FS Keys"},
                                           {IDD_SEND_KEYS_PAGE, "Send Keys"},
                                           {IDD_OFFSETS_PAGE, "Offsets"}};
inline constexpr PageSpec kOutputPages[] = {{IDD_NOTES_PAGE, "Notes"},
                                            {IDD_OUTPUT_CONDITIONS_PAGE, "Conditions"},
                                            {IDD_TOKEN_OUTPUT_PAGE, "FS Token Output"},
                                            {IDD_OFFSET_OUTPUT_PAGE, "Offset Output"}};
inline constexpr PageSpec kDisplayPages[] = {{IDD_NOTES_PAGE, "Notes"},
                                             {IDD_OUTPUT_CONDITIONS_PAGE, "Conditions"},
                                             {IDD_DISPLAYS_PAGE, "Token/Offset Displays"}};

inline constexpr PageSetSpec kPageSets[] = {
    {PageSetId::kApplicationSettings, IDC_APPLICATION_SETTINGS_TABS, kApplicationSettingsPages,
     std::size(kApplicationSettingsPages)},
    {PageSetId::kInput, IDC_INPUT_TABS, kInputPages, std::size(kInputPages)},
    {PageSetId::kDirectOutput, IDC_DIRECT_OUTPUT_TABS, kOutputPages, std::size(kOutputPages)},
    {PageSetId::kMuxOutput, IDC_MUX_OUTPUT_TABS, kOutputPages, std::size(kOutputPages)},
    {PageSetId::kDisplay, IDC_DISPLAY_TABS, kDisplayPages, std::size(kDisplayPages)},
};
inline constexpr size_t kPageSetCount = std::size(kPageSets);

// The spec of a page set, or null for kNone.
inline const PageSetSpec* PageSetSpecOf(PageSetId id) {
  for (const PageSetSpec& spec : kPageSets) {
    if (spec.id == id) return &spec;
  }
  return nullptr;
}

}  // namespace pvex
