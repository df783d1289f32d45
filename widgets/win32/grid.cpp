/*
 * A Win32 grid control that draws its cells from model_; row 0 and column 0 stay fixed while the
 * rest scroll in whole cells from firstRow_ and firstCol_. Procedure creates one Grid per window
 * at WM_NCCREATE, keeps it in the window's extra bytes and deletes it at WM_NCDESTROY. Handle
 * answers the GRM_* queries, paints, and turns keys and clicks into focus moves, WM_NOTIFY
 * notifications and edits. An edit shows a lazily created Edit or ComboBox over the cell;
 * BeginEdit starts it, editor_ and editing_ mark it, and FinishEdit ends it, committing through
 * the model with the parent's GRN_ENDEDIT answer.
 */
#include "widgets/win32/grid.h"

// [SECTION] class, creation and notifications
// [SECTION] window procedure and the GRM_* messages
// [SECTION] layout and scrolling
// [SECTION] drawing
// [SECTION] keyboard and mouse
// [SECTION] in-place editing

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "widgets/win32/window_class.h"

namespace pvex {
namespace {

// A private message the grid posts to itself; its handler ends a list edit only after the combo
// box has sent all its close-up notifications.
constexpr UINT kFinishListEdit = WM_USER + 0x2FF;  // posted when the drop-down list closed
// Also part of the padding given to the model's width measure, twice this value per cell.
constexpr int kTextInset = 6;                      // left of a cell's text
constexpr int kMinRowHeight = 18;
constexpr int kCheckSize = 13;
// The open list is sized for at most this many entries; any more scroll.
constexpr int kListShown = 8;  // entries shown by an open drop-down list
constexpr int kWheelRows = 1;

COLORREF Colour(const GridRgb& rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }
const COLORREF kLineColour = RGB(0xA0, 0xA0, 0xA0);
const COLORREF kFocusColour = RGB(0x20, 0x30, 0x70);
const COLORREF kArrowColour = RGB(0x60, 0x60, 0x60);

// The high bit of GetKeyState is set while the key is down.
bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  // One extra char holds the terminator GetWindowTextA writes; the result is cut to what was
  // copied, which is empty on failure.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

bool IsGridWindow(HWND window) {
  char name[32] = {};
  // FromHandle and DispatchGridNotification read a Grid pointer or an NMGRID only after this
  // class-name check, so another window's data is never cast.
  return window != nullptr && GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, kGridClassName) == 0;
}

// The row is in the low word and the column in the high word, as GRM_GETFOCUSCELL packs them; each
// is limited to 0 to 65535.
GridCoord FromWParam(WPARAM wParam) { return {LOWORD(wParam), HIWORD(wParam)}; }

}  // namespace

// [SECTION] class, creation and notifications

bool RegisterGridClass(HINSTANCE instance) {
  // CS_DBLCLKS makes the window receive WM_LBUTTONDBLCLK; the window's extra bytes hold the Grid
  // pointer at offset 0.
  return RegisterControlClass(instance, kGridClassName, Grid::Procedure, CS_DBLCLKS, sizeof(Grid*));
}

void UnregisterGridClass(HINSTANCE instance) { UnregisterClassA(kGridClassName, instance); }

Grid* Grid::Create(const GridCreateArgs& args) {
  HWND window = CreateWindowExA(0, kGridClassName, "", args.style, args.rect.left, args.rect.top,
                                args.rect.right - args.rect.left, args.rect.bottom - args.rect.top, args.parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), args.instance, nullptr);
  // Null when creation failed, since a null handle fails the class check.
  return FromHandle(window);
}

Grid* Grid::FromHandle(HWND window) {
  if (!IsGridWindow(window)) return nullptr;
  return reinterpret_cast<Grid*>(GetWindowLongPtrA(window, 0));
}

bool DispatchGridNotification(NMHDR* header, GridListener& listener) {
  // Returns false for anything not sent by a grid, so the caller can handle its other
  // notifications itself.
  if (header == nullptr || !IsGridWindow(header->hwndFrom)) return false;
  auto* grid = reinterpret_cast<NMGRID*>(header);
  const int id = static_cast<int>(header->idFrom);
  switch (header->code) {
    case GRN_CLICK:
      listener.OnGridClick(id, grid->row, grid->col);
      return true;
    case GRN_DBLCLK:
      listener.OnGridDoubleClick(id, grid->row, grid->col);
      return true;
    case GRN_ENDEDIT:
      // The listener's answer goes back through the same NMGRID, which Notify reads once
      // SendMessageA returns; a null text is passed on as "".
      grid->refuse =
          listener.OnGridEndEdit(id, grid->row, grid->col, grid->text != nullptr ? grid->text : "") ? FALSE : TRUE;
      return true;
    default:
      return false;
  }
}

Grid::Grid(HWND window) : window_(window) {
  // The model measures text through this grid's current font; it is also given the cell padding,
  // the check box size and the scroll bar width.
  model_.SetMeasure({[this](const std::string& text) { return TextWidth(text); }, 2 * kTextInset, kCheckSize,
                     GetSystemMetrics(SM_CXVSCROLL)});
  model_.SetChangedCallback([this] { OnModelChanged(); });
  // Chooses the default font and derives rowHeight_ before any layout takes place.
  SetFont(nullptr);
}

// Cleared so that the model holds no callback into this grid while the grid's members are
// destroyed.
Grid::~Grid() { model_.SetChangedCallback(nullptr); }

// Tells the parent; false when it refused (only GRN_ENDEDIT can be refused).
bool Grid::Notify(UINT code, GridCoord cell, const char* text) {
  // Zeroed, so refuse stays FALSE and the edit counts as accepted when the parent does not handle
  // the notification.
  NMGRID notification{};
  notification.hdr.hwndFrom = window_;
  notification.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window_));
  notification.hdr.code = code;
  notification.row = cell.row;
  notification.col = cell.col;
  notification.text = text;
  // Sent rather than posted, so the parent's answer is in `notification` when the call returns.
  SendMessageA(GetParent(window_), WM_NOTIFY, notification.hdr.idFrom, reinterpret_cast<LPARAM>(&notification));
  return notification.refuse == FALSE;
}

// [SECTION] window procedure and the GRM_* messages

LRESULT CALLBACK Grid::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Grid* grid = nullptr;
    try {
      // Each grid window owns one Grid, created here and deleted at WM_NCDESTROY.
      grid = new Grid(window);
    } catch (...) {
      // Returning FALSE from WM_NCCREATE makes CreateWindowExA fail.
      return FALSE;
    }
    // WM_NCCREATE then continues through Handle to DefWindowProcA, whose result lets creation go
    // on.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(grid));
  }
  auto* grid = reinterpret_cast<Grid*>(GetWindowLongPtrA(window, 0));
  // Messages that arrive before WM_NCCREATE, or after WM_NCDESTROY has cleared the pointer, get
  // default handling.
  if (grid == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Cleared before the delete, so no later message reaches a freed Grid.
    SetWindowLongPtrA(window, 0, 0);
    delete grid;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Nothing thrown may leave a window procedure into the message loop.
  try {
    return grid->Handle(message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT Grid::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case GRM_GETROWCOUNT:
      return model_.RowCount();
    case GRM_GETCOLCOUNT:
      return model_.ColumnCount();
    case GRM_GETCELLTEXT: {
      const GridCoord cell = FromWParam(wParam);
      // -1 tells a missing cell apart from an empty one, which returns 0.
      if (!model_.HasCell(cell.row, cell.col)) return -1;
      const std::string text = model_.CellText(cell.row, cell.col);
      if (lParam != 0) {
        // Copies at most kGridCellTextBuffer - 1 characters plus a terminator but returns the full
        // length, so a caller can tell that its copy was cut; with lParam 0 it asks for the length
        // only.
        const size_t length = std::min(text.size(), kGridCellTextBuffer - 1);
        char* buffer = reinterpret_cast<char*>(lParam);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
      }
      return static_cast<LRESULT>(text.size());
    }
    case GRM_GETCELLCHECK: {
      const GridCoord cell = FromWParam(wParam);
      // -1 for a cell that does not exist or is not a check cell; otherwise 0 or 1.
      if (!model_.HasCell(cell.row, cell.col) || model_.CellKind(cell.row, cell.col) != GridCellKind::kCheck) return -1;
      return model_.CellCheck(cell.row, cell.col) ? 1 : 0;
    }
    case GRM_GETCELLRECT: {
      const GridCoord cell = FromWParam(wParam);
      if (!model_.HasCell(cell.row, cell.col) || lParam == 0) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = CellRect(cell.row, cell.col);
      return CellOnScreen(cell.row, cell.col) ? TRUE : FALSE;
    }
    case GRM_GETFOCUSCELL: {
      const GridCoord focus = model_.FocusCell();
      if (focus.row < 0) return -1;
      // Row in the low word and column in the high word, matching how FromWParam reads GRM_*
      // arguments.
      return static_cast<LRESULT>(MAKELRESULT(focus.row, focus.col));
    }
    case GRM_EDITCELL:
      return EditCellByMessage(FromWParam(wParam), reinterpret_cast<const char*>(lParam)) ? TRUE : FALSE;
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam));
      // A new font changes rowHeight_, so the scroll ranges are recomputed.
      Layout();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      Layout();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills everything
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_DESTROY:
      // The editors go before the grid: losing the focus then must not end an edit.
      editor_ = nullptr;
      editing_ = {};
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      // The focus frame, and the grey text of a disabled grid, depend on these states.
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      // lParam is the message the dialog manager is asking about, or null.
      return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_CHAR:
      OnChar(static_cast<char>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      // The editor does not follow the scroll, so a running edit is committed first.
      FinishEdit(/*commit=*/true, /*focusGrid=*/false);
      // A positive delta, from the wheel turned away from the user, scrolls up one row; Layout
      // clamps the result.
      ScrollTo(firstRow_ + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -kWheelRows : kWheelRows), firstCol_);
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == combo_ && combo_ != nullptr) {
        // Whichever of these two arrives before CBN_CLOSEUP decides whether the chosen entry is
        // committed.
        if (HIWORD(wParam) == CBN_SELENDOK) listChosen_ = true;
        if (HIWORD(wParam) == CBN_SELENDCANCEL) listChosen_ = false;
        // The list sends more notifications after this one: finish once they are through.
        if (HIWORD(wParam) == CBN_CLOSEUP) PostMessageA(window_, kFinishListEdit, 0, 0);
      }
      return 0;
    case kFinishListEdit:
      // Skipped when the edit has already ended, e.g. by Enter or a focus change, or when the list
      // was opened again before this message arrived.
      if (editor_ == combo_ && editor_ != nullptr && !ComboDropped()) FinishEdit(listChosen_, /*focusGrid=*/true);
      return 0;
    default:
      return DefWindowProcA(window_, message, wParam, lParam);
  }
}

// [SECTION] layout and scrolling

GridAxis Grid::ColumnAxis() const { return {model_.columnWidths(), firstCol_}; }

GridAxis Grid::RowAxis() const {
  // All rows share rowHeight_, so the row axis is rebuilt from the row count on each call.
  return {std::vector<int>(static_cast<size_t>(model_.RowCount()), rowHeight_), firstRow_};
}

RECT Grid::CellRect(int row, int col) const {
  const int left = CellStart(ColumnAxis(), col);
  const int top = CellStart(RowAxis(), row);
  // In client coordinates for the current scroll position; the rectangle may lie outside the
  // client area.
  return {left, top, left + model_.ColumnWidth(col), top + rowHeight_};
}

bool Grid::CellOnScreen(int row, int col) const {
  RECT client{};
  GetClientRect(window_, &client);
  return CellInView(ColumnAxis(), col, client.right) && CellInView(RowAxis(), row, client.bottom);
}

GridCoord Grid::HitTest(int x, int y) const {
  const int col = CellAt(ColumnAxis(), x);
  const int row = CellAt(RowAxis(), y);
  // CellAt gives a negative index outside the cells. {} stands for "no cell", which callers test
  // by its negative row.
  if (row < 0 || col < 0) return {};
  return {row, col};
}

// Fits the scroll positions and the scroll bars to the cells and the client size. Showing or
// hiding a bar changes the client size, so it settles in a few rounds.
void Grid::Layout() {
  // SetScrollInfo can show or hide a bar and so send WM_SIZE, which calls Layout again; this flag
  // stops that nested call.
  if (inLayout_) return;
  inLayout_ = true;
  for (int round = 0; round < 3; ++round) {
    RECT client{};
    GetClientRect(window_, &client);
    const int lastCol = LastFirst(model_.columnWidths(), client.right);
    const int lastRow = LastFirst(RowAxis().sizes, client.bottom);
    // Positions start at 1 because row 0 and column 0 stay fixed; positions left over from a
    // larger grid or window are pulled back into range here.
    firstCol_ = std::clamp(firstCol_, 1, lastCol);
    firstRow_ = std::clamp(firstRow_, 1, lastRow);
    // One position per scrollable cell; a bar with one position only is hidden.
    const auto setBar = [this](int bar, int last, int position) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      info.nMin = 1;
      info.nMax = last;
      // With nMin 1 and nMax 1, a page of one position covers the whole range, so the bar hides
      // itself.
      info.nPage = 1;
      info.nPos = position;
      SetScrollInfo(window_, bar, &info, TRUE);
    };
    setBar(SB_HORZ, lastCol, firstCol_);
    setBar(SB_VERT, lastRow, firstRow_);
    RECT after{};
    GetClientRect(window_, &after);
    // No bar changed the client size, so the ranges fit; otherwise the next round measures again,
    // at most three rounds in all.
    if (after.right == client.right && after.bottom == client.bottom) break;
  }
  inLayout_ = false;
  // The cell being edited may have moved with the scroll positions.
  if (editor_ != nullptr) PlaceEditor();
  InvalidateRect(window_, nullptr, FALSE);
}

void Grid::ScrollTo(int firstRow, int firstCol) {
  // Nothing moves, so there is no layout or repaint; the values are clamped by Layout, not here.
  if (firstRow == firstRow_ && firstCol == firstCol_) return;
  firstRow_ = firstRow;
  firstCol_ = firstCol;
  Layout();
}

void Grid::Scroll(int bar, WORD request) {
  // The editor stays put while the cells scroll, so a running edit is committed first.
  FinishEdit(/*commit=*/true, /*focusGrid=*/false);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, bar, &info);
  int position = bar == SB_HORZ ? firstCol_ : firstRow_;
  switch (request) {
    // A page moves one cell, the same as a line, since scroll positions count whole cells.
    case SB_LINEUP:
    case SB_PAGEUP:
      --position;
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      ++position;
      break;
    case SB_TOP:
      position = info.nMin;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // nTrackPos comes from GetScrollInfo at its full range, not from the 16-bit position in the
      // message.
      position = info.nTrackPos;
      break;
    // Requests such as SB_ENDSCROLL change nothing.
    default:
      return;
  }
  if (bar == SB_HORZ) {
    ScrollTo(firstRow_, position);
  } else {
    ScrollTo(position, firstCol_);
  }
}

void Grid::EnsureVisible(int row, int col) {
  RECT client{};
  GetClientRect(window_, &client);
  // For each axis, FirstToShow picks the first scrollable cell that brings the given cell into
  // view.
  ScrollTo(FirstToShow(RowAxis(), row, client.bottom), FirstToShow(ColumnAxis(), col, client.right));
}

void Grid::OnModelChanged() {
  // An edit cannot go on when its cell moved or can no longer be edited.
  if (editor_ != nullptr && (model_.RowCount() != editingRows_ || model_.ColumnCount() != editingCols_ ||
                             !model_.CanEdit(editing_.row, editing_.col))) {
    // The focus returns to the grid only if the editor held it, so a change made while the user
    // works elsewhere does not pull the focus back.
    FinishEdit(/*commit=*/false, /*focusGrid=*/GetFocus() == editor_);
  }
  // The row and column counts and widths may have changed.
  Layout();
}

void Grid::SetFont(HFONT font) {
  // The grid never deletes the font; a null font selects the stock GUI font.
  font_ = font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  // The text height plus 6 pixels, but at least kMinRowHeight: a tmHeight of 13 gives 19, and one
  // of 11 gives 18.
  rowHeight_ = std::max(static_cast<int>(metrics.tmHeight) + 6, kMinRowHeight);
  // Editors that already exist take the new font without being redrawn now.
  if (edit_ != nullptr) SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (combo_ != nullptr) SendMessageA(combo_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

int Grid::TextWidth(const std::string& text) const {
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return size.cx;
}

// [SECTION] drawing

void Grid::Paint(HDC target) {
  RECT client{};
  GetClientRect(window_, &client);
  // Drawn off screen, then copied, so that a repaint does not flicker.
  HDC dc = CreateCompatibleDC(target);
  // At least 1 by 1, so an empty client area still gets a bitmap to select.
  HBITMAP bitmap = CreateCompatibleBitmap(target, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font_);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  // Text is drawn without a background, over each cell's fill.
  SetBkMode(dc, TRANSPARENT);

  // Scrollable cells first, the fixed column and row over them.
  const GridAxis columns = ColumnAxis();
  const GridAxis rows = RowAxis();
  // Pass 0 draws the scrollable cells; pass 1 draws the fixed row 0 and column 0 over any
  // scrollable cell that reaches under them.
  for (int pass = 0; pass < 2; ++pass) {
    for (int row = 0; row < model_.RowCount(); ++row) {
      for (int col = 0; col < model_.ColumnCount(); ++col) {
        const bool fixed = row == 0 || col == 0;
        // Cells outside the view are skipped, but every cell is still visited, so painting time
        // grows with the size of the grid.
        if (fixed != (pass == 1) || !CellInView(columns, col, client.right) || !CellInView(rows, row, client.bottom)) {
          continue;
        }
        const int left = CellStart(columns, col);
        const int top = CellStart(rows, row);
        PaintCell(dc, row, col, {left, top, left + model_.ColumnWidth(col), top + rowHeight_});
      }
    }
  }

  const GridCoord focus = model_.FocusCell();
  // One frame always marks the focus cell; a second, inner frame shows that the grid itself has
  // the keyboard focus.
  if (focus.row >= 0 && CellOnScreen(focus.row, focus.col)) {
    RECT rect = CellRect(focus.row, focus.col);
    HBRUSH brush = CreateSolidBrush(kFocusColour);
    FrameRect(dc, &rect, brush);
    if (GetFocus() == window_) {
      InflateRect(&rect, -1, -1);
      FrameRect(dc, &rect, brush);
    }
    DeleteObject(brush);
  }

  // The finished picture reaches the window only now, in a single copy.
  BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  // The font and bitmap are selected out before the memory DC and the bitmap are deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

void Grid::PaintCell(HDC dc, int row, int col, const RECT& rect) {
  const GridColours& colours = model_.colours();
  COLORREF fill = Colour(colours.plain);
  // The header row takes precedence, then the number column, then the highlighted row, so fixed
  // cells keep their colours in a highlighted row.
  if (row == 0) {
    fill = Colour(colours.header);
  } else if (col == 0) {
    fill = Colour(colours.numberColumn);
  } else if (row == model_.HighlightedRow()) {
    fill = Colour(colours.highlight);
  }
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);

  // Grid lines on the right and bottom edges.
  HPEN pen = CreatePen(PS_SOLID, 1, kLineColour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, rect.right - 1, rect.top, nullptr);
  LineTo(dc, rect.right - 1, rect.bottom - 1);
  // LineTo leaves out its end point, so drawing to left - 1 carries the bottom line through
  // rect.left.
  LineTo(dc, rect.left - 1, rect.bottom - 1);
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  const GridCellKind kind = model_.CellKind(row, col);
  if (kind == GridCellKind::kCheck) {
    // Centred: a cell from x 100 to 160 puts the 13-pixel box at x 123.
    const int left = (rect.left + rect.right - kCheckSize) / 2;
    const int top = (rect.top + rect.bottom - kCheckSize) / 2;
    RECT box{left, top, left + kCheckSize, top + kCheckSize};
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
    if (model_.CellCheck(row, col)) state |= DFCS_CHECKED;
    if (IsWindowEnabled(window_) == FALSE) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
    // Check cells show no text.
    return;
  }

  // The right inset is half the left one, and the bottom pixel is left for the grid line.
  RECT textRect{rect.left + kTextInset, rect.top, rect.right - kTextInset / 2, rect.bottom - 1};
  // The fixed row and column show no arrow, even for list cells.
  if (kind == GridCellKind::kList && row > 0 && col > 0) {
    // A small arrow says that the cell opens a list.
    const int middle = (rect.top + rect.bottom) / 2;
    const int right = rect.right - 6;
    // A downward triangle 6 pixels wide and 4 high, set 6 pixels in from the cell's right edge.
    const POINT arrow[] = {{right - 6, middle - 2}, {right, middle - 2}, {right - 3, middle + 2}};
    HBRUSH arrowBrush = CreateSolidBrush(kArrowColour);
    HPEN arrowPen = CreatePen(PS_SOLID, 1, kArrowColour);
    HGDIOBJ oldBrush = SelectObject(dc, arrowBrush);
    oldPen = SelectObject(dc, arrowPen);
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(arrowBrush);
    DeleteObject(arrowPen);
    // Keeps the text, cut with an ellipsis when needed, clear of the arrow.
    textRect.right -= 12;
  }
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window_) != FALSE ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  const std::string text = model_.CellText(row, col);
  // Header cells are centred; all others are left-aligned.
  const UINT align = row == 0 ? DT_CENTER : DT_LEFT;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// [SECTION] keyboard and mouse

UINT Grid::DialogCode(const MSG* message) const {
  // Arrows and characters always stay with the grid; Tab and Enter stay only in the cases below,
  // and otherwise the dialog uses them.
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (message != nullptr && message->message == WM_KEYDOWN) {
    // Tab moves between cells while there is a cell to move to, and leaves the grid after.
    if (message->wParam == VK_TAB && model_.CanMoveFocus(ShiftHeld() ? GridMove::kPrevious : GridMove::kNext)) {
      code |= DLGC_WANTMESSAGE;
    }
    const GridCoord focus = model_.FocusCell();
    // Without an editable focus cell, Enter goes to the dialog, e.g. to its default button.
    if (message->wParam == VK_RETURN && model_.CanEdit(focus.row, focus.col)) code |= DLGC_WANTMESSAGE;
  }
  return code;
}

void Grid::Move(GridMove move) {
  // Nothing scrolls when the model cannot move the focus that way.
  if (!model_.MoveFocus(move)) return;
  const GridCoord focus = model_.FocusCell();
  EnsureVisible(focus.row, focus.col);
}

void Grid::OnKeyDown(WPARAM key) {
  const GridCoord focus = model_.FocusCell();
  switch (key) {
    case VK_LEFT:
      Move(GridMove::kLeft);
      return;
    case VK_RIGHT:
      Move(GridMove::kRight);
      return;
    case VK_UP:
      Move(GridMove::kUp);
      return;
    case VK_DOWN:
      Move(GridMove::kDown);
      return;
    case VK_TAB:
      Move(ShiftHeld() ? GridMove::kPrevious : GridMove::kNext);
      return;
    case VK_HOME:
      Move(GridMove::kRowStart);
      return;
    case VK_END:
      Move(GridMove::kRowEnd);
      return;
    case VK_RETURN:
    case VK_F2:
      // Enter and F2 open a list cell's list at once.
      BeginEdit(focus, /*dropList=*/true);
      return;
    case VK_SPACE:
      // Space on a cell that cannot be edited is passed to the parent as a click on that cell.
      if (focus.row >= 0 && !model_.CanEdit(focus.row, focus.col)) Notify(GRN_CLICK, focus, nullptr);
      return;
    default:
      return;
  }
}

void Grid::OnChar(char c) {
  // Typing into a text or number cell starts an edit that replaces its text.
  if (static_cast<unsigned char>(c) < 0x20) return;
  const GridCoord focus = model_.FocusCell();
  // List cells are chosen from a list, so typing does not start their edit.
  if (model_.CellKind(focus.row, focus.col) == GridCellKind::kList) return;
  if (!BeginEdit(focus, /*dropList=*/false)) return;
  // BeginEdit selected all the text, so clearing it leaves the edit empty for the typed character.
  SendMessageA(edit_, WM_CLEAR, 0, 0);
  // Sent to the edit so that the character passes the cell's filter in HandleEditor; lParam 1 is a
  // repeat count of one.
  SendMessageA(edit_, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void Grid::OnButtonDown(int x, int y, bool twice) {
  // A click ends a running edit first (its editor loses the focus to the grid).
  const bool hadFocus = GetFocus() == window_;
  FinishEdit(/*commit=*/true, /*focusGrid=*/false);
  SetFocus(window_);
  const GridCoord cell = HitTest(x, y);
  if (cell.row < 0) return;
  // Read before Click, which may move the focus, so a click on the already focused cell can be
  // recognised.
  const GridCoord before = model_.FocusCell();
  model_.Click(cell.row, cell.col);
  // The fixed row and column are never scrolled to.
  if (model_.IsDataCell(cell.row, cell.col)) EnsureVisible(cell.row, cell.col);
  Notify(twice ? GRN_DBLCLK : GRN_CLICK, cell, nullptr);
  // A double click, or a click on the cell that already had the focus, edits it.
  if ((twice || (hadFocus && before == cell)) && model_.CanEdit(cell.row, cell.col)) BeginEdit(cell, /*dropList=*/true);
}

// [SECTION] in-place editing

HWND Grid::MakeEditor(const char* className, DWORD style) {
  // A child of the grid that stays hidden until BeginEdit shows it; PlaceEditor replaces the
  // placeholder size.
  HWND editor = CreateWindowExA(0, className, "", WS_CHILD | style, 0, 0, 10, 10, window_, nullptr,
                                reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE)), nullptr);
  if (editor == nullptr) return nullptr;
  SendMessageA(editor, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // EditorProcedure finds the grid through this user data, which is set before the window
  // procedure is replaced.
  SetWindowLongPtrA(editor, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return editor;
}

bool Grid::ComboDropped() const { return combo_ != nullptr && SendMessageA(combo_, CB_GETDROPPEDSTATE, 0, 0) != 0; }

bool Grid::BeginEdit(GridCoord cell, bool dropList) {
  // Any running edit is committed before another starts, so at most one editor is shown.
  FinishEdit(/*commit=*/true, /*focusGrid=*/false);
  // A disabled grid starts no edit.
  if (!model_.CanEdit(cell.row, cell.col) || IsWindowEnabled(window_) == FALSE) return false;
  model_.SetFocusCell(cell.row, cell.col);
  EnsureVisible(cell.row, cell.col);
  const bool list = model_.CellKind(cell.row, cell.col) == GridCellKind::kList;
  if (list && combo_ == nullptr) {
    // Each editor is created on first need and reused for later edits; the replaced procedure is
    // kept so messages can be passed on to it.
    combo_ = MakeEditor("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL);
    if (combo_ != nullptr) {
      comboProcedure_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(combo_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditorProcedure)));
    }
  }
  if (!list && edit_ == nullptr) {
    edit_ = MakeEditor("Edit", ES_AUTOHSCROLL);
    if (edit_ != nullptr) {
      // Typed text is limited to kMaxGridCellText characters.
      SendMessageA(edit_, EM_LIMITTEXT, kMaxGridCellText, 0);
      editProcedure_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditorProcedure)));
    }
  }
  HWND editor = list ? combo_ : edit_;
  if (editor == nullptr) return false;

  const std::string text = model_.CellText(cell.row, cell.col);
  if (list) {
    // The list is refilled for each edit, since cells may offer different entries. The entry equal
    // to the cell's text is selected; if no entry matches, none is.
    SendMessageA(combo_, CB_RESETCONTENT, 0, 0);
    const std::vector<std::string> entries = model_.CellList(cell.row, cell.col);
    for (size_t i = 0; i < entries.size(); ++i) {
      SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].c_str()));
      if (entries[i] == text) SendMessageA(combo_, CB_SETCURSEL, i, 0);
    }
    // Reset so that closing the list without a choice does not commit.
    listChosen_ = false;
  } else {
    SetWindowTextA(edit_, text.c_str());
  }
  editing_ = cell;
  // Recorded so that OnModelChanged can end the edit when rows or columns are added or removed.
  editingRows_ = model_.RowCount();
  editingCols_ = model_.ColumnCount();
  editor_ = editor;
  // Placed before it is shown, so it never appears at the placeholder position.
  PlaceEditor();
  ShowWindow(editor, SW_SHOW);
  SetFocus(editor);
  if (list) {
    // Typing and GRM_EDITCELL start a list edit with the list closed.
    if (dropList) SendMessageA(combo_, CB_SHOWDROPDOWN, TRUE, 0);
  } else {
    // Everything is selected, so typing replaces the cell's text.
    SendMessageA(edit_, EM_SETSEL, 0, -1);
  }
  return true;
}

void Grid::PlaceEditor() {
  if (editor_ == nullptr) return;
  const RECT cell = CellRect(editing_.row, editing_.col);
  // One pixel less in each direction, so the editor leaves the cell's grid lines visible.
  const int width = cell.right - cell.left - 1;
  const int height = cell.bottom - cell.top - 1;
  // For a drop-down-list combo the window height also covers the list. With a row height of 19 the
  // selection field gets 12 pixels, and the list gets room for up to kListShown entries plus the
  // edge frame.
  if (editor_ == combo_) {
    // The selection field fills the cell; the list drops below it.
    SendMessageA(combo_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(height - 6, 8));
    const LRESULT itemHeight = SendMessageA(combo_, CB_GETITEMHEIGHT, 0, 0);
    const int entries = std::clamp(static_cast<int>(SendMessageA(combo_, CB_GETCOUNT, 0, 0)), 1, kListShown);
    const int frame = 4 * GetSystemMetrics(SM_CYEDGE);
    MoveWindow(combo_, cell.left, cell.top, width, height + entries * static_cast<int>(itemHeight) + frame, TRUE);
  } else {
    // The edit sits 2 pixels inside the cell on each side.
    MoveWindow(edit_, cell.left + 2, cell.top + 2, width - 3, height - 3, TRUE);
  }
}

std::string Grid::EditorText() const {
  if (editor_ == edit_) return WindowText(edit_);
  const LRESULT index = SendMessageA(combo_, CB_GETCURSEL, 0, 0);
  // With no entry selected (CB_ERR), the cell's current text is kept, so committing changes
  // nothing.
  if (index < 0) return model_.CellText(editing_.row, editing_.col);
  const LRESULT length = SendMessageA(combo_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  SendMessageA(combo_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // A failed length query (CB_ERR) gives an empty text.
  text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
  return text;
}

void Grid::FinishEdit(bool commit, bool focusGrid) {
  if (editor_ == nullptr) return;
  // Taken first, so that what the editor does while it goes (losing the focus, closing its
  // list) finds no edit to end a second time.
  HWND editor = editor_;
  const GridCoord cell = editing_;
  // Read before the editor is hidden; a cancelled edit reads nothing.
  const std::string text = commit ? EditorText() : std::string();
  editor_ = nullptr;
  editing_ = {};
  // Closes an open list so that it does not stay on screen without its combo.
  if (editor == combo_ && ComboDropped()) SendMessageA(combo_, CB_SHOWDROPDOWN, FALSE, 0);
  // The focus moves to the grid only when asked, and only away from this editor, never from
  // another window the user went to.
  if (focusGrid && GetFocus() == editor) SetFocus(window_);
  ShowWindow(editor, SW_HIDE);
  // A cancelled edit counts as not accepted.
  lastEditAccepted_ = false;
  if (commit) {
    // CommitEdit's result, which may depend on the parent's GRN_ENDEDIT answer returned by the
    // lambda, is kept in lastEditAccepted_ for EditCellByMessage.
    lastEditAccepted_ = model_.CommitEdit(
        cell.row, cell.col, text, [&](const std::string& edited) { return Notify(GRN_ENDEDIT, cell, edited.c_str()); });
  }
  InvalidateRect(window_, nullptr, FALSE);
}

bool Grid::EditCellByMessage(GridCoord cell, const char* text) {
  // The edit starts without dropping a list; a null text, or a cell that cannot be edited, fails
  // at once.
  if (text == nullptr || !BeginEdit(cell, /*dropList=*/false)) return false;
  if (editor_ == combo_) {
    // The entry with exactly that text (the combo's own search ignores case).
    const std::vector<std::string> entries = model_.CellList(cell.row, cell.col);
    const auto found = std::find(entries.begin(), entries.end(), std::string(text));
    // A text not among the entries ends the edit unchanged and fails.
    if (found == entries.end()) {
      FinishEdit(/*commit=*/false, /*focusGrid=*/true);
      return false;
    }
    SendMessageA(combo_, CB_SETCURSEL, static_cast<WPARAM>(found - entries.begin()), 0);
  } else {
    // BeginEdit selected everything, so this empties the edit.
    SendMessageA(edit_, WM_CLEAR, 0, 0);
    for (const char* c = text; *c != '\0'; ++c) {
      // Each character passes HandleEditor's filter as typing would: refused ones are dropped with
      // a beep and control characters are skipped, so the committed text may be shorter than
      // `text`.
      if (static_cast<unsigned char>(*c) >= 0x20) SendMessageA(edit_, WM_CHAR, static_cast<unsigned char>(*c), 1);
    }
  }
  // Enter ends the edit through HandleEditor as a key press would; the list is closed, so the
  // combo does not keep the key.
  SendMessageA(editor_, WM_KEYDOWN, VK_RETURN, 1);
  // FinishEdit set this during the Enter above.
  return lastEditAccepted_;
}

LRESULT CALLBACK Grid::EditorProcedure(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  // Set in MakeEditor before the window procedure was replaced.
  auto* grid = reinterpret_cast<Grid*>(GetWindowLongPtrA(editor, GWLP_USERDATA));
  if (grid == nullptr) return DefWindowProcA(editor, message, wParam, lParam);
  try {
    return grid->HandleEditor(editor, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT Grid::HandleEditor(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  // Both editors share this procedure; messages are passed on to whichever procedure each editor
  // had before.
  const WNDPROC original = editor == combo_ ? comboProcedure_ : editProcedure_;
  const bool editing = editor == editor_;
  switch (message) {
    case WM_GETDLGCODE:
      // DLGC_WANTALLKEYS keeps Enter, Escape and Tab from the dialog manager, so the cases below
      // see them.
      return CallWindowProcA(original, editor, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      // A hidden editor outside an edit passes its keys on unchanged.
      if (!editing) break;
      // An open list answers its own keys.
      if (editor == combo_ && ComboDropped()) break;
      switch (wParam) {
        case VK_RETURN:
          FinishEdit(/*commit=*/true, /*focusGrid=*/true);
          return 0;
        case VK_ESCAPE:
          FinishEdit(/*commit=*/false, /*focusGrid=*/true);
          return 0;
        case VK_TAB:
          FinishEdit(/*commit=*/true, /*focusGrid=*/true);
          Move(ShiftHeld() ? GridMove::kPrevious : GridMove::kNext);
          return 0;
        case VK_UP:
        case VK_DOWN:
          // In the combo, Up and Down change the selection instead of leaving the cell.
          if (editor == combo_) break;
          FinishEdit(/*commit=*/true, /*focusGrid=*/true);
          Move(wParam == VK_UP ? GridMove::kUp : GridMove::kDown);
          return 0;
        default:
          break;
      }
      break;
    case WM_CHAR:
      // The characters of the keys handled above (they may arrive after the edit ended).
      if (wParam == '\r' || wParam == '\n' || wParam == '\t' || wParam == 0x1B) return 0;
      // Only the edit is filtered; the combo offers fixed entries.
      if (!editing || editor != edit_) break;
      if (wParam >= 0x20) {
        // The cell's input filter: the text as it would be with this character typed.
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        std::string text = WindowText(edit_);
        // The positions are held within the text, so the replace below stays in range whatever
        // EM_GETSEL reports.
        start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
        end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
        // E.g. "12" with the "2" selected and "a" typed gives "1a", which IsTypable then judges
        // for the cell's kind.
        text.replace(start, end - start, 1, static_cast<char>(wParam));
        if (!IsTypable(model_.CellKind(editing_.row, editing_.col), text)) {
          MessageBeep(MB_OK);
          return 0;
        }
      }
      break;
    case WM_PASTE:
      if (!editing || editor != edit_) break;
      // Pasted text goes through the filter one character at a time.
      if (OpenClipboard(editor) != FALSE) {
        std::string pasted;
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
          if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            pasted = chars;
            GlobalUnlock(data);
          }
        }
        CloseClipboard();
        for (char c : pasted) {
          // Control characters, line breaks among them, are dropped, since a cell holds a single
          // line.
          if (static_cast<unsigned char>(c) >= 0x20) SendMessageA(edit_, WM_CHAR, static_cast<unsigned char>(c), 1);
        }
      }
      // The edit's own paste never runs, even when the clipboard could not be opened.
      return 0;
    case WM_KILLFOCUS: {
      // The editor handles its loss of focus first; the edit is ended only afterwards.
      const LRESULT result = CallWindowProcA(original, editor, message, wParam, lParam);
      // Focus moving elsewhere ends the edit as Enter does; a list closed without a choice
      // keeps the cell as it was. The open list's own window may take the focus meanwhile.
      if (editing_.row >= 0 && editor == editor_ && !(editor == combo_ && ComboDropped())) {
        // The edit commits its text; the combo commits only when an entry was chosen with
        // CBN_SELENDOK.
        FinishEdit(/*commit=*/editor == edit_ || listChosen_, /*focusGrid=*/false);
      }
      return result;
    }
    default:
      break;
  }
  return CallWindowProcA(original, editor, message, wParam, lParam);
}

}  // namespace pvex
