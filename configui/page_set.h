#pragma once

// A page set: the pages of one tab control, in tab order. It owns its pages.

#include <memory>
#include <vector>

#include "configui/page.h"
#include "configui/ui_ports.h"

namespace pvex {

class PageSet {
 public:
  explicit PageSet(PageSetId id) : id_(id) {}

  PageSetId id() const { return id_; }
  void Add(std::unique_ptr<Page> page) { pages_.push_back(std::move(page)); }
  size_t size() const { return pages_.size(); }
  Page* page(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }

  // Show item on every page, in page order.
  void ShowItem() {
    for (auto& page : pages_) page->ShowItem();
  }
  void RefreshStatus() {
    for (auto& page : pages_) page->RefreshStatus();
  }
  void LeaveItem() {
    for (auto& page : pages_) page->OnLeaveItem();
  }
  void Tick() {
    for (auto& page : pages_) page->OnTick();
  }
  void SetShown(bool shown) {
    for (auto& page : pages_) page->OnShown(shown);
  }

 private:
  PageSetId id_;
  std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace pvex
