#pragma once

// The picker of a catalogue entry (template 2137): a filter edit, the sorted list of the
// catalogue's names (each item carries its catalogue index) and the description of the
// selected entry. Two pickers share it: events (FS Keys page) and token variables (FS Token
// Output pages, display grid); both hand their choice back through one selected index.
//
// With an empty filter the list holds every name, the empty first entry included. A filter
// keeps the empty entry first and lists only the names that contain its text, in any letter
// case; when it leaves a single name, that name is selected. The list itself sorts (a real
// list box by its own rule). Main thread only; one object per opened dialog.

#include <cstddef>
#include <string>

#include "configui/page_context.h"
#include "configui/page_controls.h"

namespace pvex {

class CataloguePicker {
 public:
  // Keys pressed in the filter edit that move the list's selection.
  enum class FilterKey : uint8_t { kUp, kDown };

  // Opening: the shared selected index back to 0, the filter and the description emptied,
  // every name of the catalogue listed.
  CataloguePicker(PageControls& controls, Catalogue catalogue, size_t& selectedIndex);

  // What happened to one of the dialog's controls; true when it closes the dialog with OK
  // (a double click on the list, after Accept).
  [[nodiscard]] bool OnControlEvent(int id, ControlEvent event);
  // Up or Down in the filter: the selection moves by one item (from none: Down to the first
  // name, Up to the last).
  void OnFilterKey(FilterKey key);
  // "OK" (its button, Enter, a double click): the selected item's catalogue index becomes the
  // selected index; with no item selected it stays 0, the empty entry.
  void Accept();

 private:
  // Lists the names that contain the filter's text.
  void Fill();
  void ShowDescription();
  // The catalogue index of a list item; 0 for anything out of range.
  size_t IndexOfItem(int item);

  PageControls& controls_;
  Catalogue catalogue_;
  size_t& selectedIndex_;
};

}  // namespace pvex
