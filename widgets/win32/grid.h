#pragma once

// The grid window, class "PvexGrid": draws a GridModel (widgets/grid_model.h) with its colours,
// edits cells in place (an Edit, or a drop-down ComboBox for list cells), moves between cells
// with the arrows, Tab, Home and End, and tells its parent about clicks, double clicks and
// ended edits with WM_NOTIFY. Its messages and notifications are in grid_messages.h.
//
// A user edits a cell by typing into it, by Enter or F2, by a click on the focused cell or by a
// double click; Enter or a click elsewhere ends the edit, Tab ends it and moves on, Escape
// drops it. Space clicks a cell that cannot be typed into (a check cell, a read-only cell).
//
// The window owns its Grid: made at WM_NCCREATE (by Create or by a dialog template that names
// the class), deleted at WM_NCDESTROY. Main thread only.

#include <windows.h>

#include <string>

#include "widgets/grid_geometry.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/win32/grid_messages.h"

namespace pvex {

// Registers the window class for windows made with `instance` (a dialog's controls are made
// with the dialog's instance). Before the first grid is made; again is harmless.
bool RegisterGridClass(HINSTANCE instance);
void UnregisterGridClass(HINSTANCE instance);

struct GridCreateArgs {
  HINSTANCE instance = nullptr;  // the one the class was registered for
  HWND parent = nullptr;
  int id = 0;
  RECT rect{};  // in the parent's client coordinates
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
};

// Turns a grid's WM_NOTIFY into calls of the listener (refusing the edit when the listener
// does). True when the notification came from a grid.
bool DispatchGridNotification(NMHDR* header, GridListener& listener);

class Grid {
 public:
  // Null when the window could not be made.
  static Grid* Create(const GridCreateArgs& args);
  // The grid of a "PvexGrid" window, or null.
  static Grid* FromHandle(HWND window);

  HWND handle() const { return window_; }
  GridView& view() { return model_; }
  const GridModel& model() const { return model_; }

 private:
  friend bool RegisterGridClass(HINSTANCE instance);
  explicit Grid(HWND window);
  ~Grid();
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditorProcedure(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEditor(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);

  // Layout and scrolling.
  GridAxis ColumnAxis() const;
  GridAxis RowAxis() const;
  RECT CellRect(int row, int col) const;
  bool CellOnScreen(int row, int col) const;
  GridCoord HitTest(int x, int y) const;
  void Layout();
  void ScrollTo(int firstRow, int firstCol);
  void Scroll(int bar, WORD request);
  void EnsureVisible(int row, int col);
  void OnModelChanged();
  // Takes the font (null: the default GUI font) and the row height it needs.
  void SetFont(HFONT font);
  int TextWidth(const std::string& text) const;

  // Drawing.
  void Paint(HDC target);
  void PaintCell(HDC dc, int row, int col, const RECT& rect);

  // Input.
  void OnKeyDown(WPARAM key);
  void OnChar(char c);
  void OnButtonDown(int x, int y, bool twice);
  void Move(GridMove move);
  UINT DialogCode(const MSG* message) const;
  bool Notify(UINT code, GridCoord cell, const char* text);

  // In-place editing.
  bool BeginEdit(GridCoord cell, bool dropList);
  void PlaceEditor();
  HWND MakeEditor(const char* className, DWORD style);
  // Ends the edit; `commit` asks the parent, `focusGrid` gives the focus back to the grid.
  void FinishEdit(bool commit, bool focusGrid);
  std::string EditorText() const;
  bool EditCellByMessage(GridCoord cell, const char* text);
  bool ComboDropped() const;

  HWND window_ = nullptr;
  GridModel model_;
  HFONT font_ = nullptr;
  int rowHeight_ = 20;
  int firstRow_ = 1;  // the first scrollable row and column shown
  int firstCol_ = 1;
  bool inLayout_ = false;

  HWND edit_ = nullptr;  // made at the first edit, hidden between edits
  HWND combo_ = nullptr;
  WNDPROC editProcedure_ = nullptr;
  WNDPROC comboProcedure_ = nullptr;
  HWND editor_ = nullptr;  // edit_ or combo_ while an edit runs
  GridCoord editing_;      // the cell being edited, or none
  int editingRows_ = 0;    // the shape when the edit began
  int editingCols_ = 0;
  bool listChosen_ = false;  // the drop-down list was closed by choosing
  bool lastEditAccepted_ = false;
};

}  // namespace pvex
