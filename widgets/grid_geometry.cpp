/*
 * Places one grid axis's cells from their sizes and axis.first, with cell 0 fixed and the cells
 * before first hidden under it; hit tests and scrolling build on CellStart.
 */
#include "widgets/grid_geometry.h"

#include <algorithm>

namespace pvex {
namespace {

int SizeOf(const GridAxis& axis, int index) {
  return index >= 0 && index < static_cast<int>(axis.sizes.size()) ? axis.sizes[static_cast<size_t>(index)] : 0;
}

}  // namespace

int CellStart(const GridAxis& axis, int index) {
  if (index <= 0) return 0;
  int position = SizeOf(axis, 0);
  // Scrolled-off cells count backwards from the fixed cell's end: sizes {40, 30, 30, 30} with
  // first 3 start cell 1 at -20.
  if (index >= axis.first) {
    for (int i = axis.first; i < index; ++i) position += SizeOf(axis, i);
  } else {
    for (int i = index; i < axis.first; ++i) position -= SizeOf(axis, i);
  }
  return position;
}

bool CellInView(const GridAxis& axis, int index, int length) {
  if (index < 0 || index >= static_cast<int>(axis.sizes.size())) return false;
  if (index > 0 && index < axis.first) return false;
  return CellStart(axis, index) < length;
}

int CellAt(const GridAxis& axis, int position) {
  if (position < 0 || axis.sizes.empty()) return -1;
  int end = SizeOf(axis, 0);
  if (position < end) return 0;
  // Starting at first skips the cells hidden under the fixed one, so they are never hit.
  for (int i = std::max(axis.first, 1); i < static_cast<int>(axis.sizes.size()); ++i) {
    end += SizeOf(axis, i);
    if (position < end) return i;
  }
  return -1;
}

int LastFirst(const std::vector<int>& sizes, int length) {
  const int count = static_cast<int>(sizes.size());
  if (count <= 1) return 1;
  const int room = length - sizes[0];
  int used = 0;
  int first = count;
  // Walks back from the last cell while the cells still fit beside the fixed one; sizes {40, 30,
  // 30, 30} in 100 pixels give 2.
  while (first > 1 && used + sizes[static_cast<size_t>(first - 1)] <= room) {
    --first;
    used += sizes[static_cast<size_t>(first)];
  }
  return std::min(first, count - 1);
}

int FirstToShow(const GridAxis& axis, int index, int length) {
  if (index < 1) return axis.first;
  if (index < axis.first) return index;
  int first = axis.first;
  int end = CellStart(axis, index) + SizeOf(axis, index);
  while (first < index && end > length) {
    end -= SizeOf(axis, first);
    ++first;
  }
  return first;
}

}  // namespace pvex
