#include "configui/tree_expansion.h"

#include <algorithm>
#include <cstdint>

namespace pvex {

void TreeExpansion::Start(bool expand) {
  Cancel();
  TreeView& view = tree_.view();
  tree_.HoldRedraw();
  phase_ = Phase::kCollect;
  expand_ = expand;
  generation_ = tree_.generation();
  for (TreeItem root = tree_.applicationSettingsItem(); root != nullptr; root = view.NextSibling(root)) {
    order_.push_back(root);
  }
  roots_ = order_.size();
  next_ = 0;
  // A tree control recounts the rows on screen at every change, so the changes are made while
  // as few rows as possible show: expanding hides everything under the roots first (and fills
  // the folders while they are hidden), then opens the items from the bottom up and the roots
  // last; collapsing goes top down (the first collapse hides nearly everything).
  if (expand_) {
    for (size_t root = 0; root < roots_; ++root) tree_.Expand(order_[root], false);
  }
}

bool TreeExpansion::Step(size_t items) {
  if (phase_ == Phase::kIdle) return false;
  if (tree_.generation() != generation_) {  // the items are gone
    Finish();
    return false;
  }
  TreeView& view = tree_.view();
  size_t done = 0;
  // Every item, parents before children (the folders' items added on the way when expanding).
  while (phase_ == Phase::kCollect && done < items) {
    if (next_ == order_.size()) {
      phase_ = Phase::kApply;
      next_ = 0;
      break;
    }
    const TreeItem item = order_[next_++];
    if (expand_) {
      if (TreeNode* node = tree_.NodeOf(item)) tree_.Populate(*node);
    }
    for (TreeItem child = view.FirstChild(item); child != nullptr; child = view.NextSibling(child)) {
      order_.push_back(child);
      ++done;
    }
    ++done;
  }
  while (phase_ == Phase::kApply && done < items) {
    if (next_ == order_.size()) {
      Finish();
      return false;
    }
    const TreeItem item = expand_ ? order_[order_.size() - 1 - next_] : order_[next_];
    ++next_;
    ++done;
    if (expand_) {
      if (view.FirstChild(item) != nullptr && !view.IsExpanded(item)) tree_.Expand(item, true);
    } else if (view.IsExpanded(item)) {
      tree_.Expand(item, false);
    }
  }
  return running();
}

void TreeExpansion::Cancel() {
  if (running()) Finish();
}

void TreeExpansion::Finish() {
  phase_ = Phase::kIdle;
  order_.clear();
  order_.shrink_to_fit();
  roots_ = 0;
  next_ = 0;
  tree_.ReleaseRedraw();
}

void TreeExpansion::Run(CTreeDevices& tree, bool expand) {
  TreeExpansion job(tree);
  job.Start(expand);
  while (job.Step(SIZE_MAX)) {
  }
}

}  // namespace pvex
