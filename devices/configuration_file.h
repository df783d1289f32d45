#pragma once

// Opening configuration files: for reading, and for replacing a file safely. A replacement is
// written to a temporary file beside the target (same folder, name + ".tmp") and put in place of
// the target only when it is complete and on the disk, so a save that fails midway leaves the
// old file as it was. A complete new file that cannot take the target's place stays beside it,
// so the configuration it holds is not lost. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "devices/archive.h"

namespace pvex {

class Clock;

struct FileErrorInfo {
  FileCause cause = FileCause::kNone;
  uint32_t systemCode = 0;  // the platform's error code
};

class ReplacementFile : public ArchiveFile {
 public:
  // Puts the written bytes on the disk and the new file in place of the target. On Windows a
  // replace that another program blocks for a moment (a virus scanner, an indexer or a sync
  // client holding a file open: access denied or a sharing violation) is tried again every
  // 100 ms for about a second, waiting on `clock`. Throws FileError and leaves the target
  // alone: when only the replace failed, the complete temporary file is kept and the message
  // says where; when the bytes could not be put on the disk, it is removed.
  virtual void Commit(Clock& clock) = 0;
  // Removes the temporary file; the target stays as it was. Destruction without Commit does
  // the same.
  virtual void Discard() = 0;
};

// A replacement whose reads and writes go to the platform's open file `File`; the platform
// adds Commit and Discard.
template <class File>
class ReplacementOn : public ReplacementFile {
 public:
  template <class... Args>
  explicit ReplacementOn(Args&&... args) : file_(std::forward<Args>(args)...) {}
  size_t Read(void* data, size_t size) override { return file_.Read(data, size); }
  void Write(const void* data, size_t size) override { file_.Write(data, size); }
  uint64_t Position() const override { return file_.Position(); }
  uint64_t Length() const override { return file_.Length(); }
  void Seek(uint64_t position) override { file_.Seek(position); }

 protected:
  File file_;
};

class ConfigurationFileSystem {
 public:
  virtual ~ConfigurationFileSystem() = default;
  // Null with the error when the file cannot be opened (a folder counts as access denied).
  virtual std::unique_ptr<ArchiveFile> OpenForReading(const std::string& path, FileErrorInfo* error) = 0;
  // Null with the error when the temporary file cannot be created, or when the target exists
  // and may not be written (read-only), which is refused as the target itself would be.
  virtual std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, FileErrorInfo* error) = 0;
};

// The platform's files (POSIX: open/fsync/rename; Win32: CreateFileA/FlushFileBuffers/MoveFileExA).
ConfigurationFileSystem& PlatformConfigurationFileSystem();

// The temporary file a replacement of `path` is written to.
std::string ReplacementPathFor(const std::string& path);

// The error of a replace that failed with the platform's `systemCode` after the new file was
// complete; its message says that the new file was kept as `temporary`.
FileError KeptReplacementError(FileCause cause, uint32_t systemCode, const std::string& temporary);

}  // namespace pvex
