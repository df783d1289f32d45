#include <iterator>
#include <string>

#include "standins/host/ui_driver.h"

namespace pvex::standins {

bool IsUiVerb(const std::string& verb) {
  static const char* const kVerbs[] = {
      "click",      "type",          "settext",    "combo",       "list-dblclick", "focus",
      "text",       "state",         "tree",       "tree-click",  "tab",           "menu-choose",
      "menu-command", "menu-state",  "screenshot", "wait-window", "status",        "key",
      // The pickers' list.
      "list",
  };
  for (const char* known : kVerbs) {
    if (verb == known) return true;
  }
  // The grid's verbs (ui_driver_win.cpp, "grid verbs").
  static const char* const kGridVerbs[] = {"grid", "grid-edit", "grid-click", "grid-dblclick"};
  for (const char* known : kGridVerbs) {
    if (verb == known) return true;
  }
  // The key log (ui_driver_win.cpp, "key log").
  if (verb == "keys-log") return true;
  return false;
}

}  // namespace pvex::standins
