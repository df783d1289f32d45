/*
 * Draws a window's text as a row of seven-segment digits and provides the window procedure for the
 * class registered below. Procedure marks the whole client area invalid when the text changes or
 * the window is resized, and paints through Paint on WM_PAINT and WM_PRINTCLIENT. Paint turns the
 * text into digits with SegmentDigitsOfText and pads the row to kLeastDigits. It then gives each
 * digit an equal cell and draws its bars and point with DrawDigit and DrawBar into an off-screen
 * bitmap, which it copies to the window in one step.
 */
#include "widgets/win32/seven_segment_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "widgets/seven_segment.h"
#include "widgets/win32/window_class.h"

namespace pvex {
namespace {

constexpr COLORREF kFaceColour = RGB(0x18, 0x12, 0x12);
constexpr COLORREF kDarkColour = RGB(0x3C, 0x1C, 0x1A);
// Shorter rows are padded with digits made by vector::resize, so short text keeps the same digit
// size.
constexpr size_t kLeastDigits = 7;

// Allocates one char more than the reported length for the terminator, then trims to the count
// actually copied; a zero or failed length gives an empty string.
std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

// One segment as a six-cornered bar from (x0, y0) to (x1, y1), horizontal or vertical, `t` thick.
void DrawBar(HDC dc, int x0, int y0, int x1, int y1, int t, bool lit) {
  // half is how far each end tapers to a point, at least 1 pixel. Example: a horizontal bar from x
  // 10 to 30 with t 6 gets half 3 and corners (10,y) (13,y-3) (27,y-3) (30,y) (27,y+3) (13,y+3).
  const int half = std::max(t / 2, 1);
  POINT corners[6];
  // Equal y means a horizontal bar pointed at both ends; otherwise the bar is vertical along x0,
  // pointed at y0 and y1.
  if (y0 == y1) {
    corners[0] = {x0, y0};
    corners[1] = {x0 + half, y0 - half};
    corners[2] = {x1 - half, y0 - half};
    corners[3] = {x1, y0};
    corners[4] = {x1 - half, y0 + half};
    corners[5] = {x0 + half, y0 + half};
  } else {
    corners[0] = {x0, y0};
    corners[1] = {x0 + half, y0 + half};
    corners[2] = {x0 + half, y1 - half};
    corners[3] = {x0, y1};
    corners[4] = {x0 - half, y1 - half};
    corners[5] = {x0 - half, y0 + half};
  }
  // Only the DC brush colour changes per bar; Paint has selected DC_BRUSH and NULL_PEN into this
  // DC, so the polygons have no outline.
  SetDCBrushColor(dc, lit ? kLitSegmentColour : kDarkColour);
  Polygon(dc, corners, 6);
}

// One digit in the cell whose top left is (x, y), `w` by `h` pixels.
void DrawDigit(HDC dc, const SegmentDigit& digit, int x, int y, int w, int h) {
  // Bar thickness is a ninth of the digit height, at least 2. For h 90: t 10, top y+5, middle
  // y+45, bottom y+85.
  const int t = std::max(h / 9, 2);
  // Shortens every bar by a pixel at each end, so the pointed ends of neighbouring bars do not run
  // together.
  const int gap = 1;
  const int left = x + t / 2;
  const int right = x + w - t / 2;
  const int top = y + t / 2;
  const int middle = y + h / 2;
  const int bottom = y + h - t / 2;
  auto lit = [&](uint8_t bit) { return (digit.segments & bit) != 0; };
  // Positions by bit: A top, B upper right, C lower right, D bottom, E lower left, F upper left, G
  // middle.
  DrawBar(dc, left + gap, top, right - gap, top, t, lit(kSegmentA));
  DrawBar(dc, right, top + gap, right, middle - gap, t, lit(kSegmentB));
  DrawBar(dc, right, middle + gap, right, bottom - gap, t, lit(kSegmentC));
  DrawBar(dc, left + gap, bottom, right - gap, bottom, t, lit(kSegmentD));
  DrawBar(dc, left, middle + gap, left, bottom - gap, t, lit(kSegmentE));
  DrawBar(dc, left, top + gap, left, middle - gap, t, lit(kSegmentF));
  DrawBar(dc, left + gap, middle, right - gap, middle, t, lit(kSegmentG));
  // The point is a round dot one thickness right of the right bars, level with the bottom bar. The
  // +1 is there because Ellipse leaves out the right and bottom edges of its rectangle.
  SetDCBrushColor(dc, digit.point ? kLitSegmentColour : kDarkColour);
  const int pointX = right + t;
  Ellipse(dc, pointX - t / 2, bottom - t / 2, pointX + t / 2 + 1, bottom + t / 2 + 1);
}

void Paint(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // A minimised or zero-size client area has nothing to draw and would ask for an empty bitmap.
  if (width <= 0 || height <= 0) return;
  // Drawn off screen first so that a refresh does not flicker.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  // If either GDI object fails, release whichever one was made and leave the window as it is.
  if (memory == nullptr || bitmap == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  SetDCBrushColor(memory, kFaceColour);
  // This fill covers every pixel, which is why WM_ERASEBKGND can skip erasing.
  FillRect(memory, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

  std::vector<SegmentDigit> digits = SegmentDigitsOfText(WindowText(window));
  if (digits.size() < kLeastDigits) digits.resize(kLeastDigits);
  const int margin = std::max(height / 8, 3);
  // Example: width 300, height 80, 7 digits: margin 10, cell 290/7 = 41, digitHeight 60,
  // digitWidth min(27, 33) = 27.
  const int cell = (width - margin) / static_cast<int>(digits.size());
  const int digitHeight = height - 2 * margin;
  // Two thirds of the cell leaves room for the point and the spacing; 11/20 of the height keeps
  // digits from growing too wide in a wide window.
  const int digitWidth = std::min(cell * 2 / 3, digitHeight * 11 / 20);
  // Below these sizes the bars cannot form readable digits, so only the face is shown.
  if (digitWidth > 3 && digitHeight > 6) {
    HGDIOBJ oldPen = SelectObject(memory, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(DC_BRUSH));
    const int used = cell * static_cast<int>(digits.size());
    // Centres the row of cells, then the digit in its cell. In the example, used is 287 and x
    // starts at 6 + 7 = 13.
    int x = (width - used) / 2 + (cell - digitWidth) / 2;
    for (const SegmentDigit& digit : digits) {
      DrawDigit(memory, digit, x, margin, digitWidth, digitHeight);
      x += cell;
    }
    SelectObject(memory, oldBrush);
    SelectObject(memory, oldPen);
  }
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  // The bitmap must be selected out of the memory DC before DeleteObject can free it.
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint reads the new value. FALSE
      // skips erasing because Paint fills everything.
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_SIZE:
      // Cell and digit sizes depend on the client size, so the whole window is redrawn.
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PRINTCLIENT:
      // wParam is the DC to draw into when another window asks for a printed copy.
      Paint(window, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) Paint(window, dc);
      // EndPaint is called even when BeginPaint gives no DC.
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterSevenSegmentClass(HINSTANCE instance) {
  return RegisterControlClass(instance, kSevenSegmentClassName, Procedure);
}

void UnregisterSevenSegmentClass(HINSTANCE instance) { UnregisterClassA(kSevenSegmentClassName, instance); }

}  // namespace pvex
