/*
 * Finds a menu item by its exact text, skipping items without text. Adds the configuration entry
 * only when the bar is a menu, the fourth submenu exists and no entry is there yet, so repeated
 * WM_INITMENU messages add it once.
 */
#include "module/menu_hook.h"

namespace pvex {

int FindMenuItem(MenuApi& menus, MenuHandle menu, const std::string& text) {
  const int count = menus.ItemCount(menu);
  for (int position = 0; position < count; ++position) {
    std::string itemText;
    if (menus.ItemText(menu, position, &itemText) && itemText == text) return position;
  }
  return -1;
}

bool AddConfigWindowEntry(MenuApi& menus, MenuHandle menuBar) {
  if (!menus.IsMenu(menuBar)) return false;
  MenuHandle menu = menus.SubMenu(menuBar, kConfigWindowMenuPosition);
  if (menu == nullptr || FindMenuItem(menus, menu, kConfigWindowMenuText) >= 0) return false;
  menus.AppendSeparator(menu);
  menus.AppendItem(menu, kConfigWindowCommand, kConfigWindowMenuText);
  return true;
}

}  // namespace pvex
