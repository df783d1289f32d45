/*
 * Draws each picture the configuration UI uses with GDI at run time: tree node icons, tab icons in
 * a colour and a grey form, button pictures and the About banner. Each small picture is drawn on a
 * Canvas, a memory bitmap cleared to the mask colour, and Canvas::AddTo adds it to an image list
 * with that colour made transparent. The tree list holds one image per TreeIcon value in enum
 * order, so the value is the image index. The tab list holds a colour image and a grey image for
 * each kTabIcons entry, found again by TabImageIndex. Button pictures go through a one-image list
 * to become an HICON.
 */
#include "configui/win32/icons_win.h"

#include <iterator>

#include "configui/configui_ids.h"
#include "configui/tree_node.h"

namespace pvex {
namespace {

// Pixels left in this colour turn transparent when a canvas is added to an image list, so no
// drawing may use it as a real colour.
constexpr COLORREF kMask = RGB(255, 0, 255);

// The colours of one drawing; the grey palette draws the same shapes for a record not set.
struct Palette {
  COLORREF ink;      // outlines
  COLORREF fill;     // the main surface
  COLORREF accent;   // knobs, screens, pins
  COLORREF light;    // a lit lamp or button
  COLORREF warning;  // a missing card, a disabled item
};
// Drawn for a tab whose record is set; kGrey is drawn for one that is not.
constexpr Palette kColour = {RGB(40, 40, 48), RGB(46, 120, 70), RGB(48, 110, 210), RGB(250, 210, 40),
                             RGB(210, 40, 40)};
constexpr Palette kGrey = {RGB(120, 120, 120), RGB(175, 175, 175), RGB(150, 150, 150), RGB(200, 200, 200),
                           RGB(150, 150, 150)};

// A small drawing surface on a memory bitmap, cleared to the mask colour.
class Canvas {
 public:
  // The bitmap is made compatible with the screen DC rather than the new memory DC, which would
  // give a one-bit bitmap; the screen DC is released right after.
  explicit Canvas(int size) : size_(size) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    // Clearing to the mask colour makes every pixel not drawn later transparent.
    Box(0, 0, size, size, kMask, kMask);
  }
  ~Canvas() {
    // Selecting stock objects detaches the last pen and brush that Use created so they can be
    // deleted, since a pen or brush must not be deleted while selected into a DC.
    DeleteObject(SelectObject(dc_, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(dc_, GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void AddTo(HIMAGELIST list) {
    // The bitmap is deselected while the image list copies it, then selected again so drawing can
    // go on.
    SelectObject(dc_, old_);
    ImageList_AddMasked(list, bitmap_, kMask);
    old_ = SelectObject(dc_, bitmap_);
  }
  void Box(int left, int top, int right, int bottom, COLORREF pen, COLORREF brush) {
    Use(pen, brush);
    Rectangle(dc_, left, top, right, bottom);
  }
  void Round(int left, int top, int right, int bottom, COLORREF pen, COLORREF brush) {
    Use(pen, brush);
    // The 4-pixel ellipse rounds the corners only slightly.
    RoundRect(dc_, left, top, right, bottom, 4, 4);
  }
  void Dot(int left, int top, int right, int bottom, COLORREF pen, COLORREF brush) {
    Use(pen, brush);
    Ellipse(dc_, left, top, right, bottom);
  }
  void Line(int x1, int y1, int x2, int y2, COLORREF pen, int width = 1) {
    HPEN line = CreatePen(PS_SOLID, width, pen);
    HGDIOBJ old = SelectObject(dc_, line);
    MoveToEx(dc_, x1, y1, nullptr);
    LineTo(dc_, x2, y2);
    SelectObject(dc_, old);
    DeleteObject(line);
  }
  // An arc of the ellipse in the box, counter-clockwise from the direction of (x1, y1) to
  // that of (x2, y2), seen from its centre.
  void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2, COLORREF pen, int width) {
    HPEN line = CreatePen(PS_SOLID, width, pen);
    HGDIOBJ old = SelectObject(dc_, line);
    ::Arc(dc_, left, top, right, bottom, x1, y1, x2, y2);
    SelectObject(dc_, old);
    DeleteObject(line);
  }
  void Triangle(POINT a, POINT b, POINT c, COLORREF pen, COLORREF brush) {
    Use(pen, brush);
    const POINT corners[] = {a, b, c};
    Polygon(dc_, corners, 3);
  }
  void Letter(const char* text, int left, int top, int right, int bottom, COLORREF colour, int height) {
    // NONANTIALIASED_QUALITY keeps edge pixels from blending toward the mask colour, which would
    // leave a coloured fringe once masked.
    HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, colour);
    RECT box{left, top, right, bottom};
    DrawTextA(dc_, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc_, old);
    DeleteObject(font);
  }
  int size() const { return size_; }

 private:
  void Use(COLORREF pen, COLORREF brush) {
    // Each new pen and brush replaces the previous one, which is deleted at once, so at most one
    // created pen and one created brush are selected at a time.
    DeleteObject(SelectObject(dc_, CreatePen(PS_SOLID, 1, pen)));
    DeleteObject(SelectObject(dc_, CreateSolidBrush(brush)));
  }

  int size_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// [SECTION] Shapes shared by the tree and the tabs

void Sliders(Canvas& c, const Palette& p) {
  for (int row = 0; row < 3; ++row) {
    const int y = 4 + row * 4;
    c.Line(2, y, c.size() - 2, y, p.ink);
    // Each row's knob sits at a different place (4, 9 and 11 pixels from the left), so the lines
    // read as three sliders.
    const int knob = row == 1 ? 9 : (row == 0 ? 4 : 11);
    c.Box(knob, y - 1, knob + 3, y + 2, p.ink, p.accent);
  }
}

void SevenSegmentEight(Canvas& c, COLORREF background, COLORREF segment) {
  c.Box(3, 1, 14, 16, RGB(30, 30, 30), background);
  // Three horizontal segments at top, middle and bottom, plus upper and lower halves on both
  // sides, give an 8 with all seven segments lit.
  for (int y : {3, 8, 13}) c.Line(6, y, 11, y, segment, 2);
  for (int x : {5, 11}) {
    c.Line(x, 4, x, 7, segment, 2);
    c.Line(x, 9, x, 12, segment, 2);
  }
}

// The mark of an item or port that has settings: a small blue tag in the lower right corner.
void SettingsMark(Canvas& c) {
  const int s = c.size();
  // A 7-pixel tag against the corner: on the 17-pixel tree canvas it runs from 10 to the edge.
  c.Box(s - 7, s - 7, s, s, RGB(255, 255, 255), RGB(30, 90, 220));
}

// [SECTION] Tree icons

void DrawCard(Canvas& c, bool connected) {
  const COLORREF board = connected ? RGB(40, 130, 70) : RGB(170, 170, 170);
  c.Round(1, 3, 16, 14, RGB(30, 30, 30), board);
  // Pins at 3, 6, 9 and 12 along the bottom edge.
  for (int x = 3; x < 14; x += 3) c.Box(x, 12, x + 2, 16, RGB(120, 90, 20), RGB(220, 180, 60));
  c.Box(4, 5, 9, 9, RGB(20, 20, 20), RGB(50, 50, 50));
  c.Dot(11, 5, 15, 9, RGB(20, 20, 20), connected ? RGB(80, 240, 80) : RGB(220, 40, 40));
}

void DrawPort(Canvas& c, bool present) {
  c.Box(2, 5, 15, 13, present ? RGB(30, 30, 30) : RGB(160, 160, 160), present ? RGB(70, 70, 80) : RGB(235, 235, 235));
  for (int x = 4; x < 14; x += 3) {
    c.Box(x, 8, x + 2, 11, present ? RGB(120, 90, 20) : RGB(180, 180, 180),
          present ? RGB(230, 190, 60) : RGB(220, 220, 220));
  }
}

void DrawSwitch(Canvas& c, bool active) {
  const COLORREF base = active ? RGB(48, 110, 210) : RGB(170, 170, 170);
  c.Round(3, 9, 14, 15, RGB(30, 30, 30), base);
  c.Line(8, 10, 12, 2, active ? RGB(30, 30, 30) : RGB(120, 120, 120), 2);
  c.Dot(10, 1, 14, 5, RGB(30, 30, 30), active ? RGB(230, 230, 230) : RGB(200, 200, 200));
}

void DrawBulb(Canvas& c, bool active) {
  c.Dot(3, 1, 14, 12, RGB(60, 60, 60), active ? RGB(250, 210, 40) : RGB(200, 200, 200));
  c.Box(6, 12, 11, 16, RGB(60, 60, 60), RGB(150, 150, 150));
}

void DrawInputItem(Canvas& c, bool on, bool usable) {
  COLORREF fill = on ? RGB(60, 220, 60) : RGB(90, 90, 90);
  // An unusable item keeps its on or off look but in washed-out colours.
  if (!usable) fill = on ? RGB(150, 210, 150) : RGB(215, 215, 215);
  c.Dot(2, 2, 14, 14, usable ? RGB(30, 30, 30) : RGB(150, 150, 150), fill);
  if (on) c.Dot(5, 4, 8, 7, fill, RGB(230, 255, 230));
}

void DrawOutputItem(Canvas& c, bool on) {
  c.Dot(2, 2, 14, 14, RGB(60, 40, 10), on ? RGB(255, 220, 40) : RGB(110, 80, 30));
  if (on) c.Dot(5, 4, 8, 7, RGB(255, 220, 40), RGB(255, 250, 210));
}

void DrawUnusable(Canvas& c, bool on) {
  DrawInputItem(c, on, false);
  // A red slash across the washed-out input marks it unusable.
  c.Line(3, 13, 13, 3, RGB(210, 40, 40), 2);
}

void DrawTreeIcon(Canvas& c, TreeIcon icon) {
  switch (icon) {
    case TreeIcon::kApplicationSettings:
      Sliders(c, kColour);
      return;
    case TreeIcon::kLocalDevices:
      c.Box(1, 2, 16, 12, RGB(40, 40, 40), RGB(70, 130, 220));
      c.Box(6, 12, 11, 14, RGB(40, 40, 40), RGB(120, 120, 120));
      c.Box(3, 14, 14, 16, RGB(40, 40, 40), RGB(120, 120, 120));
      return;
    case TreeIcon::kNonDetected:
      c.Round(1, 3, 16, 14, RGB(160, 160, 160), RGB(240, 240, 240));
      c.Line(4, 12, 13, 5, RGB(160, 160, 160));
      return;
    case TreeIcon::kDeviceConnected:
    case TreeIcon::kDeviceNotConnected:
      DrawCard(c, icon == TreeIcon::kDeviceConnected);
      return;
    case TreeIcon::kPortPresent:
    case TreeIcon::kPortAbsent:
      DrawPort(c, icon == TreeIcon::kPortPresent);
      return;
    case TreeIcon::kInputsActive:
    case TreeIcon::kInputsInactive:
      DrawSwitch(c, icon == TreeIcon::kInputsActive);
      return;
    case TreeIcon::kDirectOutputsActive:
    case TreeIcon::kDirectOutputsInactive:
      DrawBulb(c, icon == TreeIcon::kDirectOutputsActive);
      return;
    case TreeIcon::kMuxPortWithSettings:
    case TreeIcon::kMuxPortWithoutSettings:
      SevenSegmentEight(c, RGB(20, 20, 20), RGB(240, 50, 40));
      if (icon == TreeIcon::kMuxPortWithSettings) SettingsMark(c);
      return;
    case TreeIcon::kPlainPortWithSettings:
    case TreeIcon::kPlainPortWithoutSettings:
      SevenSegmentEight(c, RGB(225, 225, 225), RGB(160, 160, 160));
      if (icon == TreeIcon::kPlainPortWithSettings) SettingsMark(c);
      return;
    case TreeIcon::kInputOffWithSettings:
    case TreeIcon::kInputOffWithoutSettings:
    case TreeIcon::kInputOnWithSettings:
    case TreeIcon::kInputOnWithoutSettings:
      // The four input variants reduce to two flags: on or off, and whether the settings mark is
      // added.
      DrawInputItem(c, icon == TreeIcon::kInputOnWithSettings || icon == TreeIcon::kInputOnWithoutSettings, true);
      if (icon == TreeIcon::kInputOffWithSettings || icon == TreeIcon::kInputOnWithSettings) SettingsMark(c);
      return;
    case TreeIcon::kOutputOffWithSettings:
    case TreeIcon::kOutputOffWithoutSettings:
    case TreeIcon::kOutputOnWithSettings:
    case TreeIcon::kOutputOnWithoutSettings:
      DrawOutputItem(c, icon == TreeIcon::kOutputOnWithSettings || icon == TreeIcon::kOutputOnWithoutSettings);
      if (icon == TreeIcon::kOutputOffWithSettings || icon == TreeIcon::kOutputOnWithSettings) SettingsMark(c);
      return;
    case TreeIcon::kUnusableOffWithSettings:
    case TreeIcon::kUnusableOffWithoutSettings:
    case TreeIcon::kUnusableOnWithSettings:
    case TreeIcon::kUnusableOnWithoutSettings:
      DrawUnusable(c, icon == TreeIcon::kUnusableOnWithSettings || icon == TreeIcon::kUnusableOnWithoutSettings);
      if (icon == TreeIcon::kUnusableOffWithSettings || icon == TreeIcon::kUnusableOnWithSettings) SettingsMark(c);
      return;
    // kCount is not a picture; its canvas stays blank.
    case TreeIcon::kCount:
      return;
  }
}

// [SECTION] Tab icons

void Notepaper(Canvas& c, const Palette& p) {
  c.Box(3, 1, 13, 15, p.ink, RGB(255, 255, 255));
  for (int y = 4; y < 13; y += 3) c.Line(5, y, 11, y, p.accent);
}

void CheckList(Canvas& c, const Palette& p) {
  for (int row = 0; row < 3; ++row) {
    const int y = 2 + row * 5;
    // The middle box stays white, between two filled ones.
    c.Box(2, y, 6, y + 4, p.ink, row == 1 ? RGB(255, 255, 255) : p.fill);
    c.Line(8, y + 2, 14, y + 2, p.ink);
  }
}

void Key(Canvas& c, const Palette& p) {
  c.Dot(1, 4, 8, 11, p.ink, p.light);
  c.Line(7, 7, 15, 7, p.ink, 2);
  c.Line(12, 7, 12, 11, p.ink, 2);
  c.Line(14, 7, 14, 10, p.ink, 2);
}

void Keyboard(Canvas& c, const Palette& p) {
  c.Round(0, 4, 16, 13, p.ink, p.accent);
  for (int x = 2; x < 14; x += 3) c.Box(x, 6, x + 2, 8, p.ink, RGB(255, 255, 255));
  c.Box(4, 9, 12, 11, p.ink, RGB(255, 255, 255));
}

void MemoryCells(Canvas& c, const Palette& p) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Cells alternate like a checkerboard: a cell whose row plus column is even gets the accent.
      c.Box(1 + column * 5, 1 + row * 5, 6 + column * 5, 6 + row * 5, p.ink, (row + column) % 2 == 0 ? p.accent : p.fill);
    }
  }
}

void Gauge(Canvas& c, const Palette& p) {
  c.Dot(1, 1, 15, 15, p.ink, RGB(255, 255, 255));
  c.Line(8, 8, 12, 4, p.warning, 2);
  c.Dot(6, 6, 10, 10, p.ink, p.ink);
}

void OffsetLamp(Canvas& c, const Palette& p) {
  MemoryCells(c, p);
  c.Dot(7, 7, 15, 15, p.ink, p.light);
}

// Ties a page's dialog template id to the function that draws its tab picture.
struct TabIcon {
  int templateId;
  void (*draw)(Canvas&, const Palette&);
};

void Display(Canvas& c, const Palette& p) {
  SevenSegmentEight(c, RGB(20, 20, 20), p.warning);
}

// The order fixes the tab list's layout: entry i gives image 2i in colour and 2i + 1 in grey. Two
// pages share CheckList, so their pictures match, yet each still gets its own pair.
constexpr TabIcon kTabIcons[] = {
    {IDD_APPLICATION_SETTINGS_PAGE, Sliders}, {IDD_NOTES_PAGE, Notepaper},
    {IDD_INPUT_CONDITIONS_PAGE, CheckList},   {IDD_OUTPUT_CONDITIONS_PAGE, CheckList},
    {IDD_FS_KEYS_PAGE, Key},                  {IDD_SEND_KEYS_PAGE, Keyboard},
    {IDD_OFFSETS_PAGE, MemoryCells},          {IDD_TOKEN_OUTPUT_PAGE, Gauge},
    {IDD_OFFSET_OUTPUT_PAGE, OffsetLamp},     {IDD_DISPLAYS_PAGE, Display},
};

// [SECTION] Button pictures (32 by 32)

void DrawRefresh(Canvas& c) {
  // A card between two turning arrows.
  c.Round(9, 10, 24, 22, RGB(30, 30, 30), RGB(40, 130, 70));
  c.Dot(18, 13, 22, 17, RGB(20, 20, 20), RGB(80, 240, 80));
  const COLORREF arrow = RGB(30, 90, 220);
  // The upper arc runs counter-clockwise from the right at (29, 12) over the top to the left, and
  // the lower one from the left under the bottom to the right; each gets an arrow head at its end.
  c.Arc(3, 3, 29, 29, 29, 12, 3, 12, arrow, 3);
  c.Triangle({0, 10}, {8, 10}, {4, 16}, arrow, arrow);
  c.Arc(3, 3, 29, 29, 3, 20, 29, 20, arrow, 3);
  c.Triangle({24, 22}, {32, 22}, {28, 16}, arrow, arrow);
}

void DrawUpdates(Canvas& c) {
  // A box that a new version drops into.
  c.Box(5, 17, 27, 29, RGB(90, 60, 20), RGB(205, 160, 90));
  c.Line(5, 22, 27, 22, RGB(90, 60, 20));
  const COLORREF arrow = RGB(40, 150, 60);
  c.Box(13, 2, 19, 13, arrow, arrow);
  c.Triangle({7, 12}, {25, 12}, {16, 21}, RGB(20, 100, 40), arrow);
}

void DrawHelpFile(Canvas& c) {
  // A book with a question mark.
  c.Box(6, 3, 27, 29, RGB(30, 40, 90), RGB(48, 90, 200));
  c.Box(9, 5, 25, 26, RGB(30, 40, 90), RGB(250, 250, 250));
  c.Line(7, 3, 7, 29, RGB(20, 20, 60), 2);
  c.Letter("?", 9, 5, 25, 26, RGB(48, 90, 200), 20);
}

void DrawWebSite(Canvas& c) {
  // A globe.
  const COLORREF ink = RGB(20, 70, 140);
  c.Dot(3, 3, 29, 29, ink, RGB(120, 190, 240));
  // The two halves, top to bottom and then bottom to top, together draw the whole narrow ellipse
  // as the globe's meridian.
  c.Arc(10, 3, 22, 29, 16, 0, 16, 32, ink, 1);
  c.Arc(10, 3, 22, 29, 16, 32, 16, 0, ink, 1);
  c.Line(16, 3, 16, 29, ink);
  c.Line(3, 16, 29, 16, ink);
  c.Line(6, 9, 26, 9, ink);
  c.Line(6, 23, 26, 23, ink);
}

// The small pictures of the key macro buttons (16 by 16): a row added, a row taken away.
void DrawRowSign(Canvas& c, bool add) {
  const COLORREF ink = add ? RGB(30, 130, 50) : RGB(190, 40, 40);
  c.Box(1, 1, 15, 6, RGB(90, 90, 90), RGB(255, 255, 255));
  c.Line(3, 3, 13, 3, RGB(150, 150, 150));
  c.Box(5, 10, 12, 13, ink, ink);
  // Only the add sign gets the vertical bar that turns the minus into a plus.
  if (add) c.Box(7, 8, 10, 15, ink, ink);
}

void DrawButtonIcon(Canvas& c, ButtonIcon icon) {
  switch (icon) {
    case ButtonIcon::kRefresh:
      DrawRefresh(c);
      return;
    case ButtonIcon::kUpdates:
      DrawUpdates(c);
      return;
    case ButtonIcon::kHelpFile:
      DrawHelpFile(c);
      return;
    case ButtonIcon::kWebSite:
      DrawWebSite(c);
      return;
    case ButtonIcon::kAddRow:
    case ButtonIcon::kDeleteRow:
      DrawRowSign(c, icon == ButtonIcon::kAddRow);
      return;
  }
}

int ButtonIconSize(ButtonIcon icon) {
  // The row signs are the small 16-pixel pictures; every other button picture is 32.
  return icon == ButtonIcon::kAddRow || icon == ButtonIcon::kDeleteRow ? 16 : 32;
}

}  // namespace

HIMAGELIST CreateTreeImageList() {
  // Images are 17 by 17; the loop adds one per TreeIcon value in enum order, so a value is its own
  // image index.
  HIMAGELIST list = ImageList_Create(17, 17, ILC_COLOR24 | ILC_MASK, kTreeIconCount, 0);
  if (list == nullptr) return nullptr;
  for (int icon = 0; icon < kTreeIconCount; ++icon) {
    // A fresh canvas per icon starts from a blank, mask-coloured bitmap.
    Canvas canvas(17);
    DrawTreeIcon(canvas, static_cast<TreeIcon>(icon));
    canvas.AddTo(list);
  }
  return list;
}

HIMAGELIST CreateTabImageList() {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2 * static_cast<int>(std::size(kTabIcons)), 0);
  if (list == nullptr) return nullptr;
  for (const TabIcon& icon : kTabIcons) {
    // Colour first, then grey, matching the 2i and 2i + 1 indexes TabImageIndex computes.
    for (const Palette* palette : {&kColour, &kGrey}) {
      Canvas canvas(16);
      icon.draw(canvas, *palette);
      canvas.AddTo(list);
    }
  }
  return list;
}

int TabImageIndex(int templateId, bool recordIsSet) {
  for (size_t i = 0; i < std::size(kTabIcons); ++i) {
    // The notes page, entry 1, gives 2 when its record is set and 3 when not; a template not in
    // the table gives -1.
    if (kTabIcons[i].templateId == templateId) return static_cast<int>(2 * i) + (recordIsSet ? 0 : 1);
  }
  return -1;
}

HICON CreateButtonIcon(ButtonIcon icon) {
  const int size = ButtonIconSize(icon);
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 0);
  if (list == nullptr) return nullptr;
  {
    Canvas canvas(size);
    DrawButtonIcon(canvas, icon);
    canvas.AddTo(list);
  }
  // ImageList_GetIcon makes a separate icon, so the list can be destroyed at once and the caller
  // owns the icon.
  HICON picture = ImageList_GetIcon(list, 0, ILD_NORMAL);
  ImageList_Destroy(list);
  return picture;
}

// Returns a screen-compatible bitmap the caller owns, or null when the DC or the bitmap could not
// be made.
HBITMAP CreateAboutBanner(int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  if (dc == nullptr || bitmap == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return nullptr;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  // A band from dark to light blue.
  for (int x = 0; x < width; ++x) {
    // step runs from 0 at the left to 255 at the right, so the colour goes from (20, 50, 110) to
    // (62, 135, 237); a band 1 pixel wide uses 0 and avoids dividing by zero.
    const int step = width > 1 ? x * 255 / (width - 1) : 0;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(20 + step / 6, 50 + step / 3, 110 + step / 2));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, height);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  // A card at the left: board, pins, a lit lamp and a seven-segment digit.
  const int unit = height / 8 > 0 ? height / 8 : 1;
  HBRUSH board = CreateSolidBrush(RGB(40, 130, 70));
  HGDIOBJ oldBrush = SelectObject(dc, board);
  // The stock black pen outlines every card part; the old pen comes back only after all of them
  // are drawn.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  RoundRect(dc, unit, unit, unit * 11, unit * 7, unit, unit);
  SelectObject(dc, oldBrush);
  DeleteObject(board);
  HBRUSH pin = CreateSolidBrush(RGB(230, 190, 60));
  oldBrush = SelectObject(dc, pin);
  // Pins every two units from 2 to 8, four in all, reaching half a unit below the board's bottom
  // edge.
  for (int x = unit * 2; x < unit * 10; x += unit * 2) Rectangle(dc, x, unit * 6, x + unit, unit * 7 + unit / 2);
  SelectObject(dc, oldBrush);
  DeleteObject(pin);
  HBRUSH lamp = CreateSolidBrush(RGB(250, 210, 40));
  oldBrush = SelectObject(dc, lamp);
  Ellipse(dc, unit * 8, unit * 2, unit * 10, unit * 4);
  SelectObject(dc, oldBrush);
  DeleteObject(lamp);
  HBRUSH display = CreateSolidBrush(RGB(20, 20, 20));
  oldBrush = SelectObject(dc, display);
  Rectangle(dc, unit * 2, unit * 2, unit * 6, unit * 5);
  SelectObject(dc, oldBrush);
  DeleteObject(display);
  SelectObject(dc, oldPen);
  // The product's name and what it does.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  HFONT title = CreateFontA(unit * 4, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
  HGDIOBJ oldFont = SelectObject(dc, title);
  // Both texts sit right of the card, from 13 units to one unit short of the right edge; the title
  // takes units 1 to 5 and the description units 5 to 7.
  RECT titleBox{unit * 13, unit, width - unit, unit * 5};
  DrawTextA(dc, "QX PVEX", -1, &titleBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  DeleteObject(title);
  HFONT line = CreateFontA(unit * 2, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
  oldFont = SelectObject(dc, line);
  RECT lineBox{unit * 13, unit * 5, width - unit, unit * 7};
  // DT_END_ELLIPSIS shortens the description with an ellipsis when the banner is too narrow.
  DrawTextA(dc, "Tarvo interface cards for the flight simulator", -1, &lineBox,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  SelectObject(dc, oldFont);
  DeleteObject(line);
  // The bitmap is deselected before the DC is deleted, so the caller can select it into another
  // DC.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace pvex
