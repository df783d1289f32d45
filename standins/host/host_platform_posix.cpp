/*
 * Supplies the host's platform layer for POSIX systems: file names of the module, driver and
 * simulator libraries, dlopen-based loading, memory checks through /proc/self/maps, anonymous
 * memory mapping, settings from an INI-style file, and folder and path helpers. Message boxes are
 * seen only as lines the module writes to stderr. StartBoxObserver redirects stderr into a file,
 * and each Poll reads back what is new, so boxes are reported on polls and can't be answered.
 * There is no main window here, so MainWindow::Create returns null and RunLoopWithoutWindow drives
 * the tick function instead.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "standins/host/host_platform.h"
#include "standins/host/transcript.h"

namespace pvex::standins {

const char* PlatformName() { return "native"; }

std::string ModuleFileName() { return "Modules/pvex.so"; }

std::string DriverFileName() { return "qxmodules/qxusb.so"; }

std::string SimulatorLibraryFileName(const std::string& name) { return "./" + name + ".DLL.so"; }

// Keeps the folder part, slash included, and puts pvex.log in it: "Modules/pvex.so" gives
// "Modules/pvex.log", and a name without a slash gives "pvex.log".
std::string LogFileNameBeside(const std::string& moduleFile) {
  const size_t slash = moduleFile.find_last_of('/');
  return (slash == std::string::npos ? std::string() : moduleFile.substr(0, slash + 1)) + "pvex.log";
}

Library OpenLibrary(const std::string& file, std::string* error) {
  // A relative name with a folder is taken from the current folder, as on Windows.
  const std::string path = file.find('/') == std::string::npos ? "./" + file : file;
  // RTLD_NOW resolves every symbol at load, so a library with unresolved imports fails here rather
  // than at a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr && error != nullptr) {
    // The dlerror text is copied at once, since a later dl call replaces it.
    const char* message = dlerror();
    *error = message != nullptr ? message : "dlopen failed";
  }
  return library;
}

void* LibrarySymbol(Library library, const char* name) { return library != nullptr ? dlsym(library, name) : nullptr; }

void CloseLibrary(Library library) {
  if (library != nullptr) dlclose(library);
}

bool IsLibraryMapped(const std::string& file) {
  const std::string path = file.find('/') == std::string::npos ? "./" + file : file;
  // RTLD_NOLOAD only finds a library that is already loaded and never loads one; success still
  // adds a reference, which the dlclose below gives back.
  void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

// The image base is whatever address the library exports as module_image; null when the library is
// null or has no such symbol.
uint8_t* SimulatorLibraryBase(Library library) { return static_cast<uint8_t*>(LibrarySymbol(library, "module_image")); }

// Walks the ascending regions of /proc/self/maps, moving covered to the end of each readable and
// writable region that contains it; a gap or a region without rw stops the walk. For begin 0x1000
// and size 0x3000, with regions 0x1000-0x2000 rw and 0x2000-0x5000 rw, covered goes to 0x2000 then
// 0x5000, passing 0x4000, so the result is true. Size zero gives true once the file opens; an
// unopenable file gives false.
bool IsReadWrite(const uint8_t* begin, size_t size) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return false;
  uintptr_t covered = reinterpret_cast<uintptr_t>(begin);
  const uintptr_t end = covered + size;
  char line[512];
  while (covered < end && std::fgets(line, sizeof line, maps) != nullptr) {
    uintptr_t low = 0;
    uintptr_t high = 0;
    char permissions[5] = {};
    if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &low, &high, permissions) != 3) continue;
    // Regions wholly below the still uncovered address are skipped.
    if (high <= covered) continue;
    if (low > covered || permissions[0] != 'r' || permissions[1] != 'w') break;
    covered = high;
  }
  std::fclose(maps);
  return covered >= end;
}

std::string DescribeAddress(uintptr_t address) {
  const uint8_t* at = reinterpret_cast<const uint8_t*>(address);
  return IsReadWrite(at, 1) ? "mapped" : "not mapped readable and writable";
}

uint32_t CurrentThreadNumber() { return static_cast<uint32_t>(gettid()); }

uint8_t* AllocateLowMemory(size_t size) {
  // MAP_32BIT asks Linux for a mapping in the lowest 2 GB of the address space; null when mmap
  // fails.
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<uint8_t*>(memory);
}

// Returns the key=value lines of the [Settings] section of the file named by PVEX_SETTINGS_FILE as
// "key = value", with digits-only values bare and all others quoted: "Port=3" gives "Port = 3",
// "Name=abc" gives "Name = "abc"". Empty when the variable is unset or the file can't be opened;
// keys and values keep their spaces.
std::vector<std::string> ModuleSettings() {
  std::vector<std::string> settings;
  const char* path = std::getenv("PVEX_SETTINGS_FILE");
  FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
  if (file == nullptr) return settings;
  char line[1024];
  bool inSettings = false;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty() && text.front() == '[') {
      // Each section header turns collecting on or off, and only an exact "[Settings]" header
      // turns it on.
      inSettings = text == "[Settings]";
      continue;
    }
    const size_t equals = text.find('=');
    if (!inSettings || equals == std::string::npos) continue;
    const std::string value = text.substr(equals + 1);
    const bool number = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
    settings.push_back(text.substr(0, equals) + " = " + (number ? value : "\"" + value + "\""));
  }
  std::fclose(file);
  return settings;
}

void SetEnvironmentValue(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

bool ChangeFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

std::string CurrentFolder() {
  char buffer[4096];
  // Falls back to "." when getcwd fails, as it does for a path longer than the buffer.
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : std::string(".");
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string JoinPath(const std::string& folder, const std::string& file) {
  // "a" and "b" give "a/b", "a/" and "b" give "a/b", and an empty folder gives the file unchanged.
  return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

namespace {

// stderr goes to a file in the current folder; every poll forwards what is new to the original
// stderr and reports the lines that the module's message boxes write ("[caption] text").
class StderrBoxObserver final : public BoxObserver {
 public:
  // Opens the file twice: the write end becomes stderr, and the separate read descriptor follows
  // it from offset zero. When either open fails, both are closed, reader_ stays -1, stderr isn't
  // redirected and Poll does nothing.
  explicit StderrBoxObserver(Transcript& transcript) : transcript_(transcript) {
    const int file = open("host-stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    reader_ = open("host-stderr.txt", O_RDONLY);
    if (file < 0 || reader_ < 0) {
      if (file >= 0) close(file);
      if (reader_ >= 0) close(reader_);
      reader_ = -1;
      return;
    }
    // Buffered stderr text is flushed before the switch so it reaches the original stderr and not
    // the file.
    std::fflush(stderr);
    original_ = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    close(file);
  }

  // Reads what is left, reports a last line that has no newline, then puts the original stderr
  // back.
  ~StderrBoxObserver() override {
    Poll();
    if (!pending_.empty()) Report(pending_);
    if (original_ >= 0) {
      std::fflush(stderr);
      dup2(original_, STDERR_FILENO);
      close(original_);
    }
    if (reader_ >= 0) close(reader_);
  }

  void Poll() override {
    if (reader_ < 0) return;
    // The flush makes stdio-buffered stderr text reach the file before it is read back.
    std::fflush(stderr);
    char buffer[4096];
    ssize_t got = 0;
    // Each chunk is also echoed to the original stderr; a failed echo ends this round, and bytes
    // not yet read stay in the file for the next poll.
    while ((got = read(reader_, buffer, sizeof buffer)) > 0) {
      if (original_ >= 0 && write(original_, buffer, static_cast<size_t>(got)) < 0) break;
      pending_.append(buffer, static_cast<size_t>(got));
    }
    size_t end = 0;
    // Only whole lines are reported; a partial line waits in pending_ for its newline.
    while ((end = pending_.find('\n')) != std::string::npos) {
      Report(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  // Boxes here exist only as text on stderr, so there is nothing to answer.
  void SetAnswer(const std::string& /*answer*/) override {}

 private:
  // Only lines of the form "[caption] text" count: "[Error] No card" becomes box: "Error" "No
  // card", and other lines are ignored.
  void Report(const std::string& line) {
    const size_t close = line.find("] ");
    if (line.empty() || line[0] != '[' || close == std::string::npos) return;
    transcript_.Line("box: \"" + line.substr(1, close - 1) + "\" \"" + line.substr(close + 2) + "\"");
  }

  Transcript& transcript_;
  // Descriptor of the stderr in place before redirection, or -1 when none was saved.
  int original_ = -1;
  int reader_ = -1;
  std::string pending_;
};

}  // namespace

std::unique_ptr<BoxObserver> StartBoxObserver(Transcript& transcript) {
  return std::make_unique<StderrBoxObserver>(transcript);
}

std::unique_ptr<MainWindow> MainWindow::Create(Transcript& /*transcript*/) { return nullptr; }

// Calls tick about every 5 ms until it returns false.
void RunLoopWithoutWindow(const std::function<bool()>& tick) {
  while (tick()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace pvex::standins
