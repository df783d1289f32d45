#pragma once

// The device tree's control (SysTreeView32, id 2004) as the window's logic sees it: items carry
// their TreeNode, and the node decides the text colour. Main thread only.

#include "configui/ui_ports.h"
#include "widgets/win32/tree_control.h"

namespace pvex {

class TreeViewWin final : public TreeView {
 public:
  // Binds to the dialog's tree and gives it the tree icons.
  void Attach(HWND tree);
  ~TreeViewWin() override;
  TreeControl& control() { return control_; }

  TreeItem AddItem(TreeItem parent, const std::string& label, TreeIcon icon, TreeNode* node) override;
  TreeItem InsertItemAfter(TreeItem parent, TreeItem after, const std::string& label, TreeIcon icon,
                           TreeNode* node) override;
  void SetHasChildren(TreeItem item, bool hasChildren) override;
  void DeleteItem(TreeItem item) override;
  void DeleteAll() override;
  void SetLabel(TreeItem item, const std::string& label) override;
  std::string Label(TreeItem item) override;
  void SetIcon(TreeItem item, TreeIcon icon) override;
  void SetBold(TreeItem item, bool bold) override;
  void RedrawItem(TreeItem item) override;
  void Expand(TreeItem item, bool expand) override;
  bool IsExpanded(TreeItem item) override;
  void Select(TreeItem item) override;
  void EnsureVisible(TreeItem item) override;
  TreeItem Parent(TreeItem item) override;
  TreeItem FirstChild(TreeItem item) override;
  TreeItem NextSibling(TreeItem item) override;
  TreeNode* NodeOf(TreeItem item) override;
  void VisibleItems(std::vector<TreeItem>* items) override;
  void SetRedraw(bool redraw) override;
  bool IsVisible() override;

 private:
  static HTREEITEM Handle(TreeItem item) { return static_cast<HTREEITEM>(item); }

  TreeControl control_;
  HIMAGELIST images_ = nullptr;
  std::vector<HTREEITEM> visible_;
};

}  // namespace pvex
