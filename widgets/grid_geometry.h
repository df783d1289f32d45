#pragma once

// Where a grid's cells lie in its window, one axis at a time (columns across, rows down). Cell 0
// of an axis (the number column, the header row) is fixed at the start; the scrollable cells
// follow it from `first` on, those before `first` being scrolled off under it. Portable; the
// Win32 grid lays out, hit-tests and scrolls with it.

#include <vector>

namespace pvex {

struct GridAxis {
  std::vector<int> sizes;  // pixels per cell, in order
  int first = 1;           // the first scrollable cell shown after the fixed one
};

// Where the cell starts (cells scrolled off start before the fixed cell ends).
int CellStart(const GridAxis& axis, int index);
// Whether some of the cell shows in a window `length` pixels long.
bool CellInView(const GridAxis& axis, int index, int length);
// The cell at a position, or -1 (beyond the last cell).
int CellAt(const GridAxis& axis, int position);
// The largest `first` worth scrolling to: from it the remaining cells fit (when even the last
// one alone does not fit, the last one).
int LastFirst(const std::vector<int>& sizes, int length);
// The `first` that shows the cell, as whole as it fits, moving as little as possible.
int FirstToShow(const GridAxis& axis, int index, int length);

}  // namespace pvex
