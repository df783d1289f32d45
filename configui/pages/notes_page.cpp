/*
 * Shows and edits the notes record (description and free-text notes) of the selected input, direct
 * output, multiplexed output or port, picking the record array by the page's set. ShowItem fills
 * both edits from the record and renames the tree item. OnControlEvent writes each edit back
 * through Store. A description change, and a successful Clear All, also pass the description to
 * Relabel.
 */
#include "configui/pages/notes_page.h"

#include "configui/configui_ids.h"
#include "widgets/layout.h"

namespace pvex {

NotesPage::NotesPage(PageSetId set, PageControls& controls, PageContext& context) : ItemPage(set, controls, context) {
  // Only the description edit gets left, top and right anchors, so it stretches with the page
  // width.
  controls_.SetAnchors(IDC_NOTES_DESCRIPTION, kAnchorLeft | kAnchorTop | kAnchorRight);
}

ItemNotes* NotesPage::Record(CDevice& device, size_t index) const {
  // The application-settings set and the none set have no notes array, so they yield no record.
  switch (set_) {
    case PageSetId::kInput:
      return &device.inputNotes[index];
    case PageSetId::kDirectOutput:
      return &device.directOutputNotes[index];
    case PageSetId::kMuxOutput:
      return &device.muxOutputNotes[index];
    case PageSetId::kDisplay:
      return &device.portNotes[index];
    case PageSetId::kNone:
    case PageSetId::kApplicationSettings:
      return nullptr;
  }
  // Reached only when set_ holds a value outside the listed enumerators.
  return nullptr;
}

void NotesPage::ShowItem() {
  Filling filling(*this);
  ShowTitleAndStatus();
  const SelectedItem item = Selected();
  // The controls follow the selection, not the record: with an item selected they are enabled even
  // when its set has no notes array.
  for (int id : {IDC_NOTES_DESCRIPTION, IDC_PAGE_NOTES, IDC_CLEAR_ALL}) controls_.Enable(id, bool(item));
  const ItemNotes* record = item ? Record(*item.device, item.index) : nullptr;
  controls_.SetText(IDC_NOTES_DESCRIPTION, record != nullptr ? record->description : std::string());
  if (record != nullptr) Relabel(record->description);
  controls_.SetText(IDC_PAGE_NOTES, record != nullptr ? record->notes : std::string());
}

void NotesPage::OnControlEvent(int id, ControlEvent event) {
  if (id == IDC_CLEAR_ALL && event == ControlEvent::kClicked) {
    ClearAll();
    return;
  }
  if (event != ControlEvent::kTextChanged) return;
  if (id == IDC_NOTES_DESCRIPTION) {
    const std::string description = controls_.Text(id);
    // The tree label is rewritten only when Store reports the change was stored.
    if (Store([&](CDevice& device, size_t index) { Record(device, index)->description = description; })) {
      Relabel(description);
    }
  } else if (id == IDC_PAGE_NOTES) {
    const std::string notes = controls_.Text(id);
    Store([&](CDevice& device, size_t index) { Record(device, index)->notes = notes; });
  }
}

void NotesPage::Relabel(const std::string& description) {
  const TreeItem treeItem = context_.selection().treeItem;
  // For a base label "Input 3" and description "Gear" the item reads "Input 3 : Gear"; an empty
  // description leaves "Input 3 : ".
  context_.SetTreeItemText(treeItem, context_.TreeBaseLabel(treeItem) + " : " + description);
}

void NotesPage::ClearAll() {
  // The edits and the tree label are cleared only after Store succeeds, so a failed reset leaves
  // the page showing the stored values.
  if (!Store([&](CDevice& device, size_t index) { Record(device, index)->Reset(); })) return;
  controls_.SetText(IDC_NOTES_DESCRIPTION, std::string());
  controls_.SetText(IDC_PAGE_NOTES, std::string());
  Relabel(std::string());
}

bool NotesPage::RecordIsSet() {
  const SelectedItem item = Selected();
  const ItemNotes* record = item ? Record(*item.device, item.index) : nullptr;
  return record != nullptr && record->IsSet();
}

}  // namespace pvex
