/*
 * Plays a parsed scenario against a loaded module and writes what happens to the transcript. Run
 * publishes the host through global pointers for the panel-table callbacks, stores starting texts
 * in low memory, opens the simulator libraries and an optional window, then hands Advance to a
 * message loop as its tick. Advance runs steps through RunStep until one asks to wait, resuming
 * that step on the next tick, and calls Observe between steps to log boxes, driver records and
 * watched memory. The module calls back into SendEvent and ReadVariable, which feed the aircraft
 * model. After the loop, Run places deinit and unload if the scenario did not, closes everything
 * and returns 0 only when no problem was reported.
 */
#include "standins/host/stand_in_host.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "simdata/simulator_host.h"
#include "standins/common/text_parse.h"

// Simulator memory is shared with the module's threads without any lock, as in the simulator
// itself; the host's own copies in and out of it are left out of the thread checker's view.
#if defined(__SANITIZE_THREAD__)
#define PVEX_UNSYNCHRONISED_MEMORY __attribute__((no_sanitize_thread, noinline))
#elif defined(__clang__) && defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PVEX_UNSYNCHRONISED_MEMORY __attribute__((no_sanitize("thread"), noinline))
#endif
#endif
#ifndef PVEX_UNSYNCHRONISED_MEMORY
#define PVEX_UNSYNCHRONISED_MEMORY
#endif

namespace pvex::standins {
namespace {

// Number of function slots handed to the module; all but the two served ones report themselves
// when called.
constexpr size_t kPanelTableSize = 48;
// 64 KiB split into 64-byte slots gives room for 1024 texts in all, each up to 63 bytes plus a
// terminating zero.
constexpr size_t kTextArenaSize = 64 * 1024;
constexpr size_t kTextSlot = 64;
// Variable ids that Run gives starting texts before any step.
constexpr uint32_t kVor1Identity = 47;
constexpr uint32_t kVor2Identity = 56;
constexpr uint32_t kAdfIdentity = 19;

// The simulator libraries, their image sizes as the stand-ins build them, and the range the
// module reaches in each (checked at load).
struct LibraryLayout {
  // Matched against the layout name when FindLibrary looks up a poke, peek or watch target.
  const char* name;
  // Zero turns off the base check in LoadSimulatorLibraries.
  uintptr_t usualBase;  // Windows only
  // Offsets from the library base; the range is checked only when checkedTo is above checkedFrom,
  // so PANELS is not checked.
  size_t checkedFrom;
  size_t checkedTo;
};
#ifdef _WIN32
// Elsewhere the base is 0, which skips the usual-base comparison.
constexpr uintptr_t kGlobalBase = kGlobalUsualBase;
#else
constexpr uintptr_t kGlobalBase = 0;
#endif
// Loaded in this order. For FLIGHT the checked range is 0x1A0B4 - 0x1A0AC = 8 bytes.
constexpr LibraryLayout kLibraries[] = {
    {"GLOBAL", kGlobalBase, 0x3000, 0x7000}, {"PANELS", 0, 0, 0}, {"FLIGHT", 0, 0x1A0AC, 0x1A0B4}};

// The panel-table functions are plain pointers with no context argument, so they find the host
// here; atomic because module threads may call them. Null makes late calls do nothing.
std::atomic<StandInHost*> currentHost{nullptr};

// Served slot: forwards to the host, or drops the event when no host is running.
void PVEX_STDCALL PanelSendEvent(uint32_t eventId, uint32_t parameter) {
  if (StandInHost* host = currentHost.load()) host->SendEvent(eventId, parameter);
}

void PVEX_STDCALL PanelReadVariable(VariableRecord* record) {
  if (StandInHost* host = currentHost.load()) host->ReadVariable(record);
}

// Set by Run and cleared only by the destructor, so unused-slot calls are still reported after Run
// has ended.
std::atomic<Transcript*> unusedSlotTranscript{nullptr};

// Every other slot of the table: a call reports which slot the module used. (Its arguments, if
// any, are unknown, so returning may leave a stdcall caller's stack off; the report says so.)
template <size_t Slot>
void UnusedSlot() {
  if (Transcript* transcript = unusedSlotTranscript.load()) {
    transcript->Problem("the module called panel table slot " + std::to_string(Slot) +
                                  ", which the host does not serve");
  }
}

// The pack expansion instantiates UnusedSlot once per index, giving every slot a distinct function
// that names its own number; the two served slots are then overwritten.
template <size_t... Slots>
std::array<void*, kPanelTableSize> MakePanelTable(std::index_sequence<Slots...>) {
  std::array<void*, kPanelTableSize> table = {reinterpret_cast<void*>(&UnusedSlot<Slots>)...};
  table[kSendEventSlot] = reinterpret_cast<void*>(&PanelSendEvent);
  table[kReadVariableSlot] = reinterpret_cast<void*>(&PanelReadVariable);
  return table;
}

// Built during static initialisation; its data pointer is what CheckExports stores in ImportTable
// entry 0.
std::array<void*, kPanelTableSize> panelTable = MakePanelTable(std::make_index_sequence<kPanelTableSize>());

// Copies byte by byte through a volatile pointer so each access happens as written; noinline keeps
// the sanitizer exemption on this function instead of losing it in the caller.
PVEX_UNSYNCHRONISED_MEMORY void CopyIn(uint8_t* to, const uint8_t* from, size_t size) {
  volatile uint8_t* target = to;
  for (size_t i = 0; i < size; ++i) target[i] = from[i];
}

PVEX_UNSYNCHRONISED_MEMORY void CopyOut(uint8_t* to, const uint8_t* from, size_t size) {
  const volatile uint8_t* source = from;
  for (size_t i = 0; i < size; ++i) to[i] = source[i];
}

// Lowercase hex without padding, e.g. 26 gives "0x1a"; 24 chars hold the longest 64-bit value.
std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%" PRIx64, value);
  return text;
}

// Two hex digits per byte separated by spaces, e.g. {0x01, 0xff} gives "01 ff"; an empty vector
// gives "".
std::string Bytes(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t byte : bytes) {
    char item[4];
    std::snprintf(item, sizeof item, "%02x", byte);
    if (!text.empty()) text += ' ';
    text += item;
  }
  return text;
}

// Ten significant digits with no trailing zeros, e.g. 120.0 gives "120" and 1.0/3 gives
// "0.3333333333".
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

StandInHost::StandInHost(Transcript& transcript, Scenario scenario, HostOptions options)
    : transcript_(transcript), scenario_(std::move(scenario)), options_(std::move(options)) {
  // Starts from the option; trace-reads steps change it later.
  traceReads_ = options_.traceReads;
}

StandInHost::~StandInHost() {
  // Stops module threads that outlive the host from reaching it through the panel table.
  currentHost = nullptr;
  unusedSlotTranscript = nullptr;
}

int StandInHost::Run() {
  // Kept so SendEvent can tell events on the main thread from those on others.
  mainThread_ = CurrentThreadNumber();
  currentHost = this;
  unusedSlotTranscript = &transcript_;
  transcript_.Line(std::string("host: start, ") + PlatformName() + ", folder " + CurrentFolder());
  boxes_ = StartBoxObserver(transcript_);

  // StoreText hands out addresses as 32-bit values, so the arena must lie below 4 GiB; without it
  // those texts get 0.
  textArena_ = AllocateLowMemory(kTextArenaSize);
  if (textArena_ == nullptr) transcript_.Problem("no memory below 4 GiB for text variables");
  model_.SetText(kVor1Identity, StoreText("VORA"));
  model_.SetText(kVor2Identity, StoreText("VORB"));
  model_.SetText(kAdfIdentity, StoreText("NDBA"));

  // The libraries are open before any step runs, so poke, peek and watch can find them.
  LoadSimulatorLibraries();
  if (options_.window) {
    window_ = MainWindow::Create(transcript_);
    // A missing window is a problem only on win32; elsewhere the host carries on without window or
    // ui steps.
    if (window_ == nullptr && std::string(PlatformName()) == "win32") {
      transcript_.Problem("the FS98MAIN window could not be created");
    }
    if (window_ != nullptr) ui_ = UiDriver::Create(transcript_);
  }

  // Load and init run before the message loop, as in the simulator's start.
  if (Advance()) {
    // Advance returns whether steps remain; when the first call already finishes them, no loop
    // runs.
    const auto tick = [this] { return Advance(); };
    if (window_ != nullptr) {
      window_->RunLoop(tick);
    } else {
      RunLoopWithoutWindow(tick);
    }
  }
  // Deinit and unload still run when the loop ended early, so the module is always stopped before
  // the host closes its libraries.
  if (!scenario_.placesDeinit) {
    transcript_.StepLine("step: deinit (after the scenario)");
    CallDeinit();
  }
  if (!scenario_.placesUnload) {
    transcript_.StepLine("step: unload (after the scenario)");
    UnloadModule();
  }
  // Catches driver records and memory changes produced by deinit and unload.
  Observe();
  CloseLibrary(driver_.library);
  // Clearing the control leaves Observe and RequireDriver with null procedure pointers after the
  // library is closed.
  driver_ = DriverControl{};
  ui_.reset();
  window_.reset();
  ReportLog();
  boxes_.reset();
  for (SimulatorLibrary& library : libraries_) CloseLibrary(library.library);
  libraries_.clear();
  // Module threads still running now find no host for events or reads.
  currentHost = nullptr;
  const int problems = transcript_.problems();
  transcript_.Line("host: end, " + std::to_string(problems) + (problems == 1 ? " problem" : " problems"));
  // Any problem count above zero gives exit code 1.
  return problems == 0 ? 0 : 1;
}

// A library that fails to open is reported and left out of libraries_, so later steps naming it
// report "not simulator memory".
void StandInHost::LoadSimulatorLibraries() {
  for (const LibraryLayout& layout : kLibraries) {
    SimulatorLibrary library;
    library.name = layout.name;
    const std::string file = SimulatorLibraryFileName(layout.name);
    std::string error;
    // Described before the load, so the message shows what occupied that address beforehand.
    const std::string usual = layout.usualBase != 0 ? DescribeAddress(layout.usualBase) : std::string();
    library.library = OpenLibrary(file, &error);
    if (library.library == nullptr) {
      transcript_.Problem("library " + file + " not loaded: " + error);
      continue;
    }
    library.base = SimulatorLibraryBase(library.library);
    std::string line = "library " + std::string(layout.name) + ".DLL: loaded at " +
                       Hex(reinterpret_cast<uintptr_t>(library.base));
    // Windows loads GLOBAL.DLL at its usual base, where the module reads one byte directly.
    if (layout.usualBase != 0 && reinterpret_cast<uintptr_t>(library.base) != layout.usualBase) {
      transcript_.Problem("library " + file + " is not at its usual base " + Hex(layout.usualBase) +
                          " (that address was " + usual + " before the load)");
    }
    // A library without a base stays in libraries_, but FindLibrary skips it.
    if (library.base == nullptr) {
      transcript_.Problem("library " + file + " has no base");
    } else if (layout.checkedTo > layout.checkedFrom) {
      // For FLIGHT this checks the 8 bytes from base + 0x1A0AC.
      const bool good = IsReadWrite(library.base + layout.checkedFrom, layout.checkedTo - layout.checkedFrom);
      line += ", +" + Hex(layout.checkedFrom) + "..+" + Hex(layout.checkedTo) +
              (good ? " readable and writable" : " NOT readable and writable");
      if (!good) transcript_.Problem("library " + file + " memory is not readable and writable");
    }
    transcript_.Line(line);
    libraries_.push_back(library);
  }
}

// Re-entry guard: if a step runs a nested message loop that ticks again, the inner call only
// observes, so steps never run inside one another.
bool StandInHost::Advance() {
  if (advancing_) {
    Observe();
    return true;
  }
  advancing_ = true;
  Observe();
  while (next_ < scenario_.steps.size()) {
    const Step& step = scenario_.steps[next_];
    // A step that returned false keeps stepStarted_ set, so on the next tick its header is not
    // repeated and its start time stays put.
    if (!stepStarted_) {
      stepStarted_ = true;
      uiPhase_ = 0;
      // wait-for looks at what happened since the last step that was not a wait.
      if (step.kind != StepKind::kWait && step.kind != StepKind::kWaitFor) waitCursor_ = transcript_.LineCount();
      stepStartMs_ = transcript_.ElapsedMs();
      transcript_.StepLine(step.line > 0 ? "step " + std::to_string(step.line) + ": " + step.source
                                         : "step: " + step.source + " (before the scenario)");
    }
    // False leaves next_ on this step to be resumed on the next tick.
    if (!RunStep(step)) break;
    Observe();
    stepStarted_ = false;
    ++next_;
  }
  advancing_ = false;
  return next_ < scenario_.steps.size();
}

// Runs after every step and on every re-entered tick. Watches compare with their last snapshot and
// then store the new bytes, so each change is logged once; a change that reverts between two
// observations goes unseen.
void StandInHost::Observe() {
  if (boxes_ != nullptr) boxes_->Poll();
  if (driver_.VirtualCard_NextRecord != nullptr) {
    char record[1024];
    while (driver_.VirtualCard_NextRecord(record, sizeof record) != 0) transcript_.Line(std::string("driver: ") + record);
  }
  for (Watch& watch : watches_) {
    std::vector<uint8_t> now(watch.last.size());
    CopyOut(now.data(), watch.address, now.size());
    if (now == watch.last) continue;
    transcript_.Line("memory " + watch.library + "+" + Hex(static_cast<uint64_t>(watch.distance)) + ": " +
                     Bytes(watch.last) + " -> " + Bytes(now));
    watch.last = now;
  }
}

// Exact, case-sensitive name match.
StandInHost::SimulatorLibrary* StandInHost::FindLibrary(const std::string& name) {
  for (SimulatorLibrary& library : libraries_) {
    if (library.name == name && library.base != nullptr) return &library;
  }
  return nullptr;
}

bool StandInHost::RequireDriver(const Step& step) {
  // LoadDriver installs the control only when every procedure is bound, so one non-null pointer
  // means all are present.
  if (driver_.VirtualCard_SetInput != nullptr) return true;
  transcript_.Problem("line " + std::to_string(step.line) + ": no virtual driver is loaded");
  return false;
}

// Copies at most 63 bytes into a zero-filled 64-byte slot, so the text stays terminated; returns 0
// when the arena is missing or full.
uint32_t StandInHost::StoreText(const std::string& text) {
  if (textArena_ == nullptr || textUsed_ + kTextSlot > kTextArenaSize) {
    transcript_.Problem("no room left for text variables");
    return 0;
  }
  // Each text keeps its own slot for good: the module may still read an older one.
  uint8_t slot[kTextSlot] = {};
  std::memcpy(slot, text.data(), text.size() < kTextSlot - 1 ? text.size() : kTextSlot - 1);
  uint8_t* at = textArena_ + textUsed_;
  CopyIn(at, slot, kTextSlot);
  textUsed_ += kTextSlot;
  // Fits in 32 bits only because the arena was allocated below 4 GiB.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at));
}

// True means the step is done; false means Advance calls it again on a later tick, with elapsed
// still counted from when the step first started.
bool StandInHost::RunStep(const Step& step) {
  const uint32_t elapsed = transcript_.ElapsedMs() - stepStartMs_;
  switch (step.kind) {
    case StepKind::kLoad:
      LoadModule();
      return true;
    case StepKind::kInit:
      CallInit();
      return true;
    case StepKind::kDeinit:
      CallDeinit();
      return true;
    case StepKind::kUnload:
      UnloadModule();
      return true;
    case StepKind::kWait:
      // E.g. "wait 250" ends on the first tick at least 250 ms after the step began.
      return elapsed >= step.a;
    case StepKind::kWaitFor: {
      // Searches only lines written since waitCursor_.
      if (transcript_.Find(step.text, waitCursor_) >= 0) return true;
      if (elapsed < step.a) return false;
      transcript_.Problem("line " + std::to_string(step.line) + ": no line with \"" + step.text + "\" within " +
                          std::to_string(step.a) + " ms");
      // A timeout is reported but the scenario carries on.
      return true;
    }
    case StepKind::kNote:
      transcript_.Line("note: " + step.text);
      return true;
    case StepKind::kVar:
      model_.SetValue(static_cast<uint32_t>(step.a), step.number);
      return true;
    case StepKind::kType:
      model_.SetType(static_cast<uint32_t>(step.a), static_cast<uint32_t>(step.b));
      return true;
    case StepKind::kText:
      model_.SetText(static_cast<uint32_t>(step.a), StoreText(step.text));
      return true;
    case StepKind::kTraceReads:
      traceReads_ = step.a != 0;
      return true;
    case StepKind::kInput:
      // RequireDriver short-circuits, so without a driver only its problem is reported; a 0 return
      // from the driver means no such card or line.
      if (RequireDriver(step) && driver_.VirtualCard_SetInput(static_cast<int>(step.a), static_cast<int>(step.b),
                                                              static_cast<int>(step.c)) == 0) {
        transcript_.Problem("line " + std::to_string(step.line) + ": the driver has no such card or line");
      }
      return true;
    case StepKind::kResult:
      if (RequireDriver(step) && driver_.VirtualCard_SetResult(step.text.c_str(), static_cast<int>(step.a),
                                                               static_cast<int>(step.b), static_cast<int>(step.c)) == 0) {
        transcript_.Problem("line " + std::to_string(step.line) + ": the driver has no such procedure or card");
      }
      return true;
    case StepKind::kReads:
      if (RequireDriver(step)) {
        transcript_.Line("driver: card " + std::to_string(step.a) + " had " +
                         std::to_string(driver_.VirtualCard_ReadCount(static_cast<int>(step.a))) +
                         " ReadInputData calls");
      }
      return true;
    case StepKind::kPoke:
    case StepKind::kPeek:
    case StepKind::kWatch: {
      // a is the distance from the library base and b the size; the whole range must be readable
      // and writable.
      SimulatorLibrary* library = FindLibrary(step.text);
      const size_t size = static_cast<size_t>(step.b);
      uint8_t* address = library != nullptr ? library->base + step.a : nullptr;
      if (address == nullptr || !IsReadWrite(address, size)) {
        transcript_.Problem("line " + std::to_string(step.line) + ": " + step.text + "+" +
                            Hex(static_cast<uint64_t>(step.a)) + " is not simulator memory");
        return true;
      }
      const std::string where = "memory " + step.text + "+" + Hex(static_cast<uint64_t>(step.a)) + ": ";
      if (step.kind == StepKind::kPoke) {
        uint8_t bytes[8];
        // Splits the value low byte first, e.g. 0x1234 with size 2 writes 34 12.
        for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(step.value >> (8 * i));
        CopyIn(address, bytes, size);
        return true;
      }
      std::vector<uint8_t> now(size);
      CopyOut(now.data(), address, size);
      if (step.kind == StepKind::kPeek) {
        transcript_.Line(where + Bytes(now));
      } else {
        transcript_.Line(where + Bytes(now) + " (watched)");
        // Observe reports later changes to this range against the snapshot just taken.
        watches_.push_back(Watch{step.text, address, step.a, now});
      }
      return true;
    }
    case StepKind::kMenu:
    case StepKind::kMenuPopup:
    case StepKind::kCommand:
    case StepKind::kSendCommand:
    case StepKind::kWindows:
    case StepKind::kScreenshot:
      // Window steps are skipped without counting a problem.
      if (window_ == nullptr) {
        transcript_.Line("window: none, step skipped");
        return true;
      }
      if (step.kind == StepKind::kMenu || step.kind == StepKind::kMenuPopup) {
        if (step.kind == StepKind::kMenu) {
          window_->SendInitMenu();
        } else {
          window_->SendInitMenuPopup(static_cast<int>(step.a));
        }
        window_->DescribeMenus();
      } else if (step.kind == StepKind::kWindows) {
        window_->DescribeWindows();
      } else if (step.kind == StepKind::kScreenshot) {
        if (window_->Screenshot(step.text)) {
          transcript_.Line("screenshot: " + step.text);
        } else {
          transcript_.Problem("line " + std::to_string(step.line) + ": no screenshot taken");
        }
      } else {
        // The second argument is true only for send-command.
        window_->Command(static_cast<uint32_t>(step.a), step.kind == StepKind::kSendCommand);
      }
      return true;
    case StepKind::kBoxes:
      // Without a box observer the answer is ignored.
      if (boxes_ != nullptr) boxes_->SetAnswer(step.text);
      return true;
    case StepKind::kFileHas: {
      // The searched text comes from the step as written after the first two words, keeping its
      // spacing; step.text is the file name.
      const std::string text = TextAfterWords(step.source, 2);
      std::ifstream file(step.text, std::ios::binary);
      if (!file) {
        transcript_.Line("file: " + step.text + " missing");
        return true;
      }
      const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      size_t times = 0;
      // Searching resumes one byte after each match, so overlaps count: "aa" is found twice in
      // "aaa". An empty text counts zero times and is reported as lacking.
      for (size_t at = content.find(text); !text.empty() && at != std::string::npos; at = content.find(text, at + 1)) {
        ++times;
      }
      transcript_.Line("file: " + step.text + (times > 0 ? " has \"" : " lacks \"") + text + "\"" +
                       (times > 0 ? " " + std::to_string(times) + (times == 1 ? " time" : " times") : ""));
      return true;
    }
    case StepKind::kUi:
      if (ui_ == nullptr) {
        transcript_.Line("window: none, step skipped");
        return true;
      }
      // uiPhase_ is reset to 0 when a ui step starts; Run's result decides whether the step is
      // retried.
      return ui_->Run(step.text, uiPhase_, elapsed);
    case StepKind::kSettings: {
      const std::vector<std::string> settings = ModuleSettings();
      if (settings.empty()) transcript_.Line("settings: none stored");
      for (const std::string& setting : settings) transcript_.Line("setting: " + setting);
      return true;
    }
  }
  return true;
}

// The driver is looked for even when the module failed to load.
void StandInHost::LoadModule() {
  std::string error;
  module_ = OpenLibrary(options_.moduleFile, &error);
  if (module_ == nullptr) {
    transcript_.Problem("module " + options_.moduleFile + " not loaded: " + error);
  } else {
    transcript_.Line("module " + options_.moduleFile + ": loaded");
    CheckExports();
  }
  LoadDriver();
}

// Reports each of the four exports, then checks Linkage words 1 and 2 against the export addresses
// and the import table's first two entries.
void StandInHost::CheckExports() {
  void* init = LibrarySymbol(module_, "module_init");
  void* deinit = LibrarySymbol(module_, "module_deinit");
  linkage_ = static_cast<ModuleLinkage*>(LibrarySymbol(module_, "Linkage"));
  importTable_ = static_cast<ModuleImportTable*>(LibrarySymbol(module_, "ImportTable"));
  const std::pair<const char*, const void*> exports[] = {
      {"module_init", init}, {"module_deinit", deinit}, {"Linkage", linkage_}, {"ImportTable", importTable_}};
  for (const auto& [name, address] : exports) {
    if (address != nullptr) {
      transcript_.Line("export " + std::string(name) + ": found");
    } else {
      transcript_.Problem("export " + std::string(name) + " missing");
    }
  }

  if (linkage_ != nullptr) {
    const LinkageWord words[8] = {linkage_->moduleId,         linkage_->moduleInit, linkage_->moduleDeinit,
                                  linkage_->reserved1,        linkage_->reserved2,  linkage_->simulatorVersion,
                                  linkage_->reserved3,        linkage_->reserved4};
    const LinkageWord expected[8] = {kModuleId, reinterpret_cast<LinkageWord>(init),
                                     reinterpret_cast<LinkageWord>(deinit), 0, 0, kSimulatorVersion, 0, 0};
    const char* meaning[8] = {"module id", "module_init", "module_deinit", "0", "0", "simulator version", "0", "0"};
    std::string line = "linkage:";
    bool good = true;
    // All eight words are printed before any mismatch is reported.
    for (int i = 0; i < 8; ++i) {
      line += ' ';
      line += Hex(words[i]);
    }
    transcript_.Line(line);
    for (int i = 0; i < 8; ++i) {
      if (words[i] == expected[i]) continue;
      good = false;
      transcript_.Problem("Linkage word " + std::to_string(i) + " is " + Hex(words[i]) + ", expected " +
                          Hex(expected[i]) + " (" + meaning[i] + ")");
    }
    if (good) transcript_.Line("linkage: ok");
  }

  if (importTable_ != nullptr) {
    const ImportEntry* entries = importTable_->entries;
    bool good = true;
    const uint32_t expectedIds[2] = {kPanelTableImportId, 0};
    for (int i = 0; i < 2; ++i) {
      if (entries[i].id != expectedIds[i] || entries[i].pointer != nullptr) {
        good = false;
        transcript_.Problem("ImportTable entry " + std::to_string(i) + " is {" + Hex(entries[i].id) + ", " +
                            Hex(reinterpret_cast<uintptr_t>(entries[i].pointer)) + "}, expected {" +
                            Hex(expectedIds[i]) + ", 0}");
      }
    }
    if (good) transcript_.Line("import table: ok");
    // Entry 0 gets the panel table even when the check above failed; it is the module's only way
    // to reach SendEvent and ReadVariable.
    importTable_->entries[0].pointer = panelTable.data();
    transcript_.Line("panel table: stored in ImportTable entry 0 (" + std::to_string(kPanelTableSize) +
                     " functions)");
  }
}

// A driver file that cannot be opened is only a line, not a problem; one that lacks any procedure
// is closed and driver_ stays empty.
void StandInHost::LoadDriver() {
  std::string error;
  const std::string file = DriverFileName();
  Library library = OpenLibrary(file, &error);
  if (library == nullptr) {
    transcript_.Line("driver " + file + ": not loaded (" + error + ")");
    return;
  }
  DriverControl control;
  control.library = library;
  bool complete = true;
// Binds each procedure by its own name and clears complete on the first missing one.
#define PVEX_BIND_CONTROL(name, type)                                  \
  control.name = reinterpret_cast<type>(LibrarySymbol(library, #name)); \
  complete = complete && control.name != nullptr;
  PVEX_VIRTUAL_CARD_PROCEDURES(PVEX_BIND_CONTROL)
#undef PVEX_BIND_CONTROL
  if (!complete) {
    transcript_.Line("driver " + file + ": loaded, not the virtual driver");
    CloseLibrary(library);
    return;
  }
  driver_ = control;
  transcript_.Line("driver " + file + ": loaded, " + std::to_string(driver_.VirtualCard_Count()) + " cards");
}

// Calls through the Linkage word rather than the export, so whatever the module placed there runs.
// A missing init entry is a problem, while a missing deinit entry in CallDeinit is only a line.
void StandInHost::CallInit() {
  if (linkage_ == nullptr || linkage_->moduleInit == 0) {
    transcript_.Problem("module_init not called: no start entry in Linkage");
    return;
  }
  transcript_.Line("init: calling module_init");
  reinterpret_cast<ModuleEntry>(linkage_->moduleInit)();
  transcript_.Line("init: module_init returned");
}

void StandInHost::CallDeinit() {
  if (module_ == nullptr || linkage_ == nullptr || linkage_->moduleDeinit == 0) {
    transcript_.Line("deinit: module_deinit not called (no stop entry)");
    return;
  }
  transcript_.Line("deinit: calling module_deinit");
  reinterpret_cast<ModuleEntry>(linkage_->moduleDeinit)();
  transcript_.Line("deinit: module_deinit returned");
}

// Does nothing when no module is loaded, so a second unload is harmless.
void StandInHost::UnloadModule() {
  if (module_ == nullptr) return;
  // Logs driver records and memory changes while the module is still mapped.
  Observe();
  CloseLibrary(module_);
  module_ = nullptr;
  // Cleared so later init or deinit steps find no entry instead of calling into the unloaded
  // image.
  linkage_ = nullptr;
  importTable_ = nullptr;
  transcript_.Line("module: unloaded");
}

// Copies the log file beside the module into the transcript line by line; a missing file is only a
// line.
void StandInHost::ReportLog() {
  const std::string file = LogFileNameBeside(options_.moduleFile);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    transcript_.Line("log: no " + file);
    return;
  }
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string& line : SplitLines(content)) transcript_.Line("log: " + line);
}

// May run on any module thread; the model is updated before the event is logged. The parameter is
// shown signed, e.g. 0xFFFFFFFF prints as -1.
void StandInHost::SendEvent(uint32_t eventId, uint32_t parameter) {
  const uint32_t thread = CurrentThreadNumber();
  const char* name = AircraftModel::EventName(eventId);
  model_.Apply(eventId, parameter);
  transcript_.Line("event: " + Hex(eventId) + " param " + std::to_string(static_cast<int32_t>(parameter)) + ", " +
                   (thread == mainThread_ ? "main" : "other") + " thread " + std::to_string(thread) +
                   (name != nullptr ? " (" + std::string(name) + ")" : ""));
}

// Reads of unknown ids are logged on the first read of each id, and on repeats only while tracing;
// the mutex guards unknownReads_ against concurrent callers. Known reads are logged only while
// tracing.
void StandInHost::ReadVariable(VariableRecord* record) {
  if (record == nullptr) {
    transcript_.Problem("ReadVariable called with a null record");
    return;
  }
  const bool known = model_.Read(record, transcript_.ElapsedMs());
  if (!known) {
    std::lock_guard<std::mutex> guard(readMutex_);
    if (!unknownReads_.insert(record->id).second && !traceReads_) return;
    transcript_.Line("read: variable " + std::to_string(record->id) + " is not a token variable");
    return;
  }
  if (!traceReads_) return;
  double value = 0;
  int32_t integer = 0;
  std::memcpy(&value, record->value, sizeof value);
  std::memcpy(&integer, record->value, sizeof integer);
  transcript_.Line("read: " + std::to_string(record->id) + " type " + std::to_string(record->type) + " value " +
                   (record->type == 0 ? Number(value) : std::to_string(integer)));
}

}  // namespace pvex::standins
