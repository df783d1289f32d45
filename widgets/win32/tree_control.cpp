/*
 * Wraps a tree-view control by sending messages to the attached handle: inserting, changing,
 * navigating and querying items, each carrying the LPARAM given to Insert and read back by Param.
 * SetRedraw keeps a count, so nested pairs switch drawing off once and on once. OnCustomDraw, fed
 * the owner's NM_CUSTOMDRAW notifications, asks for per-item drawing and applies textColour to
 * each unselected item.
 */
#include "widgets/win32/tree_control.h"

#include <cstring>

namespace pvex {

HTREEITEM TreeControl::Insert(HTREEITEM parent, HTREEITEM after, const std::string& text, int image, LPARAM param) {
  TVINSERTSTRUCTA insert{};
  // A null parent inserts at the top level.
  insert.hParent = parent != nullptr ? parent : TVI_ROOT;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  // The field's type is a non-const pointer; the control only reads the text during the call.
  insert.item.pszText = const_cast<char*>(text.c_str());
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.lParam = param;
  // TVM_INSERTITEM gives null when the insert fails.
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void TreeControl::Delete(HTREEITEM item) { SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)); }

void TreeControl::DeleteAll() {
  // Deleting TVI_ROOT removes every item.
  SendMessageA(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

void TreeControl::SetText(HTREEITEM item, const std::string& text) {
  TVITEMA tvItem{};
  tvItem.mask = TVIF_TEXT;
  tvItem.hItem = item;
  tvItem.pszText = const_cast<char*>(text.c_str());
  SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem));
}

std::string TreeControl::Text(HTREEITEM item) const {
  // Text longer than 511 characters comes back cut to fit the buffer; a failed read gives an empty
  // string.
  char buffer[512] = {};
  TVITEMA tvItem{};
  tvItem.mask = TVIF_TEXT;
  tvItem.hItem = item;
  tvItem.pszText = buffer;
  tvItem.cchTextMax = sizeof buffer;
  if (SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem)) == 0) return std::string();
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

void TreeControl::SetImage(HTREEITEM item, int image) {
  TVITEMA tvItem{};
  tvItem.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tvItem.hItem = item;
  tvItem.iImage = image;
  tvItem.iSelectedImage = image;
  SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem));
}

void TreeControl::SetBold(HTREEITEM item, bool bold) {
  TVITEMA tvItem{};
  tvItem.mask = TVIF_STATE;
  tvItem.hItem = item;
  tvItem.state = bold ? TVIS_BOLD : 0;
  tvItem.stateMask = TVIS_BOLD;
  SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem));
}

void TreeControl::SetHasChildren(HTREEITEM item, bool hasChildren) {
  TVITEMA tvItem{};
  tvItem.mask = TVIF_CHILDREN;
  tvItem.hItem = item;
  tvItem.cChildren = hasChildren ? 1 : 0;
  SendMessageA(tree_, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem));
}

void TreeControl::Redraw(HTREEITEM item) {
  // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
  RECT rect{};
  std::memcpy(&rect, &item, sizeof item);
  // FALSE asks for the whole row rather than just the label. An item not on screen gives zero, and
  // nothing is invalidated.
  if (SendMessageA(tree_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rect)) != 0) {
    InvalidateRect(tree_, &rect, TRUE);
  }
}

void TreeControl::Expand(HTREEITEM item, bool expand) {
  SendMessageA(tree_, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
}

bool TreeControl::IsExpanded(HTREEITEM item) const {
  // wParam is the item and lParam the state bits asked for.
  return (SendMessageA(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

void TreeControl::Select(HTREEITEM item) {
  // TVGN_CARET makes the item the selected one.
  SendMessageA(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

void TreeControl::EnsureVisible(HTREEITEM item) {
  SendMessageA(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

// Like FirstChild and NextSibling, returns null when there is no such item.
HTREEITEM TreeControl::Parent(HTREEITEM item) const {
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM TreeControl::FirstChild(HTREEITEM item) const {
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM TreeControl::NextSibling(HTREEITEM item) const {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
}

LPARAM TreeControl::Param(HTREEITEM item) const {
  TVITEMA tvItem{};
  tvItem.mask = TVIF_PARAM;
  tvItem.hItem = item;
  // A failed read gives 0, the same as an item whose LPARAM is 0.
  if (SendMessageA(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem)) == 0) return 0;
  return tvItem.lParam;
}

void TreeControl::VisibleItems(std::vector<HTREEITEM>* items) const {
  items->clear();
  // The rows that fit, and one more for a row cut at the bottom.
  const LRESULT rows = SendMessageA(tree_, TVM_GETVISIBLECOUNT, 0, 0) + 1;
  // Starts at the top row on screen and follows TVGN_NEXTVISIBLE, which skips children of
  // collapsed items. Example: 20 whole rows allow up to 21 items, fewer at the end of the tree.
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
  for (LRESULT row = 0; item != nullptr && row < rows; ++row) {
    items->push_back(item);
    item = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
  }
}

void TreeControl::SetRedraw(bool redraw) {
  if (!redraw) {
    // Only the first switch-off sends WM_SETREDRAW. Example: off, off, on, on stops drawing at the
    // first call and resumes it at the fourth.
    if (redrawOff_++ == 0) SendMessageA(tree_, WM_SETREDRAW, FALSE, 0);
    return;
  }
  // A SetRedraw(true) with no matching switch-off, at count zero, does nothing.
  if (redrawOff_ == 0 || --redrawOff_ != 0) return;
  SendMessageA(tree_, WM_SETREDRAW, TRUE, 0);
  // Changes made while drawing was off are not on screen yet, so the whole control is repainted
  // once.
  InvalidateRect(tree_, nullptr, TRUE);
}

HTREEITEM TreeControl::HitTest(POINT point, bool* onItem) const {
  TVHITTESTINFO info{};
  info.pt = point;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  // onItem may be null when only the item is wanted. TVHT_ONITEM covers the icon, the label and
  // the state icon.
  if (onItem != nullptr) *onItem = (info.flags & TVHT_ONITEM) != 0;
  return item;
}

LRESULT TreeControl::OnCustomDraw(NMTVCUSTOMDRAW* draw) const {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Asks for an item-level notification for every item, which is where the colour is set.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      if (textColour) {
        // lItemlParam is the LPARAM the item was given at Insert.
        const COLORREF colour = textColour(draw->nmcd.lItemlParam);
        // The selected row keeps the system's highlight text.
        if (colour != CLR_DEFAULT && (draw->nmcd.uItemState & CDIS_SELECTED) == 0) {
          draw->clrText = colour;
        }
      }
      return CDRF_DODEFAULT;
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace pvex
