#pragma once

// The item that a page set's pages edit: the selected device and the index of the selected
// input, output or port, when the selection is of the set's kind. Pages look it up at every
// event, so an event that arrives with nothing selected (or after the device went) finds
// nothing to change.

#include <cstddef>

#include "configui/page_context.h"
#include "configui/page_sets_owner.h"
#include "devices/device.h"

namespace pvex {

struct SelectedItem {
  CDevice* device = nullptr;
  size_t index = 0;  // the input or output; the port for the display set
  explicit operator bool() const { return device != nullptr; }
};

inline SelectedItem SelectedItemOf(PageContext& context, PageSetId set) {
  const Selection& selection = context.selection();
  if (!selection.HasItem() || PageSetOfKind(selection.kind) != set) return {};
  CDevice* device = context.SelectedDevice();
  if (device == nullptr) return {};
  switch (set) {
    case PageSetId::kInput:
      return selection.item < kMaxInputs ? SelectedItem{device, selection.item} : SelectedItem{};
    case PageSetId::kDirectOutput:
      return selection.item < kMaxDirectOutputs ? SelectedItem{device, selection.item} : SelectedItem{};
    case PageSetId::kMuxOutput:
      return selection.item < kMaxMuxOutputs ? SelectedItem{device, selection.item} : SelectedItem{};
    case PageSetId::kDisplay:
      return selection.port < kMaxPorts ? SelectedItem{device, selection.port} : SelectedItem{};
    case PageSetId::kNone:
    case PageSetId::kApplicationSettings:
      return {};
  }
  return {};
}

}  // namespace pvex
