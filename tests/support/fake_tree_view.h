/*
 * Every item lives in a deque, so the handles given out are pointers that stay valid as more items
 * are added. Items are linked into sibling chains under their parent or in the root list. Display
 * order is a depth-first walk that enters only expanded items, and the screen is up to rows_ items
 * from top_, or from the first root when top_ is null. Public counters record deletions, icon
 * changes, EnsureVisible calls and redraw switches so tests can check what the window asked of the
 * control.
 */
#pragma once

// A tree control in memory, with the control's rules that the window relies on: items in a
// linked order, collapsed until expanded, and a window of `rows` items on screen starting at
// the top item. Walking the items on screen costs as much as the screen holds, as in the real
// control, so the live view's cost can be measured against it.

#include <deque>
#include <string>
#include <vector>

#include "configui/ui_ports.h"

namespace pvex::testing {

class FakeTreeView final : public TreeView {
 public:
  // Links are raw pointers into the deque. hasChildren holds only what SetHasChildren reported and
  // does not follow the links. deleted marks an item that DeleteItem removed but kept in storage.
  struct Item {
    Item* parent = nullptr;
    Item* firstChild = nullptr;
    Item* lastChild = nullptr;
    Item* next = nullptr;
    Item* previous = nullptr;
    std::string label;
    TreeIcon icon = TreeIcon::kNonDetected;
    TreeNode* node = nullptr;
    bool bold = false;
    bool hasChildren = false;
    bool expanded = false;
    bool deleted = false;
  };

  // VisibleItems and EnsureVisible never look past this many items from the top item.
  explicit FakeTreeView(int rows = 40) : rows_(rows) {}

  // Appends after the parent's last child, or after the last root when parent is null, so items
  // added in turn keep their order.
  TreeItem AddItem(TreeItem parent, const std::string& label, TreeIcon icon, TreeNode* node) override {
    Item* up = At(parent);
    return Link(up, up != nullptr ? up->lastChild : lastRoot_, label, icon, node);
  }
  // A null `after` makes the new item the first child (or the first root).
  TreeItem InsertItemAfter(TreeItem parent, TreeItem after, const std::string& label, TreeIcon icon,
                           TreeNode* node) override {
    return Link(At(parent), At(after), label, icon, node);
  }
  void SetHasChildren(TreeItem item, bool hasChildren) override {
    if (Item* it = At(item)) it->hasChildren = hasChildren;
  }
  // If the top item lies in the removed subtree, the screen falls back to starting at the first
  // root. The subtree is unlinked and flagged but not freed, so itemCount still counts it.
  void DeleteItem(TreeItem item) override {
    Item* gone = At(item);
    if (gone == nullptr) return;
    if (top_ != nullptr && IsInside(top_, gone)) top_ = nullptr;
    Unlink(gone);
    MarkDeleted(gone);
    ++deletes;
  }
  // Unlike DeleteItem this frees every item, so all handles given out before point at freed
  // storage; selected and top_ are reset with it.
  void DeleteAll() override {
    items_.clear();
    firstRoot_ = lastRoot_ = nullptr;
    top_ = nullptr;
    selected = nullptr;
    ++deleteAlls;
  }
  void SetLabel(TreeItem item, const std::string& label) override {
    if (Item* it = At(item)) it->label = label;
  }
  std::string Label(TreeItem item) override {
    Item* it = At(item);
    return it != nullptr ? it->label : std::string();
  }
  void SetIcon(TreeItem item, TreeIcon icon) override {
    if (Item* it = At(item)) it->icon = icon;
    // Counted even when the handle is null.
    ++iconChanges;
  }
  void SetBold(TreeItem item, bool bold) override {
    if (Item* it = At(item)) it->bold = bold;
  }
  void RedrawItem(TreeItem) override {}
  void Expand(TreeItem item, bool expand) override {
    if (Item* it = At(item)) it->expanded = expand;
  }
  bool IsExpanded(TreeItem item) override {
    Item* it = At(item);
    return it != nullptr && it->expanded;
  }
  void Select(TreeItem item) override { selected = item; }
  // Expands every ancestor so the item enters display order, then scrolls it to the top only when
  // it is not already among the rows on screen.
  void EnsureVisible(TreeItem item) override {
    Item* it = At(item);
    if (it == nullptr) return;
    for (Item* up = it->parent; up != nullptr; up = up->parent) up->expanded = true;
    if (!IsOnScreen(it)) top_ = it;
    ++ensureVisibleCalls;
  }
  TreeItem Parent(TreeItem item) override {
    Item* it = At(item);
    return it != nullptr ? it->parent : nullptr;
  }
  TreeItem FirstChild(TreeItem item) override {
    Item* it = At(item);
    return it != nullptr ? it->firstChild : nullptr;
  }
  TreeItem NextSibling(TreeItem item) override {
    Item* it = At(item);
    return it != nullptr ? it->next : nullptr;
  }
  TreeNode* NodeOf(TreeItem item) override {
    Item* it = At(item);
    return it != nullptr ? it->node : nullptr;
  }
  // Walks at most rows_ items, so the cost follows the screen and not the tree. Example: root A
  // expanded with children A1 and A2, then root B, gives A, A1, A2, B.
  void VisibleItems(std::vector<TreeItem>* items) override {
    items->clear();
    Item* it = top_ != nullptr ? top_ : firstRoot_;
    for (int row = 0; it != nullptr && row < rows_; ++row, it = NextVisible(it)) items->push_back(it);
  }
  // redrawOffCount counts each switch-off; redrawOn keeps the last state asked for.
  void SetRedraw(bool redraw) override {
    redrawOffCount += redraw ? 0 : 1;
    redrawOn = redraw;
  }
  bool IsVisible() override { return visible; }

  // Test helpers.
  Item* At(TreeItem item) const { return static_cast<Item*>(item); }
  std::vector<TreeItem> Roots() const { return Children(nullptr); }
  std::vector<TreeItem> Children(TreeItem parent) const {
    std::vector<TreeItem> children;
    for (Item* it = parent != nullptr ? At(parent)->firstChild : firstRoot_; it != nullptr; it = it->next) {
      children.push_back(it);
    }
    return children;
  }
  std::vector<std::string> ChildLabels(TreeItem parent) const {
    std::vector<std::string> labels;
    for (TreeItem child : Children(parent)) labels.push_back(At(child)->label);
    return labels;
  }
  // The first item whose label is `label`, searched depth first under `parent` (null: all).
  TreeItem Find(const std::string& label, TreeItem parent = nullptr) const {
    // Each child is checked, then its whole subtree, before its next sibling, so a match deep
    // under an earlier child wins. Collapsed items are searched too.
    for (TreeItem child : Children(parent)) {
      if (At(child)->label == label) return child;
      if (TreeItem found = Find(label, child)) return found;
    }
    return nullptr;
  }
  // Includes items DeleteItem removed, since they stay in the deque.
  size_t itemCount() const { return items_.size(); }
  // Sets the top item directly, without expanding its ancestors.
  void ScrollTo(TreeItem item) { top_ = At(item); }

  bool visible = true;
  TreeItem selected = nullptr;
  int iconChanges = 0;
  int ensureVisibleCalls = 0;
  int deletes = 0;
  int deleteAlls = 0;
  int redrawOffCount = 0;
  bool redrawOn = true;

 private:
  // Splices the item in after `after`, or at the front when after is null, updating the owning
  // list's first and last through references. The parent's hasChildren and expanded flags are left
  // as they are.
  Item* Link(Item* parent, Item* after, const std::string& label, TreeIcon icon, TreeNode* node) {
    Item& it = items_.emplace_back();
    it.parent = parent;
    it.label = label;
    it.icon = icon;
    it.node = node;
    Item*& first = parent != nullptr ? parent->firstChild : firstRoot_;
    Item*& last = parent != nullptr ? parent->lastChild : lastRoot_;
    it.previous = after;
    it.next = after != nullptr ? after->next : first;
    if (it.previous != nullptr) it.previous->next = &it; else first = &it;
    if (it.next != nullptr) it.next->previous = &it; else last = &it;
    return &it;
  }
  // Its own links and its children are left as they were.
  void Unlink(Item* it) {
    Item*& first = it->parent != nullptr ? it->parent->firstChild : firstRoot_;
    Item*& last = it->parent != nullptr ? it->parent->lastChild : lastRoot_;
    if (it->previous != nullptr) it->previous->next = it->next; else first = it->next;
    if (it->next != nullptr) it->next->previous = it->previous; else last = it->previous;
  }
  void MarkDeleted(Item* it) {
    it->deleted = true;
    for (Item* child = it->firstChild; child != nullptr; child = child->next) MarkDeleted(child);
  }
  // True when ancestor is `it` itself or on its parent chain.
  static bool IsInside(Item* it, Item* ancestor) {
    for (; it != nullptr; it = it->parent) {
      if (it == ancestor) return true;
    }
    return false;
  }
  // The first child of an expanded item, else the next sibling of the item or of its nearest
  // ancestor that has one; null after the last item.
  Item* NextVisible(Item* it) const {
    if (it->expanded && it->firstChild != nullptr) return it->firstChild;
    for (; it != nullptr; it = it->parent) {
      if (it->next != nullptr) return it->next;
    }
    return nullptr;
  }
  bool IsOnScreen(Item* target) const {
    Item* it = top_ != nullptr ? top_ : firstRoot_;
    for (int row = 0; it != nullptr && row < rows_; ++row, it = NextVisible(it)) {
      if (it == target) return true;
    }
    return false;
  }

  // A deque, because emplace_back never moves existing items, which the raw links and the handles
  // depend on.
  std::deque<Item> items_;
  Item* firstRoot_ = nullptr;
  Item* lastRoot_ = nullptr;
  Item* top_ = nullptr;
  int rows_;
};

}  // namespace pvex::testing
