/*
 * Checks the menu hook against FakeMenus, which implements MenuApi over plain Menu structs whose
 * addresses serve as handles. AddConfigWindowEntry reaches the fourth top-level menu through
 * SubMenu and appends a separator and the entry there, once however often it is called. It reports
 * false when there is no fourth menu or the handle is not a menu. FindMenuItem and
 * IsConfigWindowCommand are checked on their own.
 */
#include "module/menu_hook.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pvex {
namespace {

// Menus as nested lists of item texts ("" is a separator, which has no text).
class FakeMenus final : public MenuApi {
 public:
  // items and commands run in step by position, and a separator is an empty item with command 0.
  // subMenus is indexed by the bar's item position.
  struct Menu {
    std::vector<std::string> items;
    std::vector<uint32_t> commands;
    std::vector<Menu*> subMenus;
  };

  // Null and the value in invalid both count as no menu.
  bool IsMenu(MenuHandle menu) override { return menu != nullptr && menu != invalid; }
  MenuHandle SubMenu(MenuHandle menu, int position) override {
    auto* m = static_cast<Menu*>(menu);
    // A position past the sub-menu list yields null. That is how a bar with three menus reports
    // that it has no fourth.
    return position < static_cast<int>(m->subMenus.size()) ? m->subMenus[static_cast<size_t>(position)] : nullptr;
  }
  int ItemCount(MenuHandle menu) override { return static_cast<int>(static_cast<Menu*>(menu)->items.size()); }
  bool ItemText(MenuHandle menu, int position, std::string* text) override {
    const std::string& item = static_cast<Menu*>(menu)->items[static_cast<size_t>(position)];
    // Returning false for an empty item is what lets FindMenuItem pass over separators, even when
    // asked for the empty text.
    if (item.empty()) return false;
    *text = item;
    return true;
  }
  void AppendSeparator(MenuHandle menu) override {
    static_cast<Menu*>(menu)->items.push_back("");
    static_cast<Menu*>(menu)->commands.push_back(0);
  }
  void AppendItem(MenuHandle menu, uint32_t command, const std::string& text) override {
    static_cast<Menu*>(menu)->items.push_back(text);
    static_cast<Menu*>(menu)->commands.push_back(command);
  }

  MenuHandle invalid = reinterpret_cast<MenuHandle>(0x1);
};

TEST(MenuHookTest, TheEntryIsAddedOnceToTheFourthMenu) {
  FakeMenus menus;
  FakeMenus::Menu file{{"&Open"}, {1}, {}}, view{{}, {}, {}}, aircraft{{}, {}, {}}, options{{"&Settings"}, {9}, {}};
  FakeMenus::Menu bar{{"&File", "&View", "&Aircraft", "&Options"}, {}, {&file, &view, &aircraft, &options}};
  // Only the first of the twenty calls changes the Options menu; the File menu at position 0 keeps
  // its single item.
  for (int i = 0; i < 20; ++i) AddConfigWindowEntry(menus, &bar);
  EXPECT_EQ(options.items, (std::vector<std::string>{"&Settings", "", "&QX Devices..."}));
  EXPECT_EQ(options.commands.back(), kConfigWindowCommand);
  EXPECT_EQ(file.items.size(), 1u);
}

TEST(MenuHookTest, NothingIsAddedWithoutAFourthMenuOrAValidMenu) {
  FakeMenus menus;
  FakeMenus::Menu file{{"&File"}, {1}, {}};
  FakeMenus::Menu bar{{"&File", "&View", "&Aircraft"}, {}, {&file, nullptr, nullptr}};
  // A bar whose fourth position has no sub-menu adds nothing, and neither does the invalid handle.
  EXPECT_FALSE(AddConfigWindowEntry(menus, &bar));
  EXPECT_FALSE(AddConfigWindowEntry(menus, menus.invalid));
  EXPECT_EQ(file.items.size(), 1u);
}

TEST(MenuHookTest, FindMenuItemComparesWholeTextsWithLetterCase) {
  FakeMenus menus;
  FakeMenus::Menu menu{{"", "&qx devices...", "&QX Devices...x", "&QX Devices..."}, {}, {}};
  EXPECT_EQ(FindMenuItem(menus, &menu, "&QX Devices..."), 3);
  EXPECT_EQ(FindMenuItem(menus, &menu, "&QX Devices"), -1);
  EXPECT_EQ(FindMenuItem(menus, &menu, ""), -1) << "an item without text never matches";
}

TEST(MenuHookTest, OnlyTheLowSixteenBitsOfTheCommandCount) {
  // 2005 is 0x07D5. The next two values carry it in the low 16 bits with other high bits set, and
  // still match. 0x07D50000 has it only in the high half with low bits 0, so it does not match.
  EXPECT_TRUE(IsConfigWindowCommand(2005));
  EXPECT_TRUE(IsConfigWindowCommand(0x000107D5));
  EXPECT_TRUE(IsConfigWindowCommand(0xFFFF07D5));
  EXPECT_FALSE(IsConfigWindowCommand(2006));
  EXPECT_FALSE(IsConfigWindowCommand(0x07D50000));
}

}  // namespace
}  // namespace pvex
