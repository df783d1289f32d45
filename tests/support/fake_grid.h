#pragma once

// A grid in memory for page tests: the GridModel a page fills through GridView, and a user's
// actions that reach the page's GridListener as the Win32 grid's notifications do. A click on
// a data cell focuses it (and highlights its row) before the listener hears of it; Edit types
// the text through the cell's input filter and ends the edit, as GRM_EDITCELL does.

#include <string>

#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

namespace pvex::testing {

class FakeGrid final : public GridModel {
 public:
  explicit FakeGrid(int id, GridListener* listener = nullptr) : id_(id), listener_(listener) {}

  void SetListener(GridListener* listener) { listener_ = listener; }
  int id() const { return id_; }

  void Click(int row, int col) {
    if (GridModel::Click(row, col) && listener_ != nullptr) listener_->OnGridClick(id_, row, col);
  }
  void DoubleClick(int row, int col) {
    if (GridModel::Click(row, col) && listener_ != nullptr) listener_->OnGridDoubleClick(id_, row, col);
  }
  // True when the edit was accepted; false when the cell cannot be edited, the list has no
  // such entry, or the listener refused.
  bool Edit(int row, int col, const std::string& text) {
    if (!CanEdit(row, col)) return false;
    SetFocusCell(row, col);
    const GridCellKind kind = CellKind(row, col);
    const std::string typed = kind == GridCellKind::kList ? text : TypeInto(kind, std::string(), text);
    return CommitEdit(row, col, typed, [&](const std::string& edited) {
      return listener_ == nullptr || listener_->OnGridEndEdit(id_, row, col, edited);
    });
  }

 private:
  int id_;
  GridListener* listener_;
};

}  // namespace pvex::testing
