/*
 * Drives this process's dialogs for the scenario's ui steps on the main thread, as a user would,
 * and writes what they show to the transcript. Dialogs are found by class, title and z-order, and
 * controls by id within them. Run splits a step into words and passes the verb to WaitWindow or
 * Act. When Act posts messages, it sets phase to 1, so the next Run call reports the step done
 * without acting again. Tree, menu, menu-command and status verbs need the configuration window
 * found by its title, and grid verbs use the grid's GRM_* messages. An optional thread keyboard
 * hook logs keys while it is on.
 */
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "standins/common/png_file.h"
#include "standins/common/text_parse.h"
#include "standins/host/transcript.h"
#include "standins/host/ui_driver.h"
#include "widgets/win32/grid_messages.h"

namespace pvex::standins {
namespace {

// The exact caption ConfigWindow looks for among this process's dialogs.
constexpr const char* kConfigWindowTitle = "Tarvo FS Interface Manager";
// Separates labels in a tree-click path: "A > B" names item B under root item A.
constexpr const char* kPathSeparator = " > ";
// Control id of the tree view, looked up as a direct child of the configuration window.
constexpr int kTreeId = 2004;

// Class names are read into a 64-byte buffer, so longer ones come back cut short.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Sizes the buffer from the reported length plus the terminator, then trims to what was really
// copied; a failed copy gives an empty string.
std::string TextOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

// Keeps a multi-line text on one transcript line: "a\r\nb" becomes "a |b".
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = ' ';
    if (c == '\n') c = '|';
  }
  return text;
}

// EnumWindows lists the windows of every process; this keeps the host's own.
bool OfThisProcess(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

struct WindowSearch {
  const char* className;
  std::vector<HWND> found;
};

// Always returns TRUE, so every top-level window is checked.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  if (OfThisProcess(window) && IsWindowVisible(window) && ClassOf(window) == search->className) {
    search->found.push_back(window);
  }
  return TRUE;
}

// Visible top-level windows of this process of a class, topmost first.
std::vector<HWND> TopLevelWindows(const char* className) {
  WindowSearch search{className, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct ControlSearch {
  int id;
  HWND found;
};

// EnumChildWindows walks all descendants; returning FALSE stops it at the first visible match.
BOOL CALLBACK FindVisibleChild(HWND child, LPARAM parameter) {
  auto* search = reinterpret_cast<ControlSearch*>(parameter);
  if (GetDlgCtrlID(child) == search->id && IsWindowVisible(child)) {
    search->found = child;
    return FALSE;
  }
  return TRUE;
}

// Dialog boxes have the class "#32770"; only an exact title match counts.
HWND ConfigWindow() {
  for (HWND window : TopLevelWindows("#32770")) {
    if (TextOf(window) == kConfigWindowTitle) return window;
  }
  return nullptr;
}

// The first visible descendant with the id, in the topmost dialog that has one: a modal dialog
// in front of the window is searched first.
HWND FindControl(int id) {
  for (HWND dialog : TopLevelWindows("#32770")) {
    ControlSearch search{id, nullptr};
    EnumChildWindows(dialog, FindVisibleChild, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
  }
  return nullptr;
}

// A path without the separator gives one part, and an empty path gives one empty part; "A > B > C"
// gives A, B and C.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = path.find(kPathSeparator, start);
    parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + std::strlen(kPathSeparator);
  }
  return parts;
}

// Reads up to 511 characters of the label; the zeroed buffer gives an empty string if the read
// fails.
std::string ItemText(HWND tree, HTREEITEM item) {
  char buffer[512] = {};
  TVITEMA tvItem{};
  tvItem.mask = TVIF_TEXT;
  tvItem.hItem = item;
  tvItem.pszText = buffer;
  tvItem.cchTextMax = sizeof buffer;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem));
  return buffer;
}

// With TVGN_ROOT and a null item it gives the first root; TVGN_NEXT and TVGN_CHILD give the next
// sibling and the first child; null ends a walk.
HTREEITEM NextItem(HWND tree, HTREEITEM item, WPARAM relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Scenario lines lose their trailing blanks; labels such as "10 : " keep theirs.
std::string TrimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Finds an item by its path, expanding its ancestors on the way as a user opens them (a folder
// may add its items when it first expands).
HTREEITEM FindTreeItem(HWND tree, const std::string& path) {
  // Searches the roots for the first label, then for each later label expands the previous match
  // and searches its children.
  HTREEITEM item = NextItem(tree, nullptr, TVGN_ROOT);
  HTREEITEM found = nullptr;
  for (const std::string& label : SplitPath(path)) {
    if (found != nullptr) {
      // The expansion comes before TVGN_CHILD because a folder may add its items only when it
      // first expands.
      SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(found));
      item = NextItem(tree, found, TVGN_CHILD);
    }
    found = nullptr;
    for (; item != nullptr; item = NextItem(tree, item, TVGN_NEXT)) {
      // Both sides lose their trailing blanks, so "10 :" from a scenario matches the item "10 : ".
      if (TrimmedRight(ItemText(tree, item)) == TrimmedRight(label)) {
        found = item;
        break;
      }
    }
    // A label that matches no sibling ends the search with null.
    if (found == nullptr) return nullptr;
  }
  return found;
}

// Sends a click to a point of a window's client area, with the cursor moved there first (the
// window may ask where the cursor is).
void PostClick(HWND window, POINT point, UINT down, UINT up, WPARAM keys, bool twice) {
  // SetCursorPos takes screen coordinates; the mouse messages carry client coordinates.
  POINT screen = point;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  const LPARAM at = MAKELPARAM(point.x, point.y);
  // The messages are posted, not sent, so a modal loop that the click opens runs when the thread
  // pumps messages and does not block this call.
  PostMessageA(window, WM_MOUSEMOVE, 0, at);
  PostMessageA(window, down, keys, at);
  PostMessageA(window, up, 0, at);
  if (twice) {
    // The second click is the double-click message followed by an up, the sequence a real second
    // click produces.
    PostMessageA(window, down == WM_LBUTTONDOWN ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK, keys, at);
    PostMessageA(window, up, 0, at);
  }
}

class Win32UiDriver final : public UiDriver {
 public:
  explicit Win32UiDriver(Transcript& transcript) : transcript_(transcript) {}
  // Removes the key hook if one is set, so no hook from this driver stays set after the driver is
  // gone.
  ~Win32UiDriver() override { LogKeys(false); }

  bool Run(const std::string& step, int& phase, uint32_t elapsedMs) override {
    // For example, "click 2094" posts BM_CLICK, sets phase to 1 and returns false; the next call
    // then returns true without looking again.
    const std::vector<std::string> words = SplitWords(step);
    if (words.empty()) return Problem("an empty ui step");
    const std::string& verb = words[0];
    // Posted actions: the next tick finds them done.
    if (phase == 1) return true;
    // wait-window posts nothing; it returns false each tick until the dialog shows or the limit
    // passes.
    if (verb == "wait-window") return WaitWindow(words, step, elapsedMs);
    const bool posted = Act(verb, words, step);
    if (posted) phase = 1;
    return !posted;
  }

 private:
  bool Problem(const std::string& text) {
    transcript_.Problem("ui: " + text);
    return false;
  }

  // A missing or unparsable word gives -1, which callers take as no id, row or index; the cast
  // narrows values outside the int range.
  int Number(const std::vector<std::string>& words, size_t index) {
    if (index >= words.size()) return -1;
    const std::optional<int64_t> value = ParseInteger(words[index]);
    return value ? static_cast<int>(*value) : -1;
  }

  // The id is the second word; when no dialog has a visible control with it, this reports a
  // problem and returns null.
  HWND Control(const std::vector<std::string>& words) {
    const int id = Number(words, 1);
    HWND control = id >= 0 ? FindControl(id) : nullptr;
    if (control == nullptr) Problem("no visible control " + (words.size() > 1 ? words[1] : std::string("?")));
    return control;
  }

  // Does the action; true when it was posted (the step then waits a tick).
  bool Act(const std::string& verb, const std::vector<std::string>& words, const std::string& step) {
    // The click is posted because a button may open a modal dialog; the step then waits a tick.
    if (verb == "click") {
      if (HWND control = Control(words)) PostMessageA(control, BM_CLICK, 0, 0);
      return true;
    }
    if (verb == "type" || verb == "settext") {
      HWND control = Control(words);
      if (control == nullptr) return false;
      // The text is everything after the verb and the id.
      const std::string text = TextAfterWords(step, 2);
      if (verb == "settext") {
        // settext replaces the whole text at once, while type gives the control focus and sends
        // each character as WM_CHAR with a repeat count of 1, as keystrokes arrive.
        SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      } else {
        SetFocus(control);
        for (char c : text) SendMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
      }
      return false;
    }
    if (verb == "focus") {
      if (HWND control = Control(words)) SetFocus(control);
      return true;
    }
    if (verb == "combo") {
      HWND control = Control(words);
      if (control == nullptr) return false;
      // A missing index gives -1, which CB_SETCURSEL takes as clearing the selection.
      SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(Number(words, 2)), 0);
      // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
      // send is sent here.
      SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(control));
      return false;
    }
    if (verb == "list-dblclick") {
      HWND control = Control(words);
      if (control == nullptr) return false;
      const std::string text = TextAfterWords(step, 2);
      // Searches the whole list (start -1) for an item equal to the text, ignoring case.
      const LRESULT index = SendMessageA(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text.c_str()));
      if (index < 0) return Problem("no list item \"" + text + "\"");
      SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      // LB_SETCURSEL does not notify either; the double-click notice is posted because the parent
      // may open a dialog on it.
      PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(control));
      return true;
    }
    if (verb == "text" || verb == "state") {
      // "state" adds the check state and the enabled flag to the text.
      if (HWND control = Control(words)) Describe(control, verb == "state");
      return false;
    }
    if (verb == "tree") {
      DumpTree();
      return false;
    }
    if (verb == "tree-click") return ClickTree(words, step);
    if (verb == "tab") return ClickTab(words);
    if (verb == "menu-choose") return ChooseFromPopup(Number(words, 1));
    if (verb == "menu-command") {
      HWND window = ConfigWindow();
      if (window == nullptr) return Problem("the configuration window is not shown");
      // Posts the id as a menu command (notification code 0, no control), as choosing it from the
      // menu bar would.
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(Number(words, 1), 0), 0);
      return true;
    }
    if (verb == "menu-state") {
      MenuState(Number(words, 1));
      return false;
    }
    if (verb == "screenshot") {
      Screenshot(TextAfterWords(step, 1));
      return false;
    }
    if (verb == "status") {
      Status();
      return false;
    }
    if (verb == "key") return PressKeys(TextAfterWords(step, 1));
    if (verb == "list") {
      if (HWND control = Control(words)) DescribeList(control, Number(words, 2));
      return false;
    }
    // Every verb that begins with "grid" goes to ActOnGrid, which tells them apart.
    if (verb.rfind("grid", 0) == 0) return ActOnGrid(verb, words, step);
    if (verb == "keys-log") {
      LogKeys(words.size() > 1 && words[1] == "on");
      return false;
    }
    return Problem("unknown step " + verb);
  }

  // [key log] Every key-down and key-up that reaches this thread's message queue, that is the
  // process's focused window, as the thread takes it from the queue: a key that a low-level
  // hook swallowed never gets here. Written as "key: down 0x41, focus CLASS ID" (a top-level
  // window without its ID).
  static inline Transcript* keyLog_ = nullptr;
  // The hook procedure is a plain callback with no object, so static fields give it the transcript
  // and the hook handle.
  static inline HHOOK keyLogHook_ = nullptr;

  void LogKeys(bool on) {
    // Any earlier hook is removed first, so "keys-log on" twice leaves one hook, and "off" only
    // removes it.
    if (keyLogHook_ != nullptr) UnhookWindowsHookEx(keyLogHook_);
    keyLogHook_ = nullptr;
    keyLog_ = nullptr;
    if (!on) return;
    // A WH_KEYBOARD hook for this thread only, with no module, sees keys as this thread takes them
    // from its queue.
    keyLogHook_ = SetWindowsHookExA(WH_KEYBOARD, KeyLogProcedure, nullptr, GetCurrentThreadId());
    if (keyLogHook_ == nullptr) {
      Problem("no keyboard hook for the key log");
      return;
    }
    // Set only after hooking succeeds, so the procedure writes nothing when there is no hook.
    keyLog_ = &transcript_;
  }

  static LRESULT CALLBACK KeyLogProcedure(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && keyLog_ != nullptr) {
      char key[8];
      // The low byte of wParam is the virtual-key code, printed as two hex digits, such as "0x41".
      std::snprintf(key, sizeof key, "0x%02x", static_cast<unsigned>(wParam & 0xFF));
      HWND focus = GetFocus();
      std::string where = focus != nullptr ? ClassOf(focus) : std::string("none");
      // Only child windows get their control id appended.
      if (focus != nullptr && (GetWindowLongA(focus, GWL_STYLE) & WS_CHILD) != 0) {
        where += " " + std::to_string(GetDlgCtrlID(focus));
      }
      // The code reads a set bit 31 of lParam as a key going up.
      keyLog_->Line(std::string("key: ") + ((lParam & 0x80000000) != 0 ? "up " : "down ") + key + ", focus " + where);
    }
    // Every key is passed on, so logging does not change what the window gets.
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  // A list box: its count, its first `items` items (text and item data) and its selection.
  void DescribeList(HWND list, int items) {
    const std::string prefix = "ui: list " + std::to_string(GetDlgCtrlID(list));
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    transcript_.Line(prefix + " count " + std::to_string(count));
    // A zero or negative length gives an empty string; the buffer has one extra byte for the
    // terminator that LB_GETTEXT writes.
    auto itemText = [list](int index) {
      const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
      std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
      if (length > 0) SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
      text.resize(length > 0 ? static_cast<size_t>(length) : 0);
      return text;
    };
    // Lists at most `items` items; with no count word (-1), only the count and the selection are
    // written.
    for (int i = 0; i < items && i < count; ++i) {
      const LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
      transcript_.Line(prefix + " item " + std::to_string(i) + " \"" + itemText(i) + "\" data " +
                       std::to_string(static_cast<long>(data)));
    }
    const int selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    // With no selection, the -1 is written without a text.
    transcript_.Line(prefix + " selected " + std::to_string(selected) +
                     (selected >= 0 ? " \"" + itemText(selected) + "\"" : std::string()));
  }

  // [grid verbs] A grid (class PvexGrid) read and edited through its GRM_* messages and
  // clicked with the mouse at the place it reports for a cell.
  bool ActOnGrid(const std::string& verb, const std::vector<std::string>& words, const std::string& step) {
    HWND grid = Control(words);
    if (grid == nullptr) return false;
    // words[1] exists here because Control found a control from it.
    const std::string name = "ui: grid " + words[1];
    if (verb == "grid") {
      DumpGrid(grid, name);
      return false;
    }
    const int row = Number(words, 2);
    const int col = Number(words, 3);
    if (row < 0 || col < 0) return Problem(verb + " needs ID ROW COL");
    // The row goes in the low word and the column in the high word, each cut to 16 bits: row 3,
    // column 5 gives 0x00050003.
    const WPARAM cell = MAKEWPARAM(row, col);
    const std::string where = std::to_string(row) + "," + std::to_string(col);
    if (verb == "grid-edit") {
      const std::string text = TextAfterWords(step, 4);
      const LRESULT accepted = SendMessageA(grid, GRM_EDITCELL, cell, reinterpret_cast<LPARAM>(text.c_str()));
      // The grid's answer is only logged; a refused edit is not a problem.
      transcript_.Line(name + " edit " + where + " \"" + text + "\" " + (accepted != FALSE ? "accepted" : "refused"));
      return false;
    }
    RECT rect{};
    RECT client{};
    GetClientRect(grid, &client);
    // No click is posted unless the cell scrolls into view and overlaps the client area.
    if (!ScrollToGridCell(grid, cell, rect) || IntersectRect(&rect, &rect, &client) == FALSE) {
      return Problem("grid cell " + where + " is not on screen");
    }
    // Clicks the center of the visible part: a cell from x 100 to 180, clipped at a client right
    // edge of 160, is clicked at x 130.
    PostClick(grid, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, WM_LBUTTONDOWN, WM_LBUTTONUP,
              MK_LBUTTON, verb == "grid-dblclick");
    return true;
  }

  // Scrolls the grid line by line with its scroll bars, as a user would, until the cell shows
  // whole (or as much of it as fits); its place in `rect`. False when it does not show at all.
  bool ScrollToGridCell(HWND grid, WPARAM cell, RECT& rect) {
    RECT client{};
    // Cell 0,0 is the corner, and its right and bottom edges mark where the fixed column and row
    // end.
    RECT corner{};  // the fixed cells end where the corner cell ends
    GetClientRect(grid, &client);
    SendMessageA(grid, GRM_GETCELLRECT, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(&corner));
    // Column 0 and row 0 are fixed, so they are never scrolled in that direction.
    const bool fixedColumn = HIWORD(cell) == 0;
    const bool fixedRow = LOWORD(cell) == 0;
    // The loop is bounded at 256 steps; a cell still moving after that counts as not shown.
    for (int step = 0; step < 256; ++step) {
      const bool shown = SendMessageA(grid, GRM_GETCELLRECT, cell, reinterpret_cast<LPARAM>(&rect)) != FALSE;
      WPARAM across = SB_ENDSCROLL;
      WPARAM down = SB_ENDSCROLL;
      // A cell that starts under the fixed part is scrolled back, and one that runs past the edge
      // is scrolled forward only while it starts right of the fixed part, so a cell wider than the
      // view ends with its left edge showing.
      if (!fixedColumn && rect.left < corner.right) across = SB_LINEUP;
      if (!fixedColumn && rect.right > client.right && rect.left > corner.right) across = SB_LINEDOWN;
      if (!fixedRow && rect.top < corner.bottom) down = SB_LINEUP;
      if (!fixedRow && rect.bottom > client.bottom && rect.top > corner.bottom) down = SB_LINEDOWN;
      // When neither bar has to move, the cell shows as far as it can, and the result is what
      // GRM_GETCELLRECT reported.
      if (across == SB_ENDSCROLL && down == SB_ENDSCROLL) return shown;
      if (across != SB_ENDSCROLL) SendMessageA(grid, WM_HSCROLL, across, 0);
      if (down != SB_ENDSCROLL) SendMessageA(grid, WM_VSCROLL, down, 0);
      RECT moved{};
      SendMessageA(grid, GRM_GETCELLRECT, cell, reinterpret_cast<LPARAM>(&moved));
      // When a scroll leaves the cell where it was, the bars are at their ends.
      if (EqualRect(&moved, &rect) != FALSE) return shown;  // as far as the bars go
    }
    return false;
  }

  // "ui: grid 1000: 3 rows, 7 columns, focus 1,4", then one line per row: texts in quotes,
  // check cells as [x] or [ ].
  void DumpGrid(HWND grid, const std::string& name) {
    const int rows = static_cast<int>(SendMessageA(grid, GRM_GETROWCOUNT, 0, 0));
    const int cols = static_cast<int>(SendMessageA(grid, GRM_GETCOLCOUNT, 0, 0));
    // The focus cell comes back with the row in the low word and the column in the high word; a
    // negative value means there is none.
    const LRESULT focus = SendMessageA(grid, GRM_GETFOCUSCELL, 0, 0);
    transcript_.Line(name + ": " + std::to_string(rows) + " rows, " + std::to_string(cols) + " columns, focus " +
                     (focus < 0 ? std::string("none")
                                : std::to_string(LOWORD(focus)) + "," + std::to_string(HIWORD(focus))));
    for (int row = 0; row < rows; ++row) {
      std::string line = name + " row " + std::to_string(row) + ":";
      for (int col = 0; col < cols; ++col) {
        const WPARAM cell = MAKEWPARAM(row, col);
        const LRESULT check = SendMessageA(grid, GRM_GETCELLCHECK, cell, 0);
        // A nonnegative answer marks a check cell (nonzero means checked); other cells are read as
        // text.
        if (check >= 0) {
          line += check != 0 ? " [x]" : " [ ]";
          continue;
        }
        char text[kGridCellTextBuffer] = {};
        SendMessageA(grid, GRM_GETCELLTEXT, cell, reinterpret_cast<LPARAM>(text));
        line += std::string(" \"") + text + "\"";
      }
      transcript_.Line(line);
    }
  }

  void Describe(HWND control, bool full) {
    std::string line = "ui: control " + std::to_string(GetDlgCtrlID(control)) + " text \"" + OneLine(TextOf(control)) +
                       "\"";
    if (full) {
      // The BM_GETCHECK answer is printed as it comes.
      const LRESULT check = SendMessageA(control, BM_GETCHECK, 0, 0);
      line += " checked " + std::to_string(static_cast<int>(check));
      line += std::string(" enabled ") + (IsWindowEnabled(control) != FALSE ? "1" : "0");
    }
    transcript_.Line(line);
  }

  // Walks the siblings and descends only into expanded items, so the dump shows what a user sees,
  // with two spaces of indent per level.
  void DumpItems(HWND tree, HTREEITEM item, int depth) {
    for (; item != nullptr; item = NextItem(tree, item, TVGN_NEXT)) {
      TVITEMA tvItem{};
      tvItem.mask = TVIF_STATE | TVIF_IMAGE | TVIF_CHILDREN;
      tvItem.hItem = item;
      tvItem.stateMask = TVIS_BOLD | TVIS_EXPANDED | TVIS_SELECTED;
      SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvItem));
      std::string line = "tree: " + std::string(static_cast<size_t>(depth) * 2, ' ') + ItemText(tree, item) +
                         " [icon " + std::to_string(tvItem.iImage) + "]";
      if ((tvItem.state & TVIS_BOLD) != 0) line += " bold";
      if ((tvItem.state & TVIS_SELECTED) != 0) line += " selected";
      transcript_.Line(line);
      if ((tvItem.state & TVIS_EXPANDED) != 0) DumpItems(tree, NextItem(tree, item, TVGN_CHILD), depth + 1);
    }
  }

  void DumpTree() {
    HWND window = ConfigWindow();
    HWND tree = window != nullptr ? GetDlgItem(window, kTreeId) : nullptr;
    if (tree == nullptr) {
      Problem("the configuration window is not shown");
      return;
    }
    DumpItems(tree, NextItem(tree, nullptr, TVGN_ROOT), 0);
  }

  bool ClickTree(const std::vector<std::string>& words, const std::string& step) {
    HWND window = ConfigWindow();
    HWND tree = window != nullptr ? GetDlgItem(window, kTreeId) : nullptr;
    // Any second word other than "right" or "double" gives a left click.
    if (tree == nullptr || words.size() < 3) return Problem("tree-click needs the window and left|right|double PATH");
    const std::string path = TextAfterWords(step, 2);
    HTREEITEM item = FindTreeItem(tree, path);
    if (item == nullptr) return Problem("no tree item " + path);
    // Expands and scrolls as needed, so the item can have a rectangle on screen.
    SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT rect{};
    // TVM_GETITEMRECT takes the item handle in the RECT's first bytes and replaces it with the
    // rectangle; TRUE asks for the label's area only.
    std::memcpy(&rect, &item, sizeof item);
    if (SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)) == 0) {
      return Problem("tree item " + path + " is not on screen");
    }
    const POINT center{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    if (words[1] == "right") {
      PostClick(tree, center, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, false);
    } else {
      PostClick(tree, center, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, words[1] == "double");
    }
    return true;
  }

  bool ClickTab(const std::vector<std::string>& words) {
    HWND tabs = Control(words);
    if (tabs == nullptr) return false;
    RECT rect{};
    // A missing index (-1) makes TCM_GETITEMRECT fail, which is reported as no tab.
    if (SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(Number(words, 2)), reinterpret_cast<LPARAM>(&rect)) ==
        0) {
      return Problem("no tab " + (words.size() > 2 ? words[2] : std::string("?")));
    }
    PostClick(tabs, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, WM_LBUTTONDOWN, WM_LBUTTONUP,
              MK_LBUTTON, false);
    return true;
  }

  // Answers an open popup menu with the keys a user would press: Down to the entry, Enter.
  bool ChooseFromPopup(int command) {
    // Popup menus have the class "#32768"; the topmost open one is answered.
    const std::vector<HWND> menus = TopLevelWindows("#32768");
    if (menus.empty()) return Problem("no popup menu is open");
    HWND menuWindow = menus.front();
    // MN_GETHMENU gives the menu behind the popup window, so its items can be read.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    const int count = GetMenuItemCount(menu);
    int downs = 0;
    bool found = false;
    // downs counts the entries that are not separators, up to and including the wanted one:
    // entries at positions 0, 2 and 3, with a separator at 1, give three Down presses for the one
    // at 3.
    for (int position = 0; position < count && !found; ++position) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_ID;
      GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
      if ((info.fType & MFT_SEPARATOR) != 0) continue;
      ++downs;
      found = static_cast<int>(info.wID) == command && position > 0;
    }
    if (!found) return Problem("the popup menu has no entry " + std::to_string(command));
    // All keys are posted in order, with Enter last to choose the highlighted entry.
    for (int i = 0; i < downs; ++i) {
      PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageA(menuWindow, WM_KEYUP, VK_DOWN, 0xC0000001);
    }
    PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menuWindow, WM_KEYUP, VK_RETURN, 0xC0000001);
    return true;
  }

  void MenuState(int command) {
    HWND window = ConfigWindow();
    if (window == nullptr) {
      Problem("the configuration window is not shown");
      return;
    }
    // One line lists every menu-bar entry with its gray state; with a command id, a second line
    // adds that item's checked and grayed states.
    HMENU bar = GetMenu(window);
    std::string line = "ui: menu";
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
      char text[64] = {};
      GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      const UINT state = GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION);
      line += std::string(" \"") + text + "\"" + ((state & MF_GRAYED) != 0 ? " grayed" : "");
    }
    transcript_.Line(line);
    if (command < 0) return;
    // MF_BYCOMMAND also searches the submenus, so the item need not be on the bar itself.
    const UINT state = GetMenuState(bar, static_cast<UINT>(command), MF_BYCOMMAND);
    char text[128] = {};
    GetMenuStringA(bar, static_cast<UINT>(command), text, sizeof text, MF_BYCOMMAND);
    transcript_.Line("ui: menu item " + std::to_string(command) + " \"" + text + "\"" +
                     ((state & MF_CHECKED) != 0 ? " checked" : "") + ((state & MF_GRAYED) != 0 ? " grayed" : ""));
  }

  void Status() {
    HWND window = ConfigWindow();
    // The status bar is a direct child of the configuration window with the common-controls status
    // class.
    HWND bar = window != nullptr ? FindWindowExA(window, nullptr, STATUSCLASSNAMEA, nullptr) : nullptr;
    if (bar == nullptr) {
      Problem("no status bar");
      return;
    }
    // Only panes 0 and 1 are read, each into a 512-byte buffer.
    for (int pane = 0; pane < 2; ++pane) {
      char text[512] = {};
      SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text));
      std::string line = "ui: status ";
      line += std::to_string(pane);
      line += " \"";
      line += text;
      line += "\"";
      transcript_.Line(line);
    }
  }

  // A PNG of the topmost dialog of the process, copied from the screen (a window's own
  // printing leaves its child controls out).
  void Screenshot(const std::string& file) {
    // The first dialog in z-order is the topmost one, which is the modal dialog when one is open.
    const std::vector<HWND> dialogs = TopLevelWindows("#32770");
    if (dialogs.empty()) {
      Problem("no window to take a picture of");
      return;
    }
    RECT rect{};
    GetWindowRect(dialogs.front(), &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies the window's screen rectangle, so anything lying over the window on screen is in the
    // picture too.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // The bitmap is deselected before GetDIBits, which needs it not selected into a device
    // context.
    SelectObject(memory, old);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;  // top row first
    header.biPlanes = 1;
    // At 32 bits per pixel, each row is width times 4 bytes with no padding.
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bgra.data(),
                                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // Bytes come as blue, green, red, unused, and the PNG takes red, green, blue: 10 20 30 0
    // becomes 30 20 10.
    for (size_t i = 0, j = 0; i < bgra.size(); i += 4, j += 3) {
      rgb[j] = bgra[i + 2];
      rgb[j + 1] = bgra[i + 1];
      rgb[j + 2] = bgra[i];
    }
    // GetDIBits returns the number of rows copied; fewer than the height counts as a failure, as a
    // failed write does.
    if (lines != height || !WritePng(file, static_cast<uint32_t>(width), static_cast<uint32_t>(height), rgb)) {
      Problem("no screenshot written to " + file);
      return;
    }
    transcript_.Line("ui: screenshot " + file + " of \"" + TextOf(dialogs.front()) + "\"");
  }

  // "shift+a", "ctrl+f5": the keys pressed together through the system's input, modifiers
  // first, released in the other order.
  bool PressKeys(const std::string& keys) {
    std::vector<WORD> codes;
    size_t start = 0;
    // Splits on '+' and lower-cases each name: "Ctrl+F5" gives VK_CONTROL, then VK_F1 + 5 - 1,
    // which is VK_F5.
    while (start <= keys.size()) {
      const size_t plus = keys.find('+', start);
      std::string name = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      WORD code = 0;
      if (name == "shift") code = VK_SHIFT;
      else if (name == "ctrl") code = VK_CONTROL;
      else if (name == "alt") code = VK_MENU;
      else if (name == "esc") code = VK_ESCAPE;
      else if (name == "enter") code = VK_RETURN;
      else if (name == "tab") code = VK_TAB;
      else if (name == "up") code = VK_UP;
      else if (name == "down") code = VK_DOWN;
      else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) code = static_cast<WORD>(std::toupper(name[0]));
      else if (name.size() >= 2 && name[0] == 'f') code = static_cast<WORD>(VK_F1 + std::atoi(name.c_str() + 1) - 1);
      // An unknown name ends the step before any key is sent.
      if (code == 0) return Problem("unknown key " + name);
      codes.push_back(code);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    std::vector<INPUT> inputs;
    for (WORD code : codes) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = code;
      inputs.push_back(input);
    }
    // Releases run in reverse, so the modifiers stay down around the main key: ctrl down, f5 down,
    // f5 up, ctrl up.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = *it;
      input.ki.dwFlags = KEYEVENTF_KEYUP;
      inputs.push_back(input);
    }
    // SendInput feeds the system's input, so the keys go to whichever window has the keyboard
    // focus; returning true makes the step wait a tick for them.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    return true;
  }

  bool WaitWindow(const std::vector<std::string>& words, const std::string& step, uint32_t elapsedMs) {
    // A missing or unparsable limit gives -1, which waits with no end.
    const int limit = Number(words, 1);
    const std::string title = TextAfterWords(step, 2);
    for (HWND window : TopLevelWindows("#32770")) {
      if (TextOf(window) == title) return true;
    }
    // Once elapsedMs passes the limit, the problem is reported and the step counts as done, so the
    // scenario goes on.
    if (limit >= 0 && elapsedMs > static_cast<uint32_t>(limit)) {
      Problem("no window \"" + title + "\" within " + std::to_string(limit) + " ms");
      return true;
    }
    return false;
  }

  Transcript& transcript_;
};

}  // namespace

// On Windows, Create always returns a driver.
std::unique_ptr<UiDriver> UiDriver::Create(Transcript& transcript) { return std::make_unique<Win32UiDriver>(transcript); }

}  // namespace pvex::standins
