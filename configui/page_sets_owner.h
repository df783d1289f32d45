#pragma once

// The five page sets of the window, one per PageSetId.

#include <array>

#include "configui/page_set.h"

namespace pvex {

class PageSets {
 public:
  // The set of an id; null for kNone.
  PageSet* Find(PageSetId id) {
    for (PageSet& set : sets_) {
      if (set.id() == id) return &set;
    }
    return nullptr;
  }
  template <class Visit>
  void ForEach(Visit&& visit) {
    for (PageSet& set : sets_) visit(set);
  }

 private:
  std::array<PageSet, 5> sets_{PageSet(PageSetId::kApplicationSettings), PageSet(PageSetId::kInput),
                               PageSet(PageSetId::kDirectOutput), PageSet(PageSetId::kMuxOutput),
                               PageSet(PageSetId::kDisplay)};
};

// The page set that edits a tree item of this kind; kNone for kinds without pages.
inline PageSetId PageSetOfKind(uint32_t kind) {
  switch (kind) {
    case kTreeInput:
      return PageSetId::kInput;
    case kTreeDirectOutput:
      return PageSetId::kDirectOutput;
    case kTreeMuxOutput:
      return PageSetId::kMuxOutput;
    case kTreePortDisplay:
      return PageSetId::kDisplay;
    case kTreeApplicationSettings:
      return PageSetId::kApplicationSettings;
    default:
      return PageSetId::kNone;
  }
}

}  // namespace pvex
