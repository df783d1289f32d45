#pragma once

// The current selection of the configuration window, read by every page.

#include <cstddef>
#include <cstdint>

#include "configui/tree_node.h"

namespace pvex {

struct Selection {
  size_t device = 0;  // slot of the selected device
  size_t item = 0;    // index of the selected input or output on that device
  size_t port = 0;    // the selected port (display pages)
  TreeItem treeItem = nullptr;  // the selected item, or null when nothing is selected
  uint32_t kind = 0;            // the TreeKind of treeItem

  // Whether an input, an output or a port's display node is selected (the pages' items).
  bool HasItem() const {
    return treeItem != nullptr && (kind == kTreeInput || kind == kTreeDirectOutput || kind == kTreeMuxOutput ||
                                   kind == kTreePortDisplay);
  }
  void Clear() { *this = Selection(); }
};

}  // namespace pvex
