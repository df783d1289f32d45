/*
 * Supplies the same platform layer for Windows: LoadLibraryA-based loading, memory checks through
 * VirtualQuery, settings from a registry key, and Win32 folder and path helpers. Message boxes are
 * found by a watcher thread that scans this process's top-level windows every 50 ms. It reports
 * each box once and clicks a button chosen from the answer set with SetAnswer. Win32MainWindow
 * stands in for the simulator's main window: it registers a window class, builds a six-menu bar,
 * and runs a message loop whose 10 ms timer calls the tick function until that returns false.
 * Scenario steps reach it as sent or posted messages and as transcript descriptions.
 */
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "standins/host/host_platform.h"
#include "standins/host/transcript.h"

namespace pvex::standins {

const char* PlatformName() { return "win32"; }

std::string ModuleFileName() { return "Modules\\pvex.dll"; }

// Given a name without an extension, LoadLibraryA appends .dll.
std::string DriverFileName() { return "qxmodules\\qxusb"; }

std::string SimulatorLibraryFileName(const std::string& name) { return name + ".DLL"; }

// Either slash counts as the folder separator: "Modules\pvex.dll" gives "Modules\pvex.log".
std::string LogFileNameBeside(const std::string& moduleFile) {
  const size_t slash = moduleFile.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : moduleFile.substr(0, slash + 1)) + "pvex.log";
}

Library OpenLibrary(const std::string& file, std::string* error) {
  HMODULE module = LoadLibraryA(file.c_str());
  // The error text holds only the GetLastError number.
  if (module == nullptr && error != nullptr) *error = "LoadLibraryA error " + std::to_string(GetLastError());
  return reinterpret_cast<Library>(module);
}

void* LibrarySymbol(Library library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(Library library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

bool IsLibraryMapped(const std::string& file) {
  // Loaded modules are known by their file names.
  const size_t slash = file.find_last_of("\\/");
  // GetModuleHandleA finds a module already in this process without loading it or adding a
  // reference; null means no module of that file name is loaded.
  return GetModuleHandleA(file.substr(slash == std::string::npos ? 0 : slash + 1).c_str()) != nullptr;
}

// An HMODULE is the base address of the loaded image.
uint8_t* SimulatorLibraryBase(Library library) { return static_cast<uint8_t*>(library); }

// Checks region by region. Each region VirtualQuery reports from the current address on must be
// committed, carry one of the writable protections and not be a guard page, and the next check
// starts at that region's end. Size zero gives true.
bool IsReadWrite(const uint8_t* begin, size_t size) {
  const uint8_t* at = begin;
  const uint8_t* end = begin + size;
  while (at < end) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(at, &info, sizeof info) == 0 || info.State != MEM_COMMIT) return false;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if ((info.Protect & writable) == 0 || (info.Protect & PAGE_GUARD) != 0) return false;
    at = static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize;
  }
  return true;
}

std::string DescribeAddress(uintptr_t address) {
  MEMORY_BASIC_INFORMATION info{};
  // Distinguishes an address VirtualQuery can't answer for, free memory, and reserved or committed
  // memory together with the base of the allocation it belongs to.
  if (VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) == 0) return "not queryable";
  if (info.State == MEM_FREE) return "free";
  char text[64];
  std::snprintf(text, sizeof text, "%s, allocated at 0x%lx", info.State == MEM_RESERVE ? "reserved" : "committed",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(info.AllocationBase)));
  return text;
}

uint32_t CurrentThreadNumber() { return GetCurrentThreadId(); }

uint8_t* AllocateLowMemory(size_t size) {
  // Reserves and commits read-write pages in one step; null on failure.
  return static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

// Lists each value of the Settings key under HKEY_CURRENT_USER as "name = value": a four-byte
// REG_DWORD in decimal, a REG_SZ quoted, and any other type as "(type N)". Empty when the key
// can't be opened.
std::vector<std::string> ModuleSettings() {
  std::vector<std::string> settings;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tarvo\\pvex\\Settings", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return settings;
  }
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD nameSize = sizeof name;
    BYTE data[1024];
    // One byte less than the buffer is offered so that a terminator can always be stored after
    // REG_SZ data.
    DWORD dataSize = sizeof data - 1;
    DWORD type = 0;
    // Any result but success ends the listing: the usual no-more-items end, and also a name or
    // value too large for these buffers.
    if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    std::string value;
    if (type == REG_DWORD && dataSize == sizeof(DWORD)) {
      DWORD number = 0;
      std::memcpy(&number, data, sizeof number);
      value = std::to_string(number);
    } else if (type == REG_SZ) {
      // The stored string may lack a terminator, so one is written at the returned size.
      data[dataSize] = 0;
      value = "\"";
      value.append(reinterpret_cast<const char*>(data));
      value.append("\"");
    } else {
      value = "(type " + std::to_string(type) + ")";
    }
    settings.push_back(std::string(name) + " = " + value);
  }
  RegCloseKey(key);
  return settings;
}

void SetEnvironmentValue(const std::string& name, const std::string& value) {
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

bool ChangeFolder(const std::string& folder) { return SetCurrentDirectoryA(folder.c_str()) != 0; }

std::string CurrentFolder() {
  char buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  // When the buffer is too small, GetCurrentDirectoryA returns the size it needs rather than a
  // copied length; that case and failure both fall back to ".".
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string(".");
}

// A drive letter with a separator ("C:\x", "C:/x") or a leading separator (which includes
// "\\server\share") counts as absolute; "C:x" does not.
bool IsAbsolutePath(const std::string& path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string JoinPath(const std::string& folder, const std::string& file) {
  // Joins with a backslash unless the folder already ends in either separator: "a" and "b" give
  // "a\b", "a/" and "b" give "a/b".
  return folder.empty() || folder.back() == '\\' || folder.back() == '/' ? folder + file : folder + "\\" + file;
}

namespace {

std::string WindowText(HWND window) {
  char text[512];
  const int length = GetWindowTextA(window, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// The text of a window of another thread, without waiting long for that thread (the watcher
// must never hang on a main thread that is busy or waiting for the watcher).
std::string TextWithoutBlocking(HWND window) {
  char text[512] = {};
  DWORD_PTR length = 0;
  // SMTO_ABORTIFHUNG with 500 ms gives up on a hung or slow thread and returns empty text; the
  // copied length is capped to leave room for the terminator.
  if (SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 500,
                          &length) == 0) {
    return std::string();
  }
  return std::string(text, length < sizeof text ? length : sizeof text - 1);
}

// The Win32 class name, such as "#32770" for a standard dialog or "Static" and "Button" for
// controls; empty on failure.
std::string ClassOf(HWND window) {
  char name[256];
  const int length = GetClassNameA(window, name, sizeof name);
  return length > 0 ? std::string(name, static_cast<size_t>(length)) : std::string();
}

// One line breaks per box text (texts may hold line feeds).
std::string OneLine(std::string text) {
  // Each CR and each LF becomes one space, so "a\r\nb" gives "a  b".
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// A thread that looks for message boxes of this process every 50 ms, reports each once and
// answers it. A message box is a dialog whose controls are only static texts and buttons.
class WindowBoxObserver final : public BoxObserver {
 public:
  // The watcher thread starts in the constructor body, after every member is initialized, and runs
  // Watch until the destructor stops it.
  explicit WindowBoxObserver(Transcript& transcript) : transcript_(transcript) {
    thread_ = std::thread([this] { Watch(); });
  }

  // Watch sees the flag at its next turn, so destruction waits for up to one scan plus 50 ms.
  ~WindowBoxObserver() override {
    stop_ = true;
    thread_.join();
  }

  // The watcher thread does all the work, so polling has nothing to do.
  void Poll() override {}

  // Boxes found afterwards get the new answer; each box uses the value read when it was found.
  void SetAnswer(const std::string& answer) override {
    std::lock_guard<std::mutex> guard(mutex_);
    answer_ = answer;
  }

 private:
  // What CollectChild gathers from one dialog: its static texts joined by spaces, its button
  // control ids, and whether any child was of another class.
  struct BoxContents {
    std::string text;
    std::vector<int> buttons;
    bool onlyTextAndButtons = true;
  };

  // EnumChildWindows calls this for every descendant of the dialog, and returning TRUE keeps it
  // going. A child of any class besides Static and Button, such as an edit field, marks the dialog
  // as not a message box.
  static BOOL CALLBACK CollectChild(HWND child, LPARAM parameter) {
    BoxContents* contents = reinterpret_cast<BoxContents*>(parameter);
    const std::string name = ClassOf(child);
    if (name == "Static") {
      const std::string text = TextWithoutBlocking(child);
      if (!text.empty()) {
        if (!contents->text.empty()) contents->text += ' ';
        contents->text += OneLine(text);
      }
    } else if (name == "Button") {
      contents->buttons.push_back(GetDlgCtrlID(child));
    } else {
      contents->onlyTextAndButtons = false;
    }
    return TRUE;
  }

  // Forwards each top-level window to Visit of the observer passed as the parameter.
  static BOOL CALLBACK VisitWindow(HWND window, LPARAM parameter) {
    static_cast<WindowBoxObserver*>(reinterpret_cast<void*>(parameter))->Visit(window);
    return TRUE;
  }

  void Visit(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Only visible standard dialogs ("#32770") of this process are considered.
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || ClassOf(window) != "#32770") return;
    // A message box is never resizable; the module's configuration window is.
    if ((GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME) != 0) return;
    // Each dialog is examined once: it enters seen_ after its children are collected, whether or
    // not it turns out to be a box.
    if (seen_.count(window) != 0) return;
    BoxContents contents;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&contents));
    seen_.insert(window);  // a dialog that is no box now won't become one
    if (!contents.onlyTextAndButtons || contents.buttons.empty()) return;

    // The answer is copied under the lock so that SetAnswer can run on another thread meanwhile.
    std::string answer;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      answer = answer_;
    }
    struct Choice {
      const char* name;
      int id;
    };
    const Choice choices[] = {{"ok", IDOK}, {"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}};
    auto has = [&](int id) {
      for (int button : contents.buttons) {
        if (button == id) return true;
      }
      return false;
    };
    const Choice* chosen = nullptr;
    // The wanted answer is taken only when the box has that button.
    for (const Choice& choice : choices) {
      if (answer == choice.name && has(choice.id)) chosen = &choice;
    }
    // Without the wanted button: OK, else No, else Cancel, else Yes.
    for (int id : {IDOK, IDNO, IDCANCEL, IDYES}) {
      // For example, "yes" wanted on a box with only OK picks OK, and "cancel" on a Yes/No box
      // picks No. A box with none of these four buttons gets no answer and stays open.
      for (const Choice& choice : choices) {
        if (chosen == nullptr && choice.id == id && has(id)) chosen = &choice;
      }
    }
    // The caption comes from the dialog's own title text and the body from the collected static
    // texts.
    std::string line = "box: \"" + OneLine(TextWithoutBlocking(window)) + "\" \"" + contents.text + "\"";
    if (chosen != nullptr) {
      line += ", answered " + std::string(chosen->name);
      // Posting the same WM_COMMAND a button click sends, with BN_CLICKED and the button's handle,
      // closes the box without the watcher waiting on the box's thread.
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(chosen->id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(window, chosen->id)));
    }
    transcript_.Line(line);
  }

  void Watch() {
    while (!stop_) {
      // Passes this observer through the LPARAM so that the static callback can reach Visit.
      EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(static_cast<void*>(this)));
      Sleep(50);
    }
  }

  Transcript& transcript_;
  std::mutex mutex_;  // guards answer_
  std::string answer_ = "ok";
  std::set<HWND> seen_;  // dialogs looked at; watcher thread only
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Id of the timer that drives the tick function in RunLoop.
constexpr UINT_PTR kTickTimer = 1;
// Zero-based, so index 3 is the fourth menu, "&Options".
constexpr UINT kFourthMenu = 3;
constexpr const char* kWindowClass = "FS98MAIN";

struct MenuItem {
  const char* text;  // null: a separator
  UINT id;
};

struct Menu {
  const char* title;
  std::vector<MenuItem> items;
};

// Menus of the stand-in simulator; the module adds its entry to the fourth.
const std::vector<Menu>& Menus() {
  // Built once on the first call and kept for the rest of the program.
  static const std::vector<Menu> menus = {
      {"&Session", {{"&New session", 1001}, {"&Open session...", 1002}, {nullptr, 0}, {"E&xit", 1003}}},
      {"&World", {{"&Time and season...", 1101}, {"&Weather...", 1102}}},
      {"&Aircraft", {{"&Select aircraft...", 1201}, {"&Fuel and payload...", 1202}}},
      {"&Options", {{"&Settings...", 1301}, {"&Controls...", 1302}, {"S&ound...", 1303}}},
      {"&Views", {{"&Cockpit", 1401}, {"&Outside", 1402}}},
      {"&Help", {{"&Contents", 1501}, {"&About...", 1502}}},
  };
  return menus;
}

class Win32MainWindow final : public MainWindow {
 public:
  explicit Win32MainWindow(Transcript& transcript) : transcript_(transcript) {}

  // Destroying the window also destroys the menu bar attached to it; the class is unregistered
  // even when Create failed after registering it.
  ~Win32MainWindow() override {
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClassA(kWindowClass, GetModuleHandleA(nullptr));
  }

  bool Create() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    // Fails when the class is already registered, as it is while another Win32MainWindow exists.
    if (RegisterClassA(&windowClass) == 0) return false;

    menuBar_ = CreateMenu();
    for (const Menu& menu : Menus()) {
      HMENU popup = CreatePopupMenu();
      for (const MenuItem& item : menu.items) {
        if (item.text == nullptr) {
          AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        } else {
          AppendMenuA(popup, MF_STRING, item.id, item.text);
        }
      }
      AppendMenuA(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), menu.title);
    }
    // this goes in as the creation parameter, which WindowProcedure stores at WM_NCCREATE.
    window_ = CreateWindowExA(0, kWindowClass, "Stand-in simulator", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                              menuBar_, GetModuleHandleA(nullptr), this);
    if (window_ == nullptr) return false;
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    // With the shown menus the line reads: window: FS98MAIN created, 6 menus.
    transcript_.Line("window: " + std::string(kWindowClass) + " created, " +
                     std::to_string(GetMenuItemCount(menuBar_)) + " menus");
    return true;
  }

  // tick_ points at the caller's function only while this call runs. Every 10 ms the timer calls
  // it, and when it returns false the procedure posts a quit message, GetMessageA returns 0 and
  // the loop ends. A GetMessageA error (-1) also ends the loop.
  void RunLoop(const std::function<bool()>& tick) override {
    tick_ = &tick;
    SetTimer(window_, kTickTimer, 10, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    KillTimer(window_, kTickTimer);
    tick_ = nullptr;
  }

  void SendInitMenu() override {
    // Sends, synchronously, the message Windows sends before a menu opens, so any handler has
    // updated the menus by the time this returns.
    SendMessageA(window_, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(window_)), 0);
  }

  void SendInitMenuPopup(int index) override {
    HMENU popup = GetSubMenu(GetMenu(window_), index);
    // The low word of lParam is the menu's position; FALSE in the high word marks it as not the
    // window menu.
    SendMessageA(window_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, FALSE));
  }

  // Lists the bar's titles, then each item of the fourth menu, such as menu 4 item 0:
  // "&Settings..." id 1301, with grayed or checked appended from its state.
  void DescribeMenus() override {
    HMENU bar = GetMenu(window_);
    const int count = GetMenuItemCount(bar);
    std::string line = "menu bar:";
    for (int i = 0; i < count; ++i) line += " \"" + MenuText(bar, static_cast<UINT>(i)) + "\"";
    transcript_.Line(line);
    HMENU fourth = GetSubMenu(bar, kFourthMenu);
    const int items = fourth != nullptr ? GetMenuItemCount(fourth) : 0;
    for (int i = 0; i < items; ++i) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
      // TRUE selects the item by position.
      GetMenuItemInfoA(fourth, static_cast<UINT>(i), TRUE, &info);
      std::string item = "menu 4 item " + std::to_string(i) + ": ";
      if ((info.fType & MFT_SEPARATOR) != 0) {
        item += "separator";
      } else {
        item += '"';
        item += MenuText(fourth, static_cast<UINT>(i));
        item += "\" id " + std::to_string(info.wID);
        if ((info.fState & MFS_GRAYED) != 0) item += ", grayed";
        if ((info.fState & MFS_CHECKED) != 0) item += ", checked";
      }
      transcript_.Line(item);
    }
  }

  // Sending waits until the window procedure has handled the command, while posting only queues it
  // for a message loop to dispatch; a notification code of 0 marks a menu command.
  void Command(uint32_t id, bool send) override {
    if (send) {
      SendMessageA(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    } else {
      PostMessageA(window_, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
  }

  void DescribeWindows() override {
    // Writes one transcript line for each top-level window of this process, visible or hidden.
    EnumWindows(DescribeWindow, reinterpret_cast<LPARAM>(static_cast<void*>(this)));
  }

  // Captures the primary screen into a 24-bit uncompressed BMP file; false when the screen size,
  // the pixel copy or any write fails.
  bool Screenshot(const std::string& file) override {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory DC before GetDIBits reads it.
    SelectObject(memory, old);

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A positive height stores the rows bottom-up.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Each row is padded to a multiple of 4 bytes: a width of 1366 gives 4098 bytes, rounded up to
    // 4100.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
    const int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (lines != height) return false;

    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;  // "BM"
    // The pixels start right after the 14-byte file header and the 40-byte info header, at offset
    // 54.
    fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
    fileHeader.bfSize = fileHeader.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(&fileHeader, sizeof fileHeader, 1, out) == 1 &&
                         std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    // The file is closed whatever the writes did; a partly written file stays on disk when false
    // is returned.
    return std::fclose(out) == 0 && written;
  }

 private:
  static std::string MenuText(HMENU menu, UINT position) {
    char text[256];
    const int length = GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
  }

  // Callback for DescribeWindows; windows of other processes are skipped.
  static BOOL CALLBACK DescribeWindow(HWND window, LPARAM parameter) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
      Win32MainWindow* self = static_cast<Win32MainWindow*>(reinterpret_cast<void*>(parameter));
      self->transcript_.Line("window: class \"" + ClassOf(window) + "\" title \"" + OneLine(WindowText(window)) +
                             "\"" + (IsWindowVisible(window) ? ", visible" : ", hidden"));
    }
    return TRUE;
  }

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_NCCREATE find no stored object and go straight to
    // DefWindowProcA.
    if (message == WM_NCCREATE) {
      const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Win32MainWindow* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr) {
      switch (message) {
        case WM_TIMER:
          // A false tick ends the run: the timer stops, and the quit message ends RunLoop's loop.
          if (wParam == kTickTimer && self->tick_ != nullptr && !(*self->tick_)()) {
            KillTimer(window, kTickTimer);
            PostQuitMessage(0);
          }
          return 0;
        case WM_COMMAND:
          self->transcript_.Line("window: WM_COMMAND " + std::to_string(LOWORD(wParam)) +
                                 " reached the window procedure");
          return 0;
        case WM_CLOSE:
          return 0;  // the scenario decides when the simulator ends
        default:
          break;
      }
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  Transcript& transcript_;
  HWND window_ = nullptr;
  HMENU menuBar_ = nullptr;
  const std::function<bool()>* tick_ = nullptr;
};

}  // namespace

std::unique_ptr<BoxObserver> StartBoxObserver(Transcript& transcript) {
  return std::make_unique<WindowBoxObserver>(transcript);
}

// Null when registering the class or creating the window fails.
std::unique_ptr<MainWindow> MainWindow::Create(Transcript& transcript) {
  auto window = std::make_unique<Win32MainWindow>(transcript);
  if (!window->Create()) return nullptr;
  return window;
}

// The same 5 ms pacing as the POSIX version.
void RunLoopWithoutWindow(const std::function<bool()>& tick) {
  while (tick()) Sleep(5);
}

}  // namespace pvex::standins
