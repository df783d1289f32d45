// The virtual card driver: the seven driver procedures over the cards of a card file, and the
// control procedures through which the stand-in host plays inputs, injects results and reads
// back what was written.
//
// Threads: the module calls ReadInputData from its input worker, the writes from its output
// worker and the rest from its main thread; the host calls the control procedures from its main
// thread. One lock guards all state.

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

#include "devices/device_records.h"
#include "platform/calling_convention.h"
#include "platform/module_file.h"
#include "standins/qxusb/card_file.h"
#include "standins/qxusb/virtual_card.h"

#ifdef _WIN32
#define PVEX_DRIVER_EXPORT
#else
// On non-Windows builds this attribute keeps each marked procedure among the shared library's
// exported symbols.
#define PVEX_DRIVER_EXPORT __attribute__((visibility("default")))
#endif

namespace pvex::standins {
namespace {

// driverHandle of card i; a value of its own so that a record not filled by DetectHID stands out.
constexpr uint32_t kHandleBase = 0x51000;
// Beyond this many unread records, further ones are counted, not kept.
constexpr size_t kMaxRecords = 20000;
// Quote reads at most this many bytes of a display text, so a longer text is cut there.
constexpr size_t kMaxDisplayText = 256;

// The order must match kProcedureNames and indexes the override arrays; kProcedureCount also
// serves as the "not found" value in SetResult.
enum Procedure : size_t {
  kDetectHID,
  kRetrieveStatus,
  kReadInputData,
  kWriteDirectOutput,
  kWriteMuxOutput,
  kWriteDisplayOutput,
  kCloseDevices,
  kProcedureCount
};
constexpr const char* kProcedureNames[kProcedureCount] = {"DetectHID",         "RetrieveStatus", "ReadInputData",
                                                          "WriteDirectOutput", "WriteMuxOutput", "WriteDisplayOutput",
                                                          "CloseDevices"};

// An injected result: for the next `calls` calls (-1: all), answer `result` instead.
struct Override {
  int result = 0;
  int calls = 0;

  // A zero count means nothing is injected. A positive count is spent one call at a time, and a
  // negative count is never decremented, so it answers for good. With calls 2, two calls are
  // answered, then the procedure works normally again.
  bool Take(int* answer) {
    if (calls == 0) return false;
    *answer = result;
    if (calls > 0) --calls;
    return true;
  }
};

// Runtime state kept beside a parsed description; a reload of the card file discards all of it.
struct Card {
  CardDescription description;
  bool open = false;  // between DetectHID and CloseDevices
  // Levels set by SetInput; every successful ReadInputData copies them out whole.
  uint8_t states[kMaxInputs] = {};
  // The levels last handed out, so ReadInputData records a line only when it changes.
  uint8_t delivered[kMaxInputs] = {};
  // Counts every call that reached an open card, including injected and null-buffer ones.
  int reads = 0;
  // SetResult fills only the slots of the per-card procedures; DetectHID and CloseDevices use
  // global_.
  Override overrides[kProcedureCount];
};

// Lists non-zero words as index:value, in decimal below 10 and hex from 10 up; {0, 7, 0, 0x20}
// gives "1:7 3:0x20", and all zeros give "none".
std::string FormatWords(const uint32_t* words, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (words[i] == 0) continue;
    char item[32];
    std::snprintf(item, sizeof item, words[i] < 10 ? "%s%zu:%u" : "%s%zu:0x%x", text.empty() ? "" : " ", i,
                  static_cast<unsigned>(words[i]));
    text += item;
  }
  return text.empty() ? "none" : text;
}

// Wraps the text in quotes and copies printable ASCII as is; quotes, backslashes, control bytes
// and high bytes become \xNN, so a"b becomes "a\x22b".
std::string Quote(const char* text) {
  std::string quoted = "\"";
  const size_t length = strnlen(text, kMaxDisplayText);
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      quoted += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      quoted += escaped;
    }
  }
  return quoted + "\"";
}

class VirtualDriver {
 public:
  // Built on first use, once per loaded library; the host and the module reach the same instance
  // because both load the same library.
  static VirtualDriver& Instance() {
    static VirtualDriver driver;
    return driver;
  }

  int DetectHID(int* count, DeviceIdentity* identities) {
    std::lock_guard<std::mutex> guard(mutex_);
    EnsureLoaded();
    int result = 1;
    // An injected result skips filling and opens no card, so per-card calls afterwards fail as not
    // open unless an earlier DetectHID opened them.
    if (global_[kDetectHID].Take(&result)) {
      if (result == 0 && count != nullptr) *count = 0;
      Record("DetectHID: result " + std::to_string(result) + " (injected)");
      return result;
    }
    if (count == nullptr || identities == nullptr) {
      Record("DetectHID: null argument, result 0");
      return 0;
    }
    // Card i gets handle kHandleBase + i, so card 2 gets 0x51002, which Find turns back into index
    // 2. The identities array needs one entry per card.
    for (size_t i = 0; i < cards_.size(); ++i) {
      FillIdentity(cards_[i].description, kHandleBase + static_cast<uint32_t>(i), &identities[i]);
      cards_[i].open = true;
    }
    *count = static_cast<int>(cards_.size());
    Record("DetectHID: " + std::to_string(cards_.size()) + " cards, result 1");
    return 1;
  }

  int RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status) {
    std::lock_guard<std::mutex> guard(mutex_);
    Card* card = Find(identity, kRetrieveStatus);
    if (card == nullptr) return 0;
    int result = 1;
    if (card->overrides[kRetrieveStatus].Take(&result)) {
      Record("RetrieveStatus: " + Name(identity) + ", result " + std::to_string(result) + " (injected)");
      return result;
    }
    if (status == nullptr) {
      Record("RetrieveStatus: " + Name(identity) + ", null status, result 0");
      return 0;
    }
    FillStatus(card->description, status);
    Record("RetrieveStatus: " + Name(identity) + ", result 1");
    return 1;
  }

  int ReadInputData(DeviceIdentity* identity, unsigned char* states) {
    std::lock_guard<std::mutex> guard(mutex_);
    Card* card = Find(identity, kReadInputData);
    if (card == nullptr) return 1;
    // The read is counted before the override, so injected reads still show in ReadCount; calls
    // that Find rejects are not counted.
    ++card->reads;
    int result = 2;
    if (card->overrides[kReadInputData].Take(&result)) {
      Record("ReadInputData: " + Name(identity) + ", result " + std::to_string(result) + " (injected)");
      return result;
    }
    if (states == nullptr) {
      Record("ReadInputData: " + Name(identity) + ", null states, result 1");
      return 1;
    }
    // All kMaxInputs bytes are copied whatever the card's input count, so states must hold that
    // many.
    std::memcpy(states, card->states, kMaxInputs);
    for (size_t line = 0; line < kMaxInputs; ++line) {
      if (card->delivered[line] == card->states[line]) continue;
      card->delivered[line] = card->states[line];
      Record("ReadInputData: " + Name(identity) + " line " + std::to_string(line) +
             (card->states[line] ? " on" : " off"));
    }
    return 2;
  }

  // words may be null; count is the word count for the procedure, passed in by the exported
  // wrappers from the per-port constants.
  int WriteOutput(Procedure procedure, DeviceIdentity* identity, int port, const uint32_t* words, size_t count) {
    std::lock_guard<std::mutex> guard(mutex_);
    Card* card = Find(identity, procedure);
    if (card == nullptr) return 1;
    const std::string call = std::string(kProcedureNames[procedure]) + ": " + Name(identity) + " port " +
                             std::to_string(port) + ", words " + (words != nullptr ? FormatWords(words, count) : "null");
    return FinishWrite(card, procedure, port, call, words != nullptr);
  }

  int WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text, unsigned char level) {
    std::lock_guard<std::mutex> guard(mutex_);
    Card* card = Find(identity, kWriteDisplayOutput);
    if (card == nullptr) return 1;
    const std::string call = "WriteDisplayOutput: " + Name(identity) + " port " + std::to_string(port) + ", text " +
                             (text != nullptr ? Quote(text) : "null") + ", level " + std::to_string(level);
    return FinishWrite(card, kWriteDisplayOutput, port, call, text != nullptr);
  }

  // count and identities are only recorded. Unless a result is injected, every card is closed
  // whatever was passed.
  int CloseDevices(int count, DeviceIdentity* identities) {
    std::lock_guard<std::mutex> guard(mutex_);
    int result = 1;
    const bool injected = global_[kCloseDevices].Take(&result);
    if (!injected) {
      for (Card& card : cards_) card.open = false;
    }
    Record("CloseDevices: count " + std::to_string(count) + (identities == nullptr ? ", null identities" : "") +
           ", result " + std::to_string(result) + (injected ? " (injected)" : ""));
    return result;
  }

  // A null path becomes the empty path, which can't be opened, so the driver is left with no cards
  // and -1 is returned.
  int Load(const char* path) {
    std::lock_guard<std::mutex> guard(mutex_);
    return LoadLocked(path != nullptr ? path : "");
  }

  int Count() {
    std::lock_guard<std::mutex> guard(mutex_);
    EnsureLoaded();
    return static_cast<int>(cards_.size());
  }

  // Lines up to kMaxInputs are accepted even when they are above the card's input count; any
  // non-zero state is stored as 1.
  int SetInput(int card, int line, int state) {
    std::lock_guard<std::mutex> guard(mutex_);
    EnsureLoaded();
    if (card < 0 || static_cast<size_t>(card) >= cards_.size() || line < 0 ||
        static_cast<size_t>(line) >= kMaxInputs) {
      return 0;
    }
    cards_[card].states[line] = state != 0 ? 1 : 0;
    return 1;
  }

  // card is ignored for DetectHID and CloseDevices. A negative card sets every card loaded now,
  // and a reload drops these per-card settings.
  int SetResult(const char* procedure, int card, int result, int calls) {
    std::lock_guard<std::mutex> guard(mutex_);
    EnsureLoaded();
    size_t which = kProcedureCount;
    for (size_t i = 0; i < kProcedureCount; ++i) {
      if (procedure != nullptr && std::strcmp(procedure, kProcedureNames[i]) == 0) which = i;
    }
    if (which == kProcedureCount) return 0;
    const Override override{result, calls};
    if (which == kDetectHID || which == kCloseDevices) {
      global_[which] = override;
    } else if (card < 0) {
      for (Card& each : cards_) each.overrides[which] = override;
    } else if (static_cast<size_t>(card) < cards_.size()) {
      cards_[card].overrides[which] = override;
    } else {
      return 0;
    }
    return 1;
  }

  // This does not load the card file, so it returns 0 before any load has happened.
  int ReadCount(int card) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (card < 0 || static_cast<size_t>(card) >= cards_.size()) return 0;
    return cards_[card].reads;
  }

  int NextRecord(char* buffer, int size) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The drop summary is queued only once every kept record has been read, so it comes after
    // them.
    if (records_.empty() && dropped_ > 0) {
      records_.push_back(std::to_string(dropped_) + " further records dropped");
      dropped_ = 0;
    }
    if (records_.empty() || buffer == nullptr || size <= 0) return 0;
    const std::string& record = records_.front();
    // Longer records are cut to size - 1 bytes, so size 5 and "abcdefg" give "abcd". The record is
    // removed even when it is cut.
    const size_t length = record.size() < static_cast<size_t>(size - 1) ? record.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, record.data(), length);
    buffer[length] = '\0';
    records_.pop_front();
    return 1;
  }

 private:
  VirtualDriver() = default;

  // On Windows a return of 0, or of at least the buffer size (the API then reports the size it
  // needs), yields empty, so a 1024-character path counts as unset.
  static std::string CardFileFromEnvironment() {
#ifdef _WIN32
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(kCardFileVariable, value, sizeof value);
    if (length > 0 && length < sizeof value) return std::string(value, length);
    return std::string();
#else
    const char* value = std::getenv(kCardFileVariable);
    return value != nullptr ? value : std::string();
#endif
  }

  // LoadLocked marks the driver loaded even when the load fails, so a missing file is tried once
  // and not on every call; only Load reads the file again.
  void EnsureLoaded() {
    if (loaded_) return;
    std::string path = CardFileFromEnvironment();
    if (path.empty()) path = FolderOfPath(OwnModulePath()) + "cards.txt";
    LoadLocked(path);
  }

  // Clearing cards_ drops open flags, input states, read counts and per-card overrides; global_
  // overrides and the records survive.
  int LoadLocked(const std::string& path) {
    loaded_ = true;
    cards_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Record("cards: no card file at " + path + ", no cards");
      return -1;
    }
    std::stringstream content;
    content << in.rdbuf();
    // Parse errors are recorded but do not stop loading; every card the parser accepted is kept.
    CardFile file = ParseCardFile(content.str());
    for (const std::string& error : file.errors) Record("cards: " + path + " " + error);
    for (CardDescription& description : file.cards) {
      cards_.emplace_back();
      cards_.back().description = std::move(description);
    }
    Record("cards: " + std::to_string(cards_.size()) + " cards from " + path);
    return static_cast<int>(cards_.size());
  }

  // The card the identity names, or null after recording why the call fails.
  Card* Find(const DeviceIdentity* identity, Procedure procedure) {
    EnsureLoaded();
    const std::string call = kProcedureNames[procedure];
    if (identity == nullptr) {
      Record(call + ": null identity, failed");
      return nullptr;
    }
    // A handle below kHandleBase would wrap to a huge unsigned index, so both tests reject it.
    const uint32_t index = identity->driverHandle - kHandleBase;
    if (identity->driverHandle < kHandleBase || index >= cards_.size()) {
      char text[96];
      std::snprintf(text, sizeof text, ": unknown card handle 0x%x, failed", static_cast<unsigned>(identity->driverHandle));
      Record(call + text);
      return nullptr;
    }
    if (!cards_[index].open) {
      Record(call + ": card " + std::to_string(index) + " is not open, failed");
      return nullptr;
    }
    return &cards_[index];
  }

  // Called only after Find has succeeded, so identity is non-null and the index is valid.
  static std::string Name(const DeviceIdentity* identity) {
    return "card " + std::to_string(identity->driverHandle - kHandleBase);
  }

  // An injected result comes first; otherwise a null argument gives 1 and anything else gives 0.
  // An out-of-range port only adds a note to the record.
  int FinishWrite(Card* card, Procedure procedure, int port, const std::string& call, bool argumentsGood) {
    int result = 0;
    std::string note;
    if (card->overrides[procedure].Take(&result)) {
      note = " (injected)";
    } else if (!argumentsGood) {
      result = 1;
    } else if (port < 0 || port >= card->description.portCount) {
      note = " (no such port)";  // still written: a card ignores what it has no port for
    }
    Record(call + ", result " + std::to_string(result) + note);
    return result;
  }

  // Once kMaxRecords records are unread, new ones are only counted in dropped_, and NextRecord
  // later reports them as one summary.
  void Record(std::string record) {
    if (records_.size() >= kMaxRecords) {
      ++dropped_;
      return;
    }
    records_.push_back(std::move(record));
  }

  std::mutex mutex_;  // guards everything below
  bool loaded_ = false;
  std::vector<Card> cards_;
  // Kept outside Card so these overrides apply before any card is loaded and survive a reload.
  Override global_[kProcedureCount];  // DetectHID and CloseDevices
  std::deque<std::string> records_;
  size_t dropped_ = 0;
};

}  // namespace
}  // namespace pvex::standins

using pvex::DeviceIdentity;
using pvex::DeviceStatus;
using pvex::standins::VirtualDriver;

extern "C" {

// The reserved argument is ignored.
PVEX_DRIVER_EXPORT int PVEX_STDCALL DetectHID(int* count, DeviceIdentity* identities, int /*reserved*/) {
  return VirtualDriver::Instance().DetectHID(count, identities);
}

PVEX_DRIVER_EXPORT int PVEX_STDCALL RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status) {
  return VirtualDriver::Instance().RetrieveStatus(identity, status);
}

PVEX_DRIVER_EXPORT int PVEX_STDCALL ReadInputData(DeviceIdentity* identity, unsigned char* states,
                                                  int /*reserved*/) {
  return VirtualDriver::Instance().ReadInputData(identity, states);
}

PVEX_DRIVER_EXPORT int PVEX_STDCALL WriteDirectOutput(DeviceIdentity* identity, int port, const uint32_t* words) {
  // The word count comes from the per-port constant for direct outputs, or for mux outputs in the
  // next wrapper.
  return VirtualDriver::Instance().WriteOutput(pvex::standins::kWriteDirectOutput, identity, port, words,
                                               pvex::kDirectOutputsPerPort);
}

PVEX_DRIVER_EXPORT int PVEX_STDCALL WriteMuxOutput(DeviceIdentity* identity, int port, const uint32_t* words) {
  return VirtualDriver::Instance().WriteOutput(pvex::standins::kWriteMuxOutput, identity, port, words,
                                               pvex::kMuxOutputsPerPort);
}

PVEX_DRIVER_EXPORT int PVEX_STDCALL WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text,
                                                       unsigned char level) {
  return VirtualDriver::Instance().WriteDisplayOutput(identity, port, text, level);
}

PVEX_DRIVER_EXPORT int PVEX_STDCALL CloseDevices(int count, DeviceIdentity* identities) {
  return VirtualDriver::Instance().CloseDevices(count, identities);
}

// Unlike the driver procedures, the control procedures use the default calling convention rather
// than PVEX_STDCALL.
PVEX_DRIVER_EXPORT int VirtualCard_Load(const char* path) { return VirtualDriver::Instance().Load(path); }

PVEX_DRIVER_EXPORT int VirtualCard_Count() { return VirtualDriver::Instance().Count(); }

PVEX_DRIVER_EXPORT int VirtualCard_SetInput(int card, int line, int state) {
  return VirtualDriver::Instance().SetInput(card, line, state);
}

PVEX_DRIVER_EXPORT int VirtualCard_SetResult(const char* procedure, int card, int result, int calls) {
  return VirtualDriver::Instance().SetResult(procedure, card, result, calls);
}

PVEX_DRIVER_EXPORT int VirtualCard_ReadCount(int card) { return VirtualDriver::Instance().ReadCount(card); }

PVEX_DRIVER_EXPORT int VirtualCard_NextRecord(char* buffer, int size) {
  return VirtualDriver::Instance().NextRecord(buffer, size);
}

}  // extern "C"
