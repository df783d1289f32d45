/*
 * Runs the catalogue picker dialog through PageControls. Fill rebuilds the list from the filter
 * edit's text and tags each item with its catalogue index, and ShowDescription follows the
 * selection. The list sorts itself, so every step from an item back to the catalogue goes through
 * IndexOfItem, which reads the item's data and never its position. OnControlEvent and OnFilterKey
 * route the dialog's events to these methods. Accept writes the choice into the caller's index,
 * which the constructor first resets to 0.
 */
#include "configui/pages/catalogue_picker.h"

#include <algorithm>
#include <cctype>

#include "configui/configui_ids.h"
#include "simdata/catalogue.h"

namespace pvex {
namespace {

// Zero for a value outside the two catalogues, so Fill lists nothing and IndexOfItem maps every
// item to 0.
size_t EntryCount(Catalogue catalogue) {
  switch (catalogue) {
    case Catalogue::kEvents:
      return kEventCatalogueSize;
    case Catalogue::kTokens:
      return kTokenCatalogueSize;
  }
  return 0;
}

// The name and description of an entry; both null past the end.
struct EntryText {
  const char* name = nullptr;
  const char* description = nullptr;
};

EntryText TextOf(Catalogue catalogue, size_t index) {
  switch (catalogue) {
    case Catalogue::kEvents:
      if (const EventEntry* entry = EventAt(index)) return {entry->name, entry->description};
      return {};
    case Catalogue::kTokens:
      if (const TokenEntry* entry = TokenAt(index)) return {entry->name, entry->description};
      return {};
  }
  return {};
}

// tolower is given the byte as unsigned char, since a negative char other than EOF is undefined
// for it.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// An empty part matches at the start of any non-empty text, so an empty filter keeps every name.
bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

}  // namespace

CataloguePicker::CataloguePicker(PageControls& controls, Catalogue catalogue, size_t& selectedIndex)
    : controls_(controls), catalogue_(catalogue), selectedIndex_(selectedIndex) {
  selectedIndex_ = 0;
  controls_.SetText(IDC_PICKER_FILTER, std::string());
  Fill();
  controls_.SetText(IDC_PICKER_DESCRIPTION, std::string());
  controls_.SetFocus(IDC_PICKER_FILTER);
}

void CataloguePicker::Fill() {
  const std::string filter = controls_.Text(IDC_PICKER_FILTER);
  // The chosen name stays chosen while the filter still lists it (the empty entry is always
  // listed and is no choice worth keeping).
  const int before = controls_.SelectedListItem(IDC_PICKER_LIST);
  // Read before ClearList empties the list; 0 when nothing was selected or the empty entry was.
  const size_t kept = before >= 0 ? IndexOfItem(before) : 0;

  controls_.ClearList(IDC_PICKER_LIST);
  size_t listedNames = 0;
  size_t lastListed = 0;
  const size_t count = EntryCount(catalogue_);
  for (size_t index = 0; index < count; ++index) {
    const std::string name = TextOf(catalogue_, index).name;
    // Index 0 is the empty entry and is listed whatever the filter says.
    if (index != 0 && !ContainsIgnoringCase(name, filter)) continue;
    controls_.AddListItem(IDC_PICKER_LIST, name, static_cast<intptr_t>(index));
    if (index != 0) {
      ++listedNames;
      lastListed = index;
    }
  }

  size_t select = kept;
  // Example: a filter that leaves one name, at catalogue index 40, selects that name even with
  // nothing selected before; with two names left, nothing is selected.
  if (select == 0 && !filter.empty() && listedNames == 1) select = lastListed;
  if (select != 0) {
    const int items = controls_.ListCount(IDC_PICKER_LIST);
    // The sorted list can put the index at any position, so its item is found by data.
    for (int item = 0; item < items; ++item) {
      if (IndexOfItem(item) == select) {
        controls_.SelectListItem(IDC_PICKER_LIST, item);
        break;
      }
    }
  }
  ShowDescription();
}

size_t CataloguePicker::IndexOfItem(int item) {
  const intptr_t data = controls_.ListItemData(IDC_PICKER_LIST, item);
  // Negative data, the empty entry's 0 and values at or past the catalogue's size all give 0.
  return data > 0 && static_cast<size_t>(data) < EntryCount(catalogue_) ? static_cast<size_t>(data) : 0;
}

void CataloguePicker::ShowDescription() {
  const int item = controls_.SelectedListItem(IDC_PICKER_LIST);
  const char* description = item >= 0 ? TextOf(catalogue_, IndexOfItem(item)).description : nullptr;
  controls_.SetText(IDC_PICKER_DESCRIPTION, description != nullptr ? description : "");
}

bool CataloguePicker::OnControlEvent(int id, ControlEvent event) {
  if (id == IDC_PICKER_FILTER && event == ControlEvent::kTextChanged) {
    Fill();
    return false;
  }
  if (id != IDC_PICKER_LIST) return false;
  if (event == ControlEvent::kSelectionChanged) {
    ShowDescription();
    return false;
  }
  if (event == ControlEvent::kDoubleClicked) {
    Accept();
    return true;
  }
  return false;
}

void CataloguePicker::OnFilterKey(FilterKey key) {
  const int count = controls_.ListCount(IDC_PICKER_LIST);
  if (count == 0) return;
  const int current = controls_.SelectedListItem(IDC_PICKER_LIST);
  int next = 0;
  if (current < 0) {
    // The first name, past the empty entry when there is one.
    const int firstName = count > 1 && controls_.ListItemText(IDC_PICKER_LIST, 0).empty() ? 1 : 0;
    next = key == FilterKey::kDown ? firstName : count - 1;
  } else {
    // Clamped at both ends: Down on the last of 5 items computes 5 and stays on item 4.
    next = std::clamp(current + (key == FilterKey::kDown ? 1 : -1), 0, count - 1);
  }
  controls_.SelectListItem(IDC_PICKER_LIST, next);
  ShowDescription();
}

void CataloguePicker::Accept() {
  const int item = controls_.SelectedListItem(IDC_PICKER_LIST);
  // With no item selected, the shared index keeps the 0 the constructor gave it.
  if (item >= 0) selectedIndex_ = IndexOfItem(item);
}

}  // namespace pvex
