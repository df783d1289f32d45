/*
 * Adapts the dialog's tree control to the TreeView interface, forwarding each call to TreeControl.
 * TreeItem values are cast straight to HTREEITEM. Each item's LPARAM holds its TreeNode pointer,
 * which NodeOf returns and the textColour callback reads. Attach must come before the other calls:
 * it binds the control, sets the image list that the TreeIcon values index and installs the colour
 * callback.
 */
#include "configui/win32/tree_view_win.h"

#include "configui/win32/icons_win.h"

namespace pvex {

void TreeViewWin::Attach(HWND tree) {
  control_.Attach(tree);
  // The list is owned here and destroyed in the destructor.
  images_ = CreateTreeImageList();
  if (images_ != nullptr) SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  control_.textColour = [](LPARAM param) -> COLORREF {
    const auto* node = reinterpret_cast<const TreeNode*>(param);
    // A missing node or kTreeTextDefault gives CLR_DEFAULT, the control's normal text colour; any
    // other value is used as the COLORREF directly.
    if (node == nullptr || node->colour == kTreeTextDefault) return CLR_DEFAULT;
    return static_cast<COLORREF>(node->colour);
  };
}

TreeViewWin::~TreeViewWin() {
  if (images_ != nullptr) ImageList_Destroy(images_);
}

TreeItem TreeViewWin::AddItem(TreeItem parent, const std::string& label, TreeIcon icon, TreeNode* node) {
  // The icon's enum value is its index in the tree image list, and the node pointer becomes the
  // item's LPARAM.
  return control_.Insert(Handle(parent), TVI_LAST, label, static_cast<int>(icon), reinterpret_cast<LPARAM>(node));
}

TreeItem TreeViewWin::InsertItemAfter(TreeItem parent, TreeItem after, const std::string& label, TreeIcon icon,
                                      TreeNode* node) {
  // A null `after` puts the new item first under its parent.
  return control_.Insert(Handle(parent), after != nullptr ? Handle(after) : TVI_FIRST, label, static_cast<int>(icon),
                         reinterpret_cast<LPARAM>(node));
}

void TreeViewWin::SetHasChildren(TreeItem item, bool hasChildren) { control_.SetHasChildren(Handle(item), hasChildren); }
void TreeViewWin::DeleteItem(TreeItem item) { control_.Delete(Handle(item)); }
void TreeViewWin::DeleteAll() { control_.DeleteAll(); }
void TreeViewWin::SetLabel(TreeItem item, const std::string& label) { control_.SetText(Handle(item), label); }
std::string TreeViewWin::Label(TreeItem item) { return control_.Text(Handle(item)); }
void TreeViewWin::SetIcon(TreeItem item, TreeIcon icon) { control_.SetImage(Handle(item), static_cast<int>(icon)); }
void TreeViewWin::SetBold(TreeItem item, bool bold) { control_.SetBold(Handle(item), bold); }
void TreeViewWin::RedrawItem(TreeItem item) { control_.Redraw(Handle(item)); }
void TreeViewWin::Expand(TreeItem item, bool expand) { control_.Expand(Handle(item), expand); }
bool TreeViewWin::IsExpanded(TreeItem item) { return control_.IsExpanded(Handle(item)); }
void TreeViewWin::Select(TreeItem item) { control_.Select(Handle(item)); }
void TreeViewWin::EnsureVisible(TreeItem item) { control_.EnsureVisible(Handle(item)); }
TreeItem TreeViewWin::Parent(TreeItem item) { return control_.Parent(Handle(item)); }
TreeItem TreeViewWin::FirstChild(TreeItem item) { return control_.FirstChild(Handle(item)); }
TreeItem TreeViewWin::NextSibling(TreeItem item) { return control_.NextSibling(Handle(item)); }

TreeNode* TreeViewWin::NodeOf(TreeItem item) {
  // A null item gives null without asking the control.
  return item != nullptr ? reinterpret_cast<TreeNode*>(control_.Param(Handle(item))) : nullptr;
}

void TreeViewWin::VisibleItems(std::vector<TreeItem>* items) {
  // Fills the reused member buffer and then copies it out, so `items` is replaced, not appended
  // to.
  control_.VisibleItems(&visible_);
  items->assign(visible_.begin(), visible_.end());
}

void TreeViewWin::SetRedraw(bool redraw) { control_.SetRedraw(redraw); }

// IsWindowVisible only checks the visible style of the tree and its parents; it does not check
// whether the tree is covered on screen.
bool TreeViewWin::IsVisible() { return IsWindowVisible(control_.handle()) != FALSE; }

}  // namespace pvex
