/*
 * Implements the version check. ParseUpdateText splits the fetched text, and IsNewerVersion
 * compares it with the module's fixed file version. Fetch does the network half and returns an
 * outcome; Report turns that outcome into boxes and, when the user answers Yes, hands the page to
 * OpenPage. Check runs Fetch and Report in that order on one thread, while the silent check calls
 * Fetch on its own thread and Report later on the main thread. OpenableUpdatePage filters the
 * published address before anything is opened.
 */
#include "module/version_check.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "module/resource_strings.h"
#include "platform/classes_root.h"
#include "platform/message_boxes.h"
#include "platform/module_file.h"
#include "platform/shell.h"
#include "platform/string_format.h"
#include "platform/version_resource.h"
#include "platform/wait_cursor.h"

namespace pvex {
namespace {

// A class name read into a 260-character buffer with its terminating zero.
constexpr size_t kMaxClassNameLength = 259;

// Reads a decimal number as a 32-bit long does: leading white space, a sign, digits; values
// beyond the range stay at its ends.
int32_t ReadLong(std::string_view field) {
  // Example: "  -12x" skips the blanks, takes the sign, reads 12 and stops at 'x', giving -12; a
  // field without digits gives 0.
  size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
    // Capping at INT32_MAX + 1 keeps the value within int64 and lets "-2147483648" land exactly on
    // INT32_MIN; longer negative inputs stay there too, and positive ones are cut to INT32_MAX
    // below.
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// A negative number wraps here: -1 becomes 0xFFFF, that is 65535.
uint32_t LowWord(int32_t value) { return static_cast<uint32_t>(value) & 0xFFFFu; }

// Everything up to and including the space covers blanks and control characters.
bool IsUnsafeInAddress(unsigned char c) { return c <= ' ' || c == 0x7F || c == '"' || c == '\''; }

}  // namespace

UpdateText ParseUpdateText(std::string_view bytes) {
  // Without a zero byte, find gives npos and the whole reply is the text.
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  std::string_view fields[4];
  size_t start = 0;
  for (std::string_view& field : fields) {
    // For "2|1" the second field ends at the text's end, start moves past it and the loop stops,
    // leaving build and page empty; a text ending in "|" still yields one more empty field.
    if (start > text.size()) break;
    const size_t end = std::min(text.find('|', start), text.size());
    field = text.substr(start, end - start);
    start = end + 1;
  }
  UpdateText update;
  update.major = LowWord(ReadLong(fields[0]));
  update.minor = LowWord(ReadLong(fields[1]));
  update.build = LowWord(ReadLong(fields[2]));
  update.page = std::string(fields[3]);
  return update;
}

bool IsNewerVersion(const UpdateText& published, const FixedFileVersion& own) {
  // Each part is at most 0xFFFF, so 2.1.1 packs into p = 0x00020001 and b = 0x00010000 without
  // overlap.
  const uint32_t p = (published.major << 16) | published.minor;
  const uint32_t b = published.build << 16;
  return p > own.mostSignificant || (p == own.mostSignificant && b > own.leastSignificant);
}

std::optional<std::string> OpenableUpdatePage(const std::string& page) {
  std::string address = page;
  while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
  if (!HasWebScheme(address)) return std::nullopt;
  const size_t host = address.find("//") + 2;
  if (host >= address.size() || address[host] == '/') return std::nullopt;
  for (const char c : address) {
    if (IsUnsafeInAddress(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return address;
}

void VersionCheck::Check(uint32_t addressResourceId, bool report) {
  // Without its own version the check does nothing, not even the wait cursor.
  FixedFileVersion own;
  if (!ReadOwnFileVersion(&own)) return;
  VersionCheckOutcome outcome;
  {
    // The cursor's scope ends before Report, so it is gone before any box appears.
    ScopedWaitCursor wait(ports_.cursor);
    outcome = Fetch(addressResourceId, report ? kReportingCheckLimits : kSilentCheckLimits);
  }
  Report(outcome, report);
}

VersionCheckOutcome VersionCheck::Fetch(uint32_t addressResourceId, const HttpLimits& limits) {
  VersionCheckOutcome outcome;
  FixedFileVersion own;
  // The outcome keeps its default result, kNoOwnVersion.
  if (!ReadOwnFileVersion(&own)) return outcome;

  HttpRequest request;
  request.address = ports_.strings.Load(addressResourceId);
  request.agent = kUpdateSearchAgent;
  request.maxBytes = kMaxUpdateTextBytes;
  request.limits = limits;
  std::string bytes;
  switch (ports_.http.Fetch(request, &bytes)) {
    case HttpFetchResult::kOpenFailed:
      outcome.result = VersionCheckResult::kOpenFailed;
      return outcome;
    case HttpFetchResult::kReadFailed:
      outcome.result = VersionCheckResult::kReadFailed;
      return outcome;
    case HttpFetchResult::kRead:
      break;
  }
  // A non-empty reply without digits parses as 0.0.0, which is never newer.
  if (bytes.empty()) {
    outcome.result = VersionCheckResult::kEmptyReply;
    return outcome;
  }
  outcome.update = ParseUpdateText(bytes);
  outcome.result = IsNewerVersion(outcome.update, own) ? VersionCheckResult::kNewer : VersionCheckResult::kNotNewer;
  return outcome;
}

void VersionCheck::Report(const VersionCheckOutcome& outcome, bool report) {
  switch (outcome.result) {
    // These two stay silent even for the check the user asked for; the open failure and the empty
    // reply speak only in reporting mode.
    case VersionCheckResult::kNoOwnVersion:
    case VersionCheckResult::kReadFailed:
      return;
    case VersionCheckResult::kOpenFailed:
    case VersionCheckResult::kEmptyReply:
      if (report) ReportFailure();
      return;
    case VersionCheckResult::kNotNewer:
      if (report) ReportNoUpdate();
      return;
    case VersionCheckResult::kNewer:
      break;
  }
  const UpdateText& update = outcome.update;
  // Major is printed in decimal, minor and build in hexadecimal, so 2.10.1 reads "2.a.1".
  const std::string message =
      StringPrintf(PVEX_TEXT_NEW_VERSION, static_cast<int>(update.major), update.minor, update.build);
  // Any answer other than Yes ends here; a page that OpenableUpdatePage refuses is dropped without
  // a word.
  if (ports_.boxes.Show(message, kUpdateCheckCaption, kBoxYesNo | kBoxIconInformation) != kBoxResultYes) return;
  if (const std::optional<std::string> page = OpenableUpdatePage(update.page)) OpenPage(*page, kShowNormal);
}

void VersionCheck::ReportNoUpdate() {
  ports_.boxes.Show(ports_.strings.Load(IDS_NO_UPDATE), kVersionCheckCaption, kBoxOk | kBoxIconInformation);
}

void VersionCheck::ReportFailure() {
  ports_.boxes.Show(ports_.strings.Load(IDS_CHECK_FAILED), kVersionCheckCaption, kBoxOk | kBoxIconInformation);
}

bool VersionCheck::ReadOwnFileVersion(FixedFileVersion* version) {
  return ports_.versions.ReadFixedVersion(OwnModulePath(), version) == VersionLookup::kFound;
}

void VersionCheck::OpenPage(const std::string& target, int showMode) {
  // A result above 32 counts as success; anything else falls back to the browser's own command
  // line.
  if (ports_.shell.Open(target, std::string(), showMode) > 32) return;

  std::string className;
  if (!ports_.classes.ReadDefaultValue(".htm", &className) || className.empty() ||
      className.size() > kMaxClassNameLength) {
    return;
  }
  std::string command;
  if (!ports_.classes.ReadDefaultValue(className + "\\shell\\open\\command", &command)) return;

  // The browser's command line names the page as "%1", mostly in quotation marks: the target
  // takes its place at the end of the line.
  size_t cut = command.find("\"%1\"");
  if (cut == std::string::npos) cut = command.find("%1");
  // The placeholder and everything after it are cut off. A command without "%1" is kept whole, and
  // the target is appended after a space. Example: "browser" "%1" becomes "browser" followed by
  // the target.
  if (cut != std::string::npos) command.resize(cut);
  ports_.shell.StartProgram(command + " " + target, showMode);
}

VersionCheckPorts PlatformVersionCheckPorts() {
  return VersionCheckPorts{PlatformHttpClient(),    PlatformMessageBoxes(), PlatformShell(),
                           PlatformVersionSource(), PlatformWaitCursor(),   PlatformClassesRoot(),
                           ModuleStringResources()};
}

void RunOnDemandVersionCheck(const VersionCheckPorts& ports) {
  // A fresh check each time, so nothing carries over from an earlier call.
  VersionCheck check(ports);
  check.Check(IDS_UPDATE_ADDRESS, /*report=*/true);
}

}  // namespace pvex
