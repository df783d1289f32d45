#pragma once

// The archive of the configuration files: a buffered reader or writer of the class library's
// binary encoding on an open file. Each device record is read or written through an archive
// object of its own on the same file; closing a loading archive gives its read-ahead back to
// the file, so the next record starts exactly where this one ended.
//
// Encoding (the record layouts on top of it are in device_serialize_fields.h):
//   u8, u16, u32   unsigned, little-endian
//   f64            IEEE 754 double, little-endian
//   text           a length prefix, then that many 8-bit characters, no terminating zero:
//                    n < 255            u8 n
//                    255 <= n < 65534   u8 0xFF, u16 n
//                    n >= 65534         u8 0xFF, u16 0xFFFF, u32 n
//                  e.g. ""  -> 00;  "ab" -> 02 61 62;  300 characters -> FF 2C 01 then the 300.
// The reader also takes the longer prefixes for short texts. It refuses u16 0xFFFE (the class
// library's marker of a wide-character text, which this system never writes) and any length
// larger than what is left of the file (or than a string can hold), before allocating anything
// for it.
//
// Failures are exceptions: ArchiveError for the content, FileError for the file underneath.
// Main thread only; an archive and its file are used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pvex {

// Kinds of archive failure, with the class library's numbers.
enum class ArchiveCause : int {
  kNone = 0,
  kGeneric = 1,
  kReadOnly = 2,
  kEndOfFile = 3,
  kWriteOnly = 4,
  kBadIndex = 5,
  kBadClass = 6,
  kBadSchema = 7,
};

// Causes of file failures, with the class library's numbers; the log shows them as "%d".
enum class FileCause : int {
  kNone = 0,
  kGeneric = 1,
  kFileNotFound = 2,
  kBadPath = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidFile = 6,
  kRemoveCurrentDir = 7,
  kDirectoryFull = 8,
  kBadSeek = 9,
  kHardIO = 10,
  kSharingViolation = 11,
  kLockViolation = 12,
  kDiskFull = 13,
  kEndOfFile = 14,
};

// A failure of the content: a record that cannot be read or written.
class ArchiveError : public std::exception {
 public:
  ArchiveError(ArchiveCause cause, std::string message) : cause_(cause), message_(std::move(message)) {}
  ArchiveCause cause() const { return cause_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  ArchiveCause cause_;
  std::string message_;
};

// A failure of the file itself: opening, reading, writing, replacing.
class FileError : public std::exception {
 public:
  FileError(FileCause cause, uint32_t systemCode, std::string message)
      : cause_(cause), systemCode_(systemCode), message_(std::move(message)) {}
  FileCause cause() const { return cause_; }
  uint32_t systemCode() const { return systemCode_; }
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FileCause cause_;
  uint32_t systemCode_;
  std::string message_;
};

// An open file under an archive. Read returns fewer bytes than asked only at the end of the
// file; every failure throws FileError.
class ArchiveFile {
 public:
  virtual ~ArchiveFile() = default;
  virtual size_t Read(void* data, size_t size) = 0;
  virtual void Write(const void* data, size_t size) = 0;
  virtual uint64_t Position() const = 0;
  virtual uint64_t Length() const = 0;
  virtual void Seek(uint64_t position) = 0;
};

// A file in memory: for tests, the fuzz target and the tools.
class MemoryFile final : public ArchiveFile {
 public:
  MemoryFile() = default;
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  MemoryFile(const void* data, size_t size)
      : bytes_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

  size_t Read(void* data, size_t size) override;
  void Write(const void* data, size_t size) override;
  uint64_t Position() const override { return position_; }
  uint64_t Length() const override { return bytes_.size(); }
  void Seek(uint64_t position) override;

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

class CArchive {
 public:
  enum Mode { kLoad, kStore };
  static constexpr size_t kDefaultBufferSize = 4096;

  CArchive(ArchiveFile& file, Mode mode, size_t bufferSize = kDefaultBufferSize);
  // Without Close the archive is abandoned: a storing archive drops what it still buffers.
  ~CArchive() = default;
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return mode_ == kLoad; }
  bool IsStoring() const { return mode_ == kStore; }

  // Storing: writes out the buffer. Loading: gives the unread read-ahead back to the file.
  void Close();

  uint8_t ReadU8() {
    uint8_t bytes[1];
    ReadRaw(bytes, 1);
    return bytes[0];
  }
  uint16_t ReadU16() {
    uint8_t b[2];
    ReadRaw(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  uint32_t ReadU32() {
    uint8_t b[4];
    ReadRaw(b, 4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  }
  double ReadF64();
  void ReadText(std::string& text);
  std::string ReadText() {
    std::string text;
    ReadText(text);
    return text;
  }
  // A text into a fixed field of `capacity` bytes: keeps it up to its first zero and at most
  // capacity - 1 characters, and ends the field with a zero.
  void ReadTextInto(char* field, size_t capacity);
  // Reads past a text that is not kept.
  void SkipText();
  void ReadRaw(void* data, size_t size) {
    if (static_cast<size_t>(end_ - next_) >= size) {
      std::memcpy(data, next_, size);
      next_ += size;
      return;
    }
    ReadSlow(static_cast<uint8_t*>(data), size);
  }

  void WriteU8(uint8_t value) { WriteRaw(&value, 1); }
  void WriteU16(uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    WriteRaw(b, 2);
  }
  void WriteU32(uint32_t value) {
    const uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    WriteRaw(b, 4);
  }
  void WriteF64(double value);
  void WriteText(std::string_view text);
  void WriteRaw(const void* data, size_t size) {
    if (static_cast<size_t>(end_ - next_) >= size) {
      std::memcpy(next_, data, size);
      next_ += size;
      return;
    }
    WriteSlow(static_cast<const uint8_t*>(data), size);
  }

  // Loading: the bytes not yet read, buffered or still in the file.
  uint64_t BytesLeft() const;

 private:
  size_t ReadLength();
  size_t ReadFile(void* data, size_t size);
  void ReadSlow(uint8_t* data, size_t size);
  void WriteSlow(const uint8_t* data, size_t size);
  void Flush();
  [[noreturn]] void ThrowEndOfFile() const;

  ArchiveFile& file_;
  Mode mode_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t bufferSize_;
  // Loading: next_..end_ is the unread read-ahead. Storing: buffer_..next_ waits to be written,
  // next_..end_ is free.
  uint8_t* next_;
  uint8_t* end_;
  uint64_t consumed_ = 0;  // bytes this archive has taken from the file so far
  uint64_t fileLeft_ = 0;  // loading: the bytes of the file after what the archive has taken
};

}  // namespace pvex
