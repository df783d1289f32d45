/*
 * Implements a buffered loader and storer over a byte file, plus a file kept in memory. Loading
 * fills the buffer from the file in buffer-sized reads and serves reads from it; storing collects
 * writes in the buffer and writes it out when full or on Close. A request at least a buffer long
 * bypasses the buffer once the buffer is empty. Texts carry a one-, three- or seven-byte length
 * prefix, which is checked against the bytes left before anything is allocated.
 */
#include "devices/archive.h"

#include <algorithm>

namespace pvex {

namespace {

constexpr uint8_t kLongerText = 0xFF;
constexpr uint16_t kWideTextMarker = 0xFFFE;
constexpr uint16_t kLongestText = 0xFFFF;

}  // namespace

size_t MemoryFile::Read(void* data, size_t size) {
  // A position past the end reads nothing instead of underflowing.
  const size_t count = std::min(size, bytes_.size() - std::min(position_, bytes_.size()));
  if (count > 0) std::memcpy(data, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

void MemoryFile::Write(const void* data, size_t size) {
  const auto* from = static_cast<const uint8_t*>(data);
  // Writing past the end fills the gap with zeros first. The write then overwrites what is there
  // and appends the rest: 5 bytes, position 3, writing 4 replaces 2 bytes and adds 2, giving 7.
  if (position_ > bytes_.size()) bytes_.resize(position_);
  const size_t overwrite = std::min(size, bytes_.size() - position_);
  std::copy(from, from + overwrite, bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
  bytes_.insert(bytes_.end(), from + overwrite, from + size);
  position_ += size;
}

void MemoryFile::Seek(uint64_t position) {
  // The end itself is a valid position.
  if (position > bytes_.size()) throw FileError(FileCause::kBadSeek, 0, "A seek went past the end of the file.");
  position_ = static_cast<size_t>(position);
}

CArchive::CArchive(ArchiveFile& file, Mode mode, size_t bufferSize)
    : file_(file), mode_(mode), buffer_(new uint8_t[bufferSize]), bufferSize_(bufferSize) {
  next_ = buffer_.get();
  // A loading buffer starts empty so that the first read fills it; a storing buffer starts wholly
  // free.
  end_ = mode == kLoad ? buffer_.get() : buffer_.get() + bufferSize;
  if (mode == kLoad) {
    const uint64_t length = file.Length();
    const uint64_t position = file.Position();
    fileLeft_ = length > position ? length - position : 0;
  }
}

void CArchive::Close() {
  if (mode_ == kStore) {
    Flush();
    return;
  }
  const size_t unread = static_cast<size_t>(end_ - next_);
  // Seeks the file back over the read-ahead, so the next archive on the same file starts right
  // after this record's last byte.
  if (unread > 0) file_.Seek(file_.Position() - unread);
  next_ = end_ = buffer_.get();
}

uint64_t CArchive::BytesLeft() const { return static_cast<uint64_t>(end_ - next_) + fileLeft_; }

size_t CArchive::ReadFile(void* data, size_t size) {
  const size_t got = file_.Read(data, size);
  consumed_ += got;
  // Clamped at zero so that fileLeft_ cannot wrap.
  fileLeft_ -= std::min<uint64_t>(got, fileLeft_);
  return got;
}

void CArchive::ThrowEndOfFile() const {
  // At the very start of a record the end of the file is the normal end of loading.
  if (consumed_ == static_cast<uint64_t>(end_ - next_)) {
    throw ArchiveError(ArchiveCause::kEndOfFile, "The end of the file was reached.");
  }
  throw ArchiveError(ArchiveCause::kEndOfFile, "The file ends inside a device record.");
}

void CArchive::ReadSlow(uint8_t* data, size_t size) {
  if (mode_ != kLoad) throw ArchiveError(ArchiveCause::kWriteOnly, "The archive is not open for reading.");
  while (size > 0) {
    size_t available = static_cast<size_t>(end_ - next_);
    if (available == 0) {
      // For example, buffer 4096 and a 10000-byte text with 100 bytes buffered: the 100 are
      // copied, then the other 9900 are read directly.
      if (size >= bufferSize_) {
        // A long text goes straight to its destination.
        const size_t got = ReadFile(data, size);
        if (got < size) ThrowEndOfFile();
        return;
      }
      const size_t got = ReadFile(buffer_.get(), bufferSize_);
      next_ = buffer_.get();
      end_ = next_ + got;
      if (got == 0) ThrowEndOfFile();
      available = got;
    }
    const size_t part = std::min(available, size);
    std::memcpy(data, next_, part);
    next_ += part;
    data += part;
    size -= part;
  }
}

double CArchive::ReadF64() {
  uint8_t b[8];
  ReadRaw(b, 8);
  uint64_t bits = 0;
  // b[0] is the lowest byte: the loop shifts in from b[7] down.
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

size_t CArchive::ReadLength() {
  uint64_t length = ReadU8();
  if (length == kLongerText) {
    // For example, FF 2C 01 gives 300; FF FF FF followed by four bytes gives the u32 length.
    length = ReadU16();
    if (length == kWideTextMarker) {
      throw ArchiveError(ArchiveCause::kGeneric,
                         "The file holds a wide-character text, which this version cannot read.");
    }
    if (length == kLongestText) length = ReadU32();
  }
  // Checked before anything is allocated: a damaged prefix cannot ask for more than the file has.
  if (length > BytesLeft()) {
    throw ArchiveError(ArchiveCause::kEndOfFile, "A text in the file is longer than the rest of the file.");
  }
  return static_cast<size_t>(length);
}

void CArchive::ReadText(std::string& text) {
  const size_t length = ReadLength();
  // In a 32-bit process a file over a gigabyte can name a length that no string can hold.
  if (length > text.max_size()) {
    throw ArchiveError(ArchiveCause::kGeneric, "A text in the file is longer than this system can hold.");
  }
  text.resize(length);
  if (length > 0) ReadRaw(text.data(), length);
}

void CArchive::ReadTextInto(char* field, size_t capacity) {
  const size_t length = ReadLength();
  // For example, capacity 8 and a 10-character text keep 7 characters, skip 3 and end with a zero;
  // "ab", a zero, then "cd" keeps "ab" and clears the rest.
  const size_t kept = std::min(length, capacity - 1);
  std::memset(field, 0, capacity);
  ReadRaw(field, kept);
  // The excess is read through a small stack buffer, so no length leads to an allocation.
  for (size_t rest = length - kept; rest > 0;) {
    char skipped[256];
    const size_t part = std::min(rest, sizeof skipped);
    ReadRaw(skipped, part);
    rest -= part;
  }
  // Up to the first zero: the bytes after it were cleared above or are cleared here.
  const size_t used = strnlen(field, kept);
  std::memset(field + used, 0, capacity - used);
}

void CArchive::SkipText() {
  for (size_t rest = ReadLength(); rest > 0;) {
    char skipped[256];
    const size_t part = std::min(rest, sizeof skipped);
    ReadRaw(skipped, part);
    rest -= part;
  }
}

void CArchive::WriteF64(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(bits >> (8 * i));
  WriteRaw(b, 8);
}

void CArchive::WriteText(std::string_view text) {
  const size_t length = text.size();
  // For example, 254 gives FE, 255 gives FF FF 00, and 65534 goes to the u32 form, so the u16
  // never holds the wide-text marker and holds FFFF only as the step to u32.
  if (length < kLongerText) {
    WriteU8(static_cast<uint8_t>(length));
  } else if (length < kWideTextMarker) {
    WriteU8(kLongerText);
    WriteU16(static_cast<uint16_t>(length));
  } else {
    if (length > UINT32_MAX) throw ArchiveError(ArchiveCause::kGeneric, "A text is too long to be stored.");
    WriteU8(kLongerText);
    WriteU16(kLongestText);
    WriteU32(static_cast<uint32_t>(length));
  }
  WriteRaw(text.data(), length);
}

void CArchive::WriteSlow(const uint8_t* data, size_t size) {
  if (mode_ != kStore) throw ArchiveError(ArchiveCause::kReadOnly, "The archive is not open for writing.");
  // The fast path failed, so once flushed the buffer is empty and any request shorter than it
  // fits.
  Flush();
  if (size >= bufferSize_) {
    file_.Write(data, size);
    return;
  }
  std::memcpy(next_, data, size);
  next_ += size;
}

void CArchive::Flush() {
  const size_t pending = static_cast<size_t>(next_ - buffer_.get());
  next_ = buffer_.get();
  if (pending > 0) file_.Write(buffer_.get(), pending);
}

}  // namespace pvex
