#pragma once

// A tree view (SysTreeView32) with what the standard control lacks: a text colour per item
// (drawn through custom draw), nested redraw switching, and the few queries the window needs
// (items on screen, hit tests). Items carry an LPARAM the owner gives them. Main thread only.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace pvex {

class TreeControl {
 public:
  // Binds to a tree control that a dialog template made.
  void Attach(HWND tree) { tree_ = tree; }
  HWND handle() const { return tree_; }

  HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, const std::string& text, int image, LPARAM param);
  void Delete(HTREEITEM item);
  void DeleteAll();
  void SetText(HTREEITEM item, const std::string& text);
  std::string Text(HTREEITEM item) const;
  void SetImage(HTREEITEM item, int image);
  void SetBold(HTREEITEM item, bool bold);
  // The expand button of an item whose children are added when it first expands.
  void SetHasChildren(HTREEITEM item, bool hasChildren);
  void Redraw(HTREEITEM item);
  void Expand(HTREEITEM item, bool expand);
  bool IsExpanded(HTREEITEM item) const;
  void Select(HTREEITEM item);
  void EnsureVisible(HTREEITEM item);
  HTREEITEM Parent(HTREEITEM item) const;
  HTREEITEM FirstChild(HTREEITEM item) const;
  HTREEITEM NextSibling(HTREEITEM item) const;
  LPARAM Param(HTREEITEM item) const;
  // The items on screen, top to bottom (a partly shown last row included).
  void VisibleItems(std::vector<HTREEITEM>* items) const;
  // Switching drawing off nests: drawing resumes, with one repaint, at the last SetRedraw(true).
  void SetRedraw(bool redraw);
  // The item at a point of the control's client area; *onItem tells whether the point is on
  // its label or icon rather than beside them.
  HTREEITEM HitTest(POINT point, bool* onItem) const;

  // The text colour of an item from its LPARAM; CLR_DEFAULT keeps the control's own.
  std::function<COLORREF(LPARAM)> textColour;
  // NM_CUSTOMDRAW from the tree: the result for the notification.
  LRESULT OnCustomDraw(NMTVCUSTOMDRAW* draw) const;

 private:
  HWND tree_ = nullptr;
  int redrawOff_ = 0;
};

}  // namespace pvex
