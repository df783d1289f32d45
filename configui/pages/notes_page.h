#pragma once

// The Notes page (template 2124) of inputs, direct and multiplexed outputs and ports: the item's
// description, which also names its tree item ("<base label> : <description>"), and its notes.

#include <string>

#include "configui/pages/item_page.h"
#include "devices/settings_records.h"

namespace pvex {

class NotesPage final : public ItemPage {
 public:
  NotesPage(PageSetId set, PageControls& controls, PageContext& context);

  void ShowItem() override;
  void OnControlEvent(int id, ControlEvent event) override;
  bool RecordIsSet() override;

 private:
  // The notes record of the item in this page's set.
  ItemNotes* Record(CDevice& device, size_t index) const;
  // Names the selected tree item after its base label and the description.
  void Relabel(const std::string& description);
  void ClearAll();
};

}  // namespace pvex
