#pragma once

// The messages of the grid window (class "PvexGrid") as other programs and the grid's parent
// see them. Rows and columns count from 0: row 0 is the fixed header row, column 0 the fixed
// number column. A cell travels as MAKEWPARAM(row, col).
//
// Besides real mouse clicks and keys, the grid answers:
//   GRM_GETROWCOUNT   -> rows, the header row included
//   GRM_GETCOLCOUNT   -> columns, the number column included
//   GRM_GETCELLTEXT   lParam char[256]        -> length of the cell's text, -1 for no such cell
//   GRM_GETCELLCHECK                           -> 1 checked, 0 not, -1 not a check cell
//   GRM_GETCELLRECT   lParam RECT* (client)   -> TRUE when the cell is on screen
//   GRM_GETFOCUSCELL                           -> MAKELRESULT(row, col), -1 for none
//   GRM_EDITCELL      lParam const char* text -> TRUE accepted, FALSE refused: types the text
//       into the cell and ends the edit as a user would (a drop-down list cell takes the entry
//       with that text), through the same end-of-edit notification as the keyboard; a
//       read-only cell refuses it. Control characters are not typed.
//
// It tells its parent what the user did with WM_NOTIFY (wParam the grid's id, lParam NMGRID*):
//   GRN_CLICK     a cell was clicked (mouse button or Space); a data cell has the focus now
//   GRN_DBLCLK    a cell was double-clicked
//   GRN_ENDEDIT   an edit ended with `text`, which the cell already shows; the parent sets
//                 `refuse` to TRUE to refuse it, and the cell gets its previous text back
// The parent may change the grid while it handles them, but not destroy it.

#include <windows.h>

#include <cstddef>

namespace pvex {

constexpr const char* kGridClassName = "PvexGrid";

constexpr UINT GRM_GETROWCOUNT = WM_USER + 0x200;
constexpr UINT GRM_GETCOLCOUNT = WM_USER + 0x201;
constexpr UINT GRM_GETCELLTEXT = WM_USER + 0x202;
constexpr UINT GRM_GETCELLCHECK = WM_USER + 0x203;
constexpr UINT GRM_GETCELLRECT = WM_USER + 0x204;
constexpr UINT GRM_GETFOCUSCELL = WM_USER + 0x205;
constexpr UINT GRM_EDITCELL = WM_USER + 0x206;

constexpr size_t kGridCellTextBuffer = 256;  // what GRM_GETCELLTEXT may write, the zero included

constexpr UINT GRN_CLICK = 0x200;
constexpr UINT GRN_DBLCLK = 0x201;
constexpr UINT GRN_ENDEDIT = 0x202;

struct NMGRID {
  NMHDR hdr;
  int row;
  int col;
  const char* text;  // GRN_ENDEDIT: the edited text; null otherwise
  BOOL refuse;       // GRN_ENDEDIT: set by the parent to refuse the edit
};
static_assert(offsetof(NMGRID, row) == sizeof(NMHDR), "NMGRID begins with its NMHDR");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(NMGRID) == 28, "NMGRID as a 32-bit parent reads it");
#endif

}  // namespace pvex
