#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace pvex {

class ClassesRoot;
class MessageBoxes;
class Shell;
class StringResources;
class VersionSource;
class WaitCursor;
struct FixedFileVersion;

// What a version check reaches the platform through. Every reference outlives the check.
struct VersionCheckPorts {
  HttpClient& http;
  MessageBoxes& boxes;
  Shell& shell;
  VersionSource& versions;
  WaitCursor& cursor;
  ClassesRoot& classes;
  const StringResources& strings;
};

// The platform's ports and the module's string table.
VersionCheckPorts PlatformVersionCheckPorts();

// The silent check at start runs on a thread of its own, which keeps the module loaded while it
// waits: a server that does not answer should not keep it so for long. The check the user asked
// for may wait longer (under the wait cursor).
inline constexpr HttpLimits kSilentCheckLimits{/*connectMs=*/2000, /*replyMs=*/3000};
inline constexpr HttpLimits kReportingCheckLimits{/*connectMs=*/5000, /*replyMs=*/10000};

inline constexpr size_t kMaxUpdateTextBytes = 512;
inline constexpr char kUpdateSearchAgent[] = "Update search";
inline constexpr char kUpdateCheckCaption[] = "PVEX Update Check";
inline constexpr char kVersionCheckCaption[] = "PVEX Version Check";

// The update text: "major|minor|build|page address", plain 8-bit text of at most 512 bytes.
// Each field runs to the next "|" or to the end of the text (which ends at the bytes read or at
// a zero byte); a missing field is empty. The numbers are read like a 32-bit long (leading
// blanks, a sign, decimal digits up to the first other character; 0 without digits) and keep
// their low 16 bits. Example: "2|1|1|http://host/pvex.html\n" is 2.1.1 with the page
// "http://host/pvex.html\n" (the line break stays; OpenableUpdatePage drops it).
struct UpdateText {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
  std::string page;
};
UpdateText ParseUpdateText(std::string_view bytes);

// Whether the published version is newer than the own file version: major and minor against
// the own most significant word, then the build (high 16 bits) against the least significant
// word, both compared unsigned.
bool IsNewerVersion(const UpdateText& published, const FixedFileVersion& own);

// The update text comes over plain HTTP, so whoever answers the request chooses the page: only
// a web address is ever opened, never a program or a document. The page is accepted when it is
// "http://" or "https://" (any letter case) and a host, without blanks, quotes or control
// characters; a line end that closes the text is not part of it. Returns the address to open.
std::optional<std::string> OpenableUpdatePage(const std::string& page);

// What the network half of a check found.
enum class VersionCheckResult : uint8_t {
  kNoOwnVersion,  // the module's own file has no version: nothing was fetched
  kOpenFailed,    // the address could not be opened
  kReadFailed,    // the read call failed
  kEmptyReply,    // the reply had no bytes
  kNotNewer,      // the published version is not newer
  kNewer,         // a newer version is published (`update` holds it)
};
struct VersionCheckOutcome {
  VersionCheckResult result = VersionCheckResult::kNoOwnVersion;
  UpdateText update;
};

// The software version check. Create it on the stack, call Check, drop it. Check runs on the
// main thread and blocks it for at most the limits above; it keeps nothing between checks.
// The check also comes in its two halves, for a caller that fetches on a thread of its own:
// Fetch touches only the HTTP client, the version source and the strings (any thread), Report
// only the boxes and the shell (main thread).
class VersionCheck {
 public:
  explicit VersionCheck(const VersionCheckPorts& ports) : ports_(ports) {}

  // The whole check: fetch the update text from the address in string resource
  // addressResourceId (IDS_UPDATE_ADDRESS) and offer the release's page when it is newer.
  // report: false for the silent check (it speaks only about a newer version), true for the
  // check the user asked for (it also says when nothing is newer or the check failed).
  virtual void Check(uint32_t addressResourceId, bool report);
  virtual ~VersionCheck() = default;
  VersionCheck(const VersionCheck&) = delete;
  VersionCheck& operator=(const VersionCheck&) = delete;

  virtual void ReportNoUpdate();
  virtual void ReportFailure();

  // The network half: the own version, the update text fetched within `limits`, the two
  // compared. No box, no cursor; safe on any thread.
  [[nodiscard]] VersionCheckOutcome Fetch(uint32_t addressResourceId, const HttpLimits& limits);
  // The user's half: the boxes the outcome calls for (with `report` as in Check), and the page
  // opened when the user accepts a newer version. Main thread.
  void Report(const VersionCheckOutcome& outcome, bool report);

  // The fixed file version of the module's own file; false when it has no version resource or
  // no fixed part.
  [[nodiscard]] bool ReadOwnFileVersion(FixedFileVersion* version);

  // Opens a web address or document with the shell's "open"; when that fails, starts the
  // program that opens web pages (classes root ".htm", its "\shell\open\command") with the
  // target. Failures are not reported.
  void OpenPage(const std::string& target, int showMode);

 private:
  VersionCheckPorts ports_;
};

// The check the user asks for, from the configuration window's menu entry "&Software version
// check" and the "Updates" button: it reports every result. Main thread only. (The silent check
// at start runs on a thread of its own: module/silent_version_check.h.)
void RunOnDemandVersionCheck(const VersionCheckPorts& ports = PlatformVersionCheckPorts());

}  // namespace pvex
