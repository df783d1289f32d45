#pragma once

// "Expand all" and "Collapse all" as a job done in steps. A big cockpit's tree has hundreds of
// thousands of items once every folder is filled, and a tree control takes seconds for them; the
// window runs the job a bounded number of items per timer tick, so the simulator's main thread
// is never held for long. The tree is not redrawn while the job runs and is redrawn once at the
// end.
//
// The job keeps tree items between steps: when the tree is rebuilt or an item deleted meanwhile
// (CTreeDevices::generation changes), it ends without touching them.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "configui/device_tree.h"

namespace pvex {

class TreeExpansion {
 public:
  explicit TreeExpansion(CTreeDevices& tree) : tree_(tree) {}

  // Starts expanding (filling the folders on the way) or collapsing every item; a job that
  // runs is dropped first.
  void Start(bool expand);
  // Does the work of up to `items` items. True while work is left.
  bool Step(size_t items);
  // Ends the job where it is; the tree is redrawn.
  void Cancel();
  bool running() const { return phase_ != Phase::kIdle; }

  // The whole job at once.
  static void Run(CTreeDevices& tree, bool expand);

 private:
  enum class Phase { kIdle, kCollect, kApply };

  void Finish();

  CTreeDevices& tree_;
  Phase phase_ = Phase::kIdle;
  bool expand_ = false;
  uint32_t generation_ = 0;
  // Every item, parents before children; the roots first.
  std::vector<TreeItem> order_;
  size_t roots_ = 0;
  size_t next_ = 0;  // collect: the next item whose children are listed; apply: items done
};

}  // namespace pvex
