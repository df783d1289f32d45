#pragma once

// The page area: the five tab controls of the window, each hosting its page set's pages as
// child dialogs (configui/page_sets.h). Shows one set at a time and, in it, the page of the
// selected tab; stretches every page to its tab's display area less 10 pixels on the right
// and at the bottom. A set's pages are made when the set is first shown (the application
// settings page at once). Main thread only.

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <vector>

#include "configui/page_sets.h"
#include "configui/page_sets_owner.h"
#include "configui/ui_ports.h"
#include "configui/win32/page_view_win.h"
#include "widgets/layout.h"

namespace pvex {

class PageAreaWin final : public PageArea {
 public:
  ~PageAreaWin() override;
  // Fills the tab controls and creates the application settings page; the other pages come
  // when their set is first shown. Each page's logic goes to its page set.
  void Create(HWND dialog, PageSets& sets, PageContext& context);
  // Places the tab controls (and their pages) in the rectangle.
  void Layout(const LayoutRect& area);
  // TCN_SELCHANGE from a tab control: the page of the newly selected tab shows.
  void OnTabChanged(HWND tabControl);
  // Destroys the pages (before the logic they forward to goes).
  void Destroy();

  void ShowPageSet(PageSetId set) override;
  void SetTabRecordIcon(PageSetId set, int tab, bool recordIsSet) override;

 private:
  struct Host {
    PageSetId set;
    HWND tabs;
    const PageSetSpec* definition;  // its tab control and pages
    bool created;  // its pages were made
    std::vector<std::unique_ptr<PageView>> pages;
  };
  Host* HostOf(PageSetId set);
  // Makes the set's pages in its tab control, once.
  void CreatePages(Host& host);
  void ShowSelectedPage(Host& host, bool setVisible);
  void PlacePages(Host& host);

  std::vector<Host> hosts_;
  HIMAGELIST tabImages_ = nullptr;
  PageSets* sets_ = nullptr;
  PageContext* context_ = nullptr;
  PageSetId shown_ = PageSetId::kNone;
};

}  // namespace pvex
