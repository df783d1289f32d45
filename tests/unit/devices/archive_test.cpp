/*
 * Checks the binary format of CArchive and the guards on its reader. Numbers are stored
 * little-endian. A text is preceded by a length prefix that grows from one byte, to 0xFF plus a
 * u16, to 0xFF FF FF plus a u32. Damaged or oversized prefixes are refused with an ArchiveError
 * that carries a cause and a message. Stored() builds bytes through a storing archive, and each
 * reading test wraps the bytes in a fresh MemoryFile with a loading archive. The last test shows
 * that successive archives share the position of one file.
 */
#include "devices/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/devices/fsc_golden_bytes.h"

namespace pvex {
namespace {

using testing::Bytes;

// Runs the write callback against a storing archive over an empty MemoryFile and returns what the
// file holds after Close.
std::vector<uint8_t> Stored(const std::function<void(CArchive&)>& write) {
  MemoryFile file;
  CArchive archive(file, CArchive::kStore);
  write(archive);
  // Close must come before bytes(): the last test shows that a storing archive that is never
  // closed leaves its file empty.
  archive.Close();
  return file.bytes();
}

TEST(ArchiveTest, NumbersAreLittleEndian) {
  const auto bytes = Stored([](CArchive& a) {
    a.WriteU8(0x12);
    a.WriteU16(0x3456);
    a.WriteU32(0x789ABCDE);
    a.WriteF64(1.5);
  });
  // 0x3456 becomes 56 34 and 0x789ABCDE becomes DE BC 9A 78. 1.5 is the IEEE 754 double
  // 0x3FF8000000000000, so it is written as six zero bytes followed by F8 3F, low byte first.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));

  MemoryFile file(bytes);
  CArchive archive(file, CArchive::kLoad);
  EXPECT_EQ(archive.ReadU8(), 0x12);
  EXPECT_EQ(archive.ReadU16(), 0x3456);
  EXPECT_EQ(archive.ReadU32(), 0x789ABCDEu);
  EXPECT_EQ(archive.ReadF64(), 1.5);
  // A zero BytesLeft shows the reader took exactly the fifteen bytes that were written, no more
  // and no less.
  EXPECT_EQ(archive.BytesLeft(), 0u);
}

// Lengths up to 254 fit in one byte. From 255, the byte is 0xFF followed by a u16: 300 = 0x012C,
// written as FF 2C 01. The u16 values 0xFFFF and 0xFFFE are taken as markers, so 65533 is the
// longest text with a u16 prefix. 65534 = 0x0000FFFE therefore escapes to FF FF FF plus a u32, and
// 70000 = 0x00011170 is written as 70 11 01 00.
TEST(ArchiveTest, TextLengthPrefixesFollowTheLengthTable) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  } const cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    // The last character differs from the rest, so a reader that drops or shifts a byte of the
    // text is caught.
    if (!text.empty()) text.back() = 'y';
    const auto bytes = Stored([&](CArchive& a) {
      a.WriteText(text);
      a.WriteU8(0x5A);  // what follows the text stays in place
    });
    // The stored size is the prefix, then the text, then the one trailing marker byte.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length + 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);

    MemoryFile file(bytes);
    CArchive archive(file, CArchive::kLoad);
    EXPECT_EQ(archive.ReadText(), text);
    EXPECT_EQ(archive.ReadU8(), 0x5A);
  }
}

// The reader accepts a prefix wider than the length needs. A u16 of 0xFFFE after the 0xFF byte
// marks a wide-character text, which is refused as kGeneric. A length beyond the end of the file,
// an empty file and a prefix cut short are each refused as kEndOfFile, each with its own message.
TEST(ArchiveTest, TheReaderTakesLongPrefixesAndRefusesDamagedOnes) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string text;  // when it reads
    ArchiveCause cause;
    const char* message;
  } const cases[] = {
      {"short prefix", Bytes().Text("ab"), "ab", ArchiveCause::kNone, ""},
      {"u16 prefix for a short text", Bytes().Raw({0xFF, 3, 0, 'a', 'b', 'c'}), "abc", ArchiveCause::kNone, ""},
      {"u32 prefix for a short text", Bytes().Raw({0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 'a', 'b', 'c'}), "abc",
       ArchiveCause::kNone, ""},
      {"wide-character marker", Bytes().Raw({0xFF, 0xFE, 0xFF, 2, 'a', 'b'}), "", ArchiveCause::kGeneric,
       "The file holds a wide-character text, which this version cannot read."},
      {"longer than the file", Bytes().Raw({5, 'a', 'b'}), "", ArchiveCause::kEndOfFile,
       "A text in the file is longer than the rest of the file."},
      // Four gigabytes asked for by seven bytes: refused before anything is allocated.
      {"huge length", Bytes().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "", ArchiveCause::kEndOfFile,
       "A text in the file is longer than the rest of the file."},
      {"nothing left", Bytes(), "", ArchiveCause::kEndOfFile, "The end of the file was reached."},
      {"a cut prefix", Bytes().Raw({0xFF, 0x2C}), "", ArchiveCause::kEndOfFile,
       "The file ends inside a device record."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFile file(c.bytes.bytes);
    CArchive archive(file, CArchive::kLoad);
    // Cases with cause kNone must read their text. Every other case must throw, and both its cause
    // and its message are compared.
    if (c.cause == ArchiveCause::kNone) {
      EXPECT_EQ(archive.ReadText(), c.text);
      continue;
    }
    try {
      (void)archive.ReadText();
      ADD_FAILURE() << "read a damaged text";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.cause(), c.cause);
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

// A file that says it holds 5 GB: a text prefix of 4 GB - 1 and then zeros, made up as read.
class HugeFile final : public ArchiveFile {
 public:
  // Serves the seven 0xFF bytes of a u32-escaped length of 0xFFFFFFFF, then zeros. It always fills
  // the whole request, so only the size check on the string can stop the read.
  size_t Read(void* data, size_t size) override {
    static constexpr uint8_t kPrefix[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    auto* out = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < size; ++i, ++position_) out[i] = position_ < sizeof kPrefix ? kPrefix[position_] : 0;
    return size;
  }
  void Write(const void*, size_t) override {}
  uint64_t Position() const override { return position_; }
  // 5 << 30 is 5368709120 bytes. That is more than the 4 GiB - 1 the prefix asks for, so the
  // file-length check passes.
  uint64_t Length() const override { return uint64_t{5} << 30; }
  void Seek(uint64_t position) override { position_ = position; }

 private:
  uint64_t position_ = 0;
};

TEST(ArchiveTest, ATextLongerThanAStringCanHoldIsRefusedBeforeAnythingIsAllocated) {
  // Where a std::string can hold 0xFFFFFFFF characters, the length is acceptable and this refusal
  // cannot happen, so the test is skipped.
  if (std::string().max_size() >= 0xFFFFFFFFu) GTEST_SKIP() << "here a string can hold any length a file gives";
  HugeFile file;
  CArchive archive(file, CArchive::kLoad);
  try {
    (void)archive.ReadText();
    ADD_FAILURE() << "read";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.cause(), ArchiveCause::kGeneric);
    EXPECT_EQ(e.message(), "A text in the file is longer than this system can hold.");
  }
}

// ReadTextInto copies up to the first NUL and at most 255 characters into the 256-byte field, and
// zero-fills the rest. It still consumes the whole text from the file, including anything past an
// embedded NUL or past character 255.
TEST(ArchiveTest, AFixedFieldKeepsUpToTheFirstZeroAndAtMost255Characters) {
  struct Case {
    std::string text;
    std::string kept;
  } const cases[] = {
      {"Panel", "Panel"},
      {std::string("ab\0cd", 5), "ab"},
      {std::string(300, 'n'), std::string(255, 'n')},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept.size());
    MemoryFile file(Bytes().Text(c.text).U32(0xC0FFEE).bytes);
    CArchive archive(file, CArchive::kLoad);
    char field[256];
    // The field is pre-filled with 'z' so that any byte the read leaves unwritten fails the zero
    // check below.
    std::memset(field, 'z', sizeof field);
    archive.ReadTextInto(field, sizeof field);
    EXPECT_EQ(std::string(field), c.kept);
    for (size_t i = c.kept.size(); i < sizeof field; ++i) ASSERT_EQ(field[i], '\0') << i;
    EXPECT_EQ(archive.ReadU32(), 0xC0FFEEu) << "the whole text was consumed";
  }
}

// Each new loading archive starts at the current position of the file. Two records read by two
// archives leave the position at the end.
TEST(ArchiveTest, EachRecordsArchiveStartsWhereThePreviousOneEnded) {
  MemoryFile file(Bytes().U32(1).Text("first").U32(2).Text("second").bytes);
  for (uint32_t record = 1; record <= 2; ++record) {
    CArchive archive(file, CArchive::kLoad);
    EXPECT_EQ(archive.ReadU32(), record);
    (void)archive.ReadText();
    archive.Close();
  }
  EXPECT_EQ(file.Position(), file.Length());

  // A storing archive that is not closed writes nothing.
  MemoryFile out;
  {
    CArchive archive(out, CArchive::kStore);
    archive.WriteU32(7);
  }
  // WriteU32 alone put nothing in the file: the archive's destructor without Close stored no
  // bytes.
  EXPECT_TRUE(out.bytes().empty());
}

}  // namespace
}  // namespace pvex
