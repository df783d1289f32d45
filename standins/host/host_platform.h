#pragma once

// What the stand-in host needs of the operating system, with one implementation for Windows
// (host_platform_win.cpp) and one for POSIX (host_platform_posix.cpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pvex::standins {

class Transcript;

// "win32" or "native", for the transcript.
const char* PlatformName();

// File names of the libraries the host loads, relative to the simulator folder.
std::string ModuleFileName();                                  // Modules\pvex.dll, Modules/pvex.so
std::string DriverFileName();                                  // qxmodules\qxusb, qxmodules/qxusb.so
std::string SimulatorLibraryFileName(const std::string& name);  // GLOBAL: GLOBAL.DLL, ./GLOBAL.DLL.so
// The module's log, next to the module file.
std::string LogFileNameBeside(const std::string& moduleFile);

using Library = void*;
// Loads a library as the simulator does (LoadLibraryA / dlopen); null with *error on failure.
Library OpenLibrary(const std::string& file, std::string* error);
void* LibrarySymbol(Library library, const char* name);
void CloseLibrary(Library library);
// Whether the library of that file is in the process's memory now (loaded by anyone).
bool IsLibraryMapped(const std::string& file);
// The base the module sees for a simulator library: its module handle on Windows, its exported
// module_image on POSIX.
uint8_t* SimulatorLibraryBase(Library library);
// Whether every byte of [begin, begin + size) is mapped readable and writable.
bool IsReadWrite(const uint8_t* begin, size_t size);

// What occupies an address: "free", "reserved" or "committed, allocated at 0x...".
std::string DescribeAddress(uintptr_t address);

uint32_t CurrentThreadNumber();

// Zeroed memory that never moves or goes away, at an address below 4 GiB (texts whose address
// the module reads from the low 32 bits of a value). Null when the platform can't give it.
uint8_t* AllocateLowMemory(size_t size);

// The module's stored settings, one "Name = value" per value (texts in quotes): on Windows the
// registry key HKEY_CURRENT_USER\Software\Tarvo\pvex\Settings, on POSIX the [Settings] section
// of the INI file $PVEX_SETTINGS_FILE.
std::vector<std::string> ModuleSettings();

void SetEnvironmentValue(const std::string& name, const std::string& value);
bool ChangeFolder(const std::string& folder);
std::string CurrentFolder();
bool IsAbsolutePath(const std::string& path);
// Folder and file joined with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& file);

// Watches for the module's message boxes and writes each to the transcript as
// box: "caption" "text". Windows: a thread that finds the boxes of this process and answers
// them. POSIX: the module's boxes are lines "[caption] text" on stderr; stderr goes to
// host-stderr.txt in the current folder, Poll reads it and copies it to the original stderr.
class BoxObserver {
 public:
  virtual ~BoxObserver() = default;
  // Main thread, every tick.
  virtual void Poll() = 0;
  // Which button answers the next boxes: "ok", "yes", "no" or "cancel" (Windows).
  virtual void SetAnswer(const std::string& answer) = 0;
};
std::unique_ptr<BoxObserver> StartBoxObserver(Transcript& transcript);

// The simulator's main window: class FS98MAIN with a menu bar of six menus. Only on Windows;
// Create returns null elsewhere. All calls on the main thread.
class MainWindow {
 public:
  static std::unique_ptr<MainWindow> Create(Transcript& transcript);
  virtual ~MainWindow() = default;
  // Runs the message loop (GetMessage / DispatchMessage), calling tick from a 10 ms timer,
  // until tick returns false.
  virtual void RunLoop(const std::function<bool()>& tick) = 0;
  // WM_INITMENU with the menu bar, or WM_INITMENUPOPUP with one of its menus, sent to the window.
  virtual void SendInitMenu() = 0;
  virtual void SendInitMenuPopup(int index) = 0;
  // Writes the top-level menus and the items of the fourth one.
  virtual void DescribeMenus() = 0;
  // WM_COMMAND posted to the window (through the message loop) or sent.
  virtual void Command(uint32_t id, bool send) = 0;
  // Writes the top-level windows of this process.
  virtual void DescribeWindows() = 0;
  // Saves the screen as a 24-bit BMP file.
  virtual bool Screenshot(const std::string& file) = 0;
};

// The loop without a window: calls tick every 5 ms until it returns false.
void RunLoopWithoutWindow(const std::function<bool()>& tick);

}  // namespace pvex::standins
