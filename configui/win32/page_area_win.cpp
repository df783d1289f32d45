/*
 * Shows the window's page sets in their tab controls, one set visible at a time. Create fills
 * every tab control and gives them all one shared tab image list. CreatePages makes a set's
 * PageViews when they are first needed, hands each page's logic to its PageSet and keeps the views
 * in the set's Host. Layout and PlacePages size the tab controls and their pages. ShowPageSet,
 * OnTabChanged and ShowSelectedPage decide which page window shows, using shown_ and each tab
 * control's current selection.
 */
#include "configui/win32/page_area_win.h"

#include <commctrl.h>

#include "configui/page_sets.h"
#include "configui/win32/icons_win.h"

namespace pvex {
namespace {

// Pages end this far inside their tab's display area, on the right and at the bottom.
constexpr int kPageInset = 10;

}  // namespace

PageAreaWin::~PageAreaWin() {
  // The pages, which are child windows of the tab controls, go before the image list the tabs draw
  // from.
  Destroy();
  if (tabImages_ != nullptr) ImageList_Destroy(tabImages_);
}

void PageAreaWin::Create(HWND dialog, PageSets& sets, PageContext& context) {
  sets_ = &sets;
  context_ = &context;
  tabImages_ = CreateTabImageList();
  for (const PageSetSpec& definition : kPageSets) {
    Host host{definition.id, GetDlgItem(dialog, definition.tabControlId), &definition, false, {}};
    // A set whose tab control is not in the dialog gets no Host, so HostOf finds nothing for it
    // and calls for that set do nothing.
    if (host.tabs == nullptr) continue;
    if (tabImages_ != nullptr) SendMessageA(host.tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(tabImages_));
    ShowWindow(host.tabs, SW_HIDE);
    for (size_t i = 0; i < definition.pageCount; ++i) {
      const PageSpec& page = definition.pages[i];
      TCITEMA item{};
      item.mask = TCIF_TEXT | TCIF_IMAGE;
      item.pszText = const_cast<char*>(page.caption);
      // The application settings tabs start in colour, as if their record were set; every other
      // set's tabs start in grey.
      item.iImage = TabImageIndex(page.templateId, definition.id == PageSetId::kApplicationSettings);
      SendMessageA(host.tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    hosts_.push_back(std::move(host));
  }
  // The other sets' pages are made when their set is first shown: a page is a dialog of many
  // controls, and making them all would hold the simulator's start for a second or more. The
  // application settings page is made now, as it starts the silent version check.
  if (Host* settings = HostOf(PageSetId::kApplicationSettings)) CreatePages(*settings);
}

void PageAreaWin::CreatePages(Host& host) {
  if (host.created || sets_ == nullptr || context_ == nullptr) return;
  // This is set before the loop, so a set is built only once even if some of its pages fail to be
  // made.
  host.created = true;
  for (size_t i = 0; i < host.definition->pageCount; ++i) {
    std::unique_ptr<PageView> view = PageView::Create(host.tabs, host.definition->pages[i].templateId, host.set, *context_);
    if (!view) continue;
    // The page set takes the logic, and the view keeps only its raw pointer to it; if the set is
    // not found, the view keeps owning the logic.
    if (PageSet* set = sets_->Find(host.set)) set->Add(view->TakePage());
    host.pages.push_back(std::move(view));
  }
  PlacePages(host);
}

void PageAreaWin::Destroy() {
  for (Host& host : hosts_) host.pages.clear();
  hosts_.clear();
}

PageAreaWin::Host* PageAreaWin::HostOf(PageSetId set) {
  for (Host& host : hosts_) {
    if (host.set == set) return &host;
  }
  return nullptr;
}

void PageAreaWin::Layout(const LayoutRect& area) {
  for (Host& host : hosts_) {
    // Every tab control, hidden ones included, gets the same rectangle, so switching sets needs no
    // new layout.
    MoveWindow(host.tabs, area.left, area.top, area.width(), area.height(), TRUE);
    PlacePages(host);
  }
}

void PageAreaWin::PlacePages(Host& host) {
  RECT display{};
  GetClientRect(host.tabs, &display);
  // Turns the client rectangle into the tab's display area. If that area runs from 4 to 396
  // across, a page is 392 - 10 = 382 pixels wide; a negative size becomes 0.
  SendMessageA(host.tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  const int width = display.right - display.left - kPageInset;
  const int height = display.bottom - display.top - kPageInset;
  for (auto& page : host.pages) {
    MoveWindow(page->handle(), display.left, display.top, width > 0 ? width : 0, height > 0 ? height : 0, TRUE);
  }
}

void PageAreaWin::ShowSelectedPage(Host& host, bool setVisible) {
  // This is -1 when no tab is selected, which hides every page.
  const int selected = static_cast<int>(SendMessageA(host.tabs, TCM_GETCURSEL, 0, 0));
  for (size_t i = 0; i < host.pages.size(); ++i) {
    ShowWindow(host.pages[i]->handle(), setVisible && static_cast<int>(i) == selected ? SW_SHOW : SW_HIDE);
  }
}

void PageAreaWin::ShowPageSet(PageSetId set) {
  // Recorded first, so that a later OnTabChanged knows which set may show its page.
  shown_ = set;
  if (Host* host = HostOf(set)) CreatePages(*host);
  for (Host& host : hosts_) {
    const bool visible = host.set == set;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so ShowSelectedPage below shows the page itself.
    if (visible && SendMessageA(host.tabs, TCM_GETCURSEL, 0, 0) < 0) SendMessageA(host.tabs, TCM_SETCURSEL, 0, 0);
    ShowSelectedPage(host, visible);
    ShowWindow(host.tabs, visible ? SW_SHOW : SW_HIDE);
  }
}

void PageAreaWin::OnTabChanged(HWND tabControl) {
  for (Host& host : hosts_) {
    // A selection change in a hidden set keeps that set's pages hidden.
    if (host.tabs == tabControl) ShowSelectedPage(host, host.set == shown_);
  }
}

void PageAreaWin::SetTabRecordIcon(PageSetId set, int tab, bool recordIsSet) {
  Host* host = HostOf(set);
  // The tab index is checked against the pages that were made; a set not yet shown has no pages,
  // so nothing changes for it.
  if (host == nullptr || tab < 0 || static_cast<size_t>(tab) >= host->pages.size()) return;
  TCITEMA item{};
  item.mask = TCIF_IMAGE;
  // Only the image is set, so the tab's caption stays as it is.
  item.iImage = TabImageIndex(host->pages[static_cast<size_t>(tab)]->templateId(), recordIsSet);
  SendMessageA(host->tabs, TCM_SETITEMA, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
}

}  // namespace pvex
