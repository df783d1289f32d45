// The platform header's min and max macros would hide the standard ones.
#define NOMINMAX
#include <windows.h>

#include <algorithm>

#include "devices/configuration_file.h"
#include "platform/clock.h"
#include "platform/system_error.h"

namespace pvex {
namespace {

// Codes that are not listed fall to kGeneric. Several codes share a cause: both disk-full codes
// give kDiskFull.
FileCause CauseOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return FileCause::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return FileCause::kBadPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return FileCause::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return FileCause::kAccessDenied;
    case ERROR_INVALID_HANDLE:
      return FileCause::kInvalidFile;
    case ERROR_CANNOT_MAKE:
      return FileCause::kDirectoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
      return FileCause::kBadSeek;
    case ERROR_CRC:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
      return FileCause::kHardIO;
    case ERROR_SHARING_VIOLATION:
      return FileCause::kSharingViolation;
    case ERROR_LOCK_VIOLATION:
      return FileCause::kLockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return FileCause::kDiskFull;
    case ERROR_HANDLE_EOF:
      return FileCause::kEndOfFile;
    default:
      return FileCause::kGeneric;
  }
}

// Always throws. The text is "<doing> failed: " followed by ErrorMessageText of the code, and the
// cause comes from CauseOf.
[[noreturn]] void ThrowFileError(const char* doing, DWORD error) {
  throw FileError(CauseOf(error), error, std::string(doing) + " failed: " + ErrorMessageText(error));
}

// A null info leaves the caller's null return as the only sign of the failure.
void SetError(FileErrorInfo* info, DWORD error) {
  if (info == nullptr) return;
  info->cause = CauseOf(error);
  info->systemCode = error;
}

// Keeps position and length itself instead of asking the system for them. It owns the handle and
// closes it on destruction, so copying is deleted to prevent a second close of the same handle.
class WinFile final : public ArchiveFile {
 public:
  WinFile(HANDLE handle, uint64_t length) : handle_(handle), length_(length) {}
  ~WinFile() override { CloseNow(); }
  WinFile(const WinFile&) = delete;
  WinFile& operator=(const WinFile&) = delete;

  size_t Read(void* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      // ReadFile takes a DWORD count, so a large request is split into parts of at most 2^30
      // bytes; a 3 GiB request is read as three 1 GiB parts.
      const DWORD part = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
      DWORD got = 0;
      if (!ReadFile(handle_, static_cast<char*>(data) + done, part, &got, nullptr)) {
        ThrowFileError("Reading the file", GetLastError());
      }
      // Zero bytes read means end of file. The loop stops and returns less than `size`, which is
      // how a caller sees a short file.
      if (got == 0) break;
      done += got;
    }
    position_ += done;
    return done;
  }

  void Write(const void* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      const DWORD part = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
      DWORD put = 0;
      if (!WriteFile(handle_, static_cast<const char*>(data) + done, part, &put, nullptr)) {
        ThrowFileError("Writing the file", GetLastError());
      }
      done += put;
    }
    position_ += done;
    // Length grows only when a write passes the old end. For example, with length 100, a seek to
    // 90 and a 20-byte write give position 110 and length 110.
    if (position_ > length_) length_ = position_;
  }

  uint64_t Position() const override { return position_; }
  uint64_t Length() const override { return length_; }

  void Seek(uint64_t position) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    // position_ changes only after the system accepts the move, so a failed seek leaves Position()
    // as it was.
    if (!SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN)) ThrowFileError("Seeking in the file", GetLastError());
    position_ = position;
  }

  HANDLE handle() const { return handle_; }
  // Closes the file; the error of the close, or 0.
  DWORD CloseNow() {
    DWORD error = 0;
    // The handle is marked invalid even when CloseHandle fails, so a second call does nothing and
    // the destructor never closes it twice.
    if (handle_ != INVALID_HANDLE_VALUE && !CloseHandle(handle_)) error = GetLastError();
    handle_ = INVALID_HANDLE_VALUE;
    return error;
  }

 private:
  HANDLE handle_;
  uint64_t length_;
  uint64_t position_ = 0;
};

// Replace attempts while another program holds the target or the new file open: the first and
// ten more, 100 ms apart, about a second in all.
constexpr int kReplaceAttempts = 11;
constexpr uint32_t kReplaceRetryMs = 100;

// Writes the new contents to a temporary file and moves it over the target on Commit. The
// destructor discards whatever was not committed.
class WinReplacement final : public ReplacementOn<WinFile> {
 public:
  WinReplacement(HANDLE handle, std::string temporary, std::string target)
      : ReplacementOn(handle, 0), temporary_(std::move(temporary)), target_(std::move(target)) {}
  ~WinReplacement() override { Discard(); }

  void Commit(Clock& clock) override {
    // A Commit after an earlier Commit or Discard finds the handle already closed.
    if (file_.handle() == INVALID_HANDLE_VALUE)
      throw FileError(FileCause::kGeneric, 0, "The new file was already closed.");
    DWORD error = 0;
    // The flush comes before the close so the data reaches the disk before the move. The flush
    // error wins; a close error is reported only when the flush succeeded.
    if (!FlushFileBuffers(file_.handle())) error = GetLastError();
    const DWORD closeError = file_.CloseNow();
    if (error == 0) error = closeError;
    if (error != 0) {
      // Not known to be whole on the disk: not worth keeping.
      Discard();
      ThrowFileError("Replacing the file", error);
    }
    error = MoveIntoPlace(clock);
    // From here the temporary file is either the target or kept for the user: never removed.
    const std::string temporary = std::move(temporary_);
    // A moved-from string has an unspecified value, so it is cleared explicitly; that leaves the
    // destructor's Discard no path to delete.
    temporary_.clear();
    // On a failed move the temporary file holds the whole new contents, and its path goes with the
    // error.
    if (error != 0) throw KeptReplacementError(CauseOf(error), error, temporary);
  }

  void Discard() override {
    file_.CloseNow();
    // Only a name that is still held is deleted, so a file that is in place or kept is never
    // removed, and Discard may run more than once.
    if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
    temporary_.clear();
  }

 private:
  // The error of the last attempt, or 0.
  DWORD MoveIntoPlace(Clock& clock) {
    for (int attempt = 1;; ++attempt) {
      if (MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
      }
      const DWORD error = GetLastError();
      // Only these two errors are retried; any other error returns at once, with no wait.
      const bool blocked = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
      if (!blocked || attempt == kReplaceAttempts) return error;
      clock.SleepMs(kReplaceRetryMs);
    }
  }

  std::string temporary_;  // empty once the file is in place, kept or removed
  std::string target_;
};

class WinFileSystem final : public ConfigurationFileSystem {
 public:
  // The length is read once, at open. If reading it fails, the handle is closed here because no
  // WinFile owns it yet.
  std::unique_ptr<ArchiveFile> OpenForReading(const std::string& path, FileErrorInfo* error) override {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      SetError(error, GetLastError());
      return nullptr;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size)) {
      SetError(error, GetLastError());
      CloseHandle(handle);
      return nullptr;
    }
    return std::make_unique<WinFile>(handle, static_cast<uint64_t>(size.QuadPart));
  }

  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, FileErrorInfo* error) override {
    // A folder or a read-only file is refused now, as opening it for writing would be, rather
    // than after the whole new file is written.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Failing to read the attributes is not an error, for example when the target does not exist
    // yet and is to be created.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
      SetError(error, ERROR_ACCESS_DENIED);
      return nullptr;
    }
    const std::string temporary = ReplacementPathFor(path);
    // Share mode 0 keeps other programs out of the temporary file while it is written.
    // CREATE_ALWAYS truncates one left from an earlier attempt.
    const HANDLE handle =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      SetError(error, GetLastError());
      return nullptr;
    }
    return std::make_unique<WinReplacement>(handle, temporary, path);
  }
};

}  // namespace

// One file system object per process, built on first use; the language makes that initialisation
// thread-safe.
ConfigurationFileSystem& PlatformConfigurationFileSystem() {
  static WinFileSystem files;
  return files;
}

}  // namespace pvex
