#include "configui/win32/icons_win.h"

#include <iterator>

#include "configui/configui_ids.h"
#include "configui/tree_node.h"

namespace pvex {
namespace {

constexpr COLORREF kMask = RGB(255, 0, 255);

// The colours of one drawing; the grey palette draws the same shapes for a record not set.
struct Palette {
  COLORREF ink;      // outlines
  COLORREF fill;     // the main surface
  COLORREF accent;   // knobs, screens, pins
  COLORREF light;    // a lit lamp or button
  COLORREF warning;  // a missing card, a disabled item
};
constexpr Palette kColour = {RGB(40, 40, 48), RGB(46, 120, 70), RGB(48, 110, 210), RGB(250, 210, 40),
                             RGB(210, 40, 40)};
constexpr Palette kGrey = {RGB(120, 120, 120), RGB(175, 175, 175), RGB(150, 150, 150), RGB(200, 200, 200),
                           RGB(150, 150, 150)};

// A small drawing surface on a memory bitmap, cleared to the mask colour.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    Box(0, 0, size, size, kMask, kMask);
  }
  ~Canvas() {
    DeleteObject(SelectObject(dc_, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(dc_, GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void AddTo(HIMAGELIST list) {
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
  int size() const { return size_; }

 private:
  void Use(COLORREF pen, COLORREF brush) {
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
    const int knob = row == 1 ? 9 : (row == 0 ? 4 : 11);
    c.Box(knob, y - 1, knob + 3, y + 2, p.ink, p.accent);
  }
}

void SevenSegmentEight(Canvas& c, COLORREF background, COLORREF segment) {
  c.Box(3, 1, 14, 16, RGB(30, 30, 30), background);
  for (int y : {3, 8, 13}) c.Line(6, y, 11, y, segment, 2);
  for (int x : {5, 11}) {
    c.Line(x, 4, x, 7, segment, 2);
    c.Line(x, 9, x, 12, segment, 2);
  }
}

// The mark of an item or port that has settings: a small blue tag in the lower right corner.
void SettingsMark(Canvas& c) {
  const int s = c.size();
  c.Box(s - 7, s - 7, s, s, RGB(255, 255, 255), RGB(30, 90, 220));
}

// [SECTION] Tree icons

void DrawCard(Canvas& c, bool connected) {
  const COLORREF board = connected ? RGB(40, 130, 70) : RGB(170, 170, 170);
  c.Round(1, 3, 16, 14, RGB(30, 30, 30), board);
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

struct TabIcon {
  int templateId;
  void (*draw)(Canvas&, const Palette&);
};

void Display(Canvas& c, const Palette& p) {
  SevenSegmentEight(c, RGB(20, 20, 20), p.warning);
}

constexpr TabIcon kTabIcons[] = {
    {IDD_APPLICATION_SETTINGS_PAGE, Sliders}, {IDD_NOTES_PAGE, Notepaper},
    {IDD_INPUT_CONDITIONS_PAGE, CheckList},   {IDD_OUTPUT_CONDITIONS_PAGE, CheckList},
    {IDD_FS_KEYS_PAGE, Key},                  {IDD_SEND_KEYS_PAGE, Keyboard},
    {IDD_OFFSETS_PAGE, MemoryCells},          {IDD_TOKEN_OUTPUT_PAGE, Gauge},
    {IDD_OFFSET_OUTPUT_PAGE, OffsetLamp},     {IDD_DISPLAYS_PAGE, Display},
};

}  // namespace

HIMAGELIST CreateTreeImageList() {
  HIMAGELIST list = ImageList_Create(17, 17, ILC_COLOR24 | ILC_MASK, kTreeIconCount, 0);
  if (list == nullptr) return nullptr;
  for (int icon = 0; icon < kTreeIconCount; ++icon) {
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
    if (kTabIcons[i].templateId == templateId) return static_cast<int>(2 * i) + (recordIsSet ? 0 : 1);
  }
  return -1;
}

}  // namespace pvex
