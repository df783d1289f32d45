/*
 * Implements configuration files on POSIX. PosixFile reads and writes a file descriptor and tracks
 * the position and length itself. PosixReplacement writes into a temporary file, and Commit syncs
 * it, closes it, renames it over the target and syncs the folder. Discard, which the destructor
 * also runs, closes the temporary file and removes it. A single static PosixFileSystem opens
 * regular files for reading and creates replacements; every failure becomes a FileCause.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "devices/configuration_file.h"
#include "platform/system_error.h"

namespace pvex {
namespace {

// Codes not listed here become kGeneric; for example, EDQUOT becomes kDiskFull.
FileCause CauseOf(int error) {
  switch (error) {
    case ENOENT:
      return FileCause::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileCause::kBadPath;
    case EMFILE:
    case ENFILE:
      return FileCause::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return FileCause::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return FileCause::kDiskFull;
    case EIO:
      return FileCause::kHardIO;
    default:
      return FileCause::kGeneric;
  }
}

// The message starts with the action, such as "Reading the file failed: ", followed by the
// system's text for the code.
[[noreturn]] void ThrowFileError(const char* doing, int error) {
  throw FileError(CauseOf(error), static_cast<uint32_t>(error),
                  std::string(doing) + " failed: " + ErrorMessageText(static_cast<uint32_t>(error)));
}

// With a null info the caller gets no details, and nothing is written.
void SetError(FileErrorInfo* info, int error) {
  if (info == nullptr) return;
  info->cause = CauseOf(error);
  info->systemCode = static_cast<uint32_t>(error);
}

class PosixFile final : public ArchiveFile {
 public:
  PosixFile(int fd, uint64_t length) : fd_(fd), length_(length) {}
  ~PosixFile() override { CloseNow(); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // Retries after EINTR and short reads. It returns fewer than size bytes only at end of file:
  // with 10 bytes left, a read of 16 returns 10 and the next one returns 0.
  size_t Read(void* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      const ssize_t got = ::read(fd_, static_cast<char*>(data) + done, size - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        ThrowFileError("Reading the file", errno);
      }
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    position_ += done;
    return done;
  }

  void Write(const void* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      const ssize_t put = ::write(fd_, static_cast<const char*>(data) + done, size - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        ThrowFileError("Writing the file", errno);
      }
      done += static_cast<size_t>(put);
    }
    position_ += done;
    // The length grows only when a write passes the end; a replacement starts at 0, and after 100
    // bytes its length is 100.
    if (position_ > length_) length_ = position_;
  }

  uint64_t Position() const override { return position_; }
  uint64_t Length() const override { return length_; }

  void Seek(uint64_t position) override {
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) ThrowFileError("Seeking in the file", errno);
    // Set only after lseek succeeds, so a failed seek keeps the old position.
    position_ = position;
  }

  int fd() const { return fd_; }
  // Closes the file; the error of the close, or 0.
  int CloseNow() {
    int error = 0;
    if (fd_ >= 0 && ::close(fd_) != 0) error = errno;
    // Reset even when close fails, so later calls, such as the destructor after Commit, do
    // nothing.
    fd_ = -1;
    return error;
  }

 private:
  int fd_;
  uint64_t length_;
  uint64_t position_ = 0;
};

class PosixReplacement final : public ReplacementOn<PosixFile> {
 public:
  // The temporary file is opened with O_TRUNC, so its length starts at 0.
  PosixReplacement(int fd, std::string temporary, std::string target)
      : ReplacementOn(fd, 0), temporary_(std::move(temporary)), target_(std::move(target)) {}
  // A replacement that was never committed has its temporary file removed; after Commit,
  // temporary_ is empty and only the close runs.
  ~PosixReplacement() override { Discard(); }

  // Not tried again: POSIX replaces a file that others hold open, so a failed rename stays failed.
  void Commit(Clock& /*clock*/) override {
    if (file_.fd() < 0) throw FileError(FileCause::kGeneric, 0, "The new file was already closed.");
    int error = 0;
    // The close runs even after a failed fsync; the fsync error comes first.
    if (::fsync(file_.fd()) != 0) error = errno;
    const int closeError = file_.CloseNow();
    if (error == 0) error = closeError;
    if (error != 0) {
      // Not known to be whole on the disk: not worth keeping.
      Discard();
      ThrowFileError("Replacing the file", error);
    }
    // From here the temporary file is either the target or kept for the user: never removed.
    const std::string temporary = std::move(temporary_);
    // A moved-from string's value is unspecified; emptying it keeps Discard from unlinking the
    // file.
    temporary_.clear();
    if (::rename(temporary.c_str(), target_.c_str()) != 0) {
      const int renameError = errno;
      // The error carries the temporary path, where the complete new file now is.
      throw KeptReplacementError(CauseOf(renameError), static_cast<uint32_t>(renameError), temporary);
    }
    SyncFolder();
  }

  void Discard() override {
    file_.CloseNow();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
  }

 private:
  // Puts the rename itself on the disk; a folder that cannot be opened is left to the system.
  void SyncFolder() {
    const size_t slash = target_.find_last_of('/');
    // For example, "a.fsc" gives ".", "/a.fsc" gives "/", and "/home/u/a.fsc" gives "/home/u".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0) return;
    (void)::fsync(dir);
    ::close(dir);
  }

  std::string temporary_;  // empty once the file is in place, kept or removed
  std::string target_;
};

class PosixFileSystem final : public ConfigurationFileSystem {
 public:
  std::unique_ptr<ArchiveFile> OpenForReading(const std::string& path, FileErrorInfo* error) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      SetError(error, errno);
      return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      // A directory reports EISDIR; otherwise it reports errno, or EINVAL when errno is 0.
      SetError(error, S_ISDIR(info.st_mode) ? EISDIR : errno != 0 ? errno : EINVAL);
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<PosixFile>(fd, static_cast<uint64_t>(info.st_size));
  }

  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, FileErrorInfo* error) override {
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    // An existing target must be writable and not a directory; a missing one is allowed.
    if (exists && (S_ISDIR(target.st_mode) || ::access(path.c_str(), W_OK) != 0)) {
      SetError(error, S_ISDIR(target.st_mode) ? EISDIR : errno);
      return nullptr;
    }
    const std::string temporary = ReplacementPathFor(path);
    // Keeps the existing permission bits, including 07000; a new file asks for 0666.
    const mode_t mode = exists ? (target.st_mode & 07777) : 0666;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
      SetError(error, errno);
      return nullptr;
    }
    // The new file keeps the old one's permissions (the creation above is filtered by umask).
    if (exists) (void)::fchmod(fd, mode);
    return std::make_unique<PosixReplacement>(fd, temporary, path);
  }
};

}  // namespace

ConfigurationFileSystem& PlatformConfigurationFileSystem() {
  // Built at the first call and shared by all callers.
  static PosixFileSystem files;
  return files;
}

}  // namespace pvex
