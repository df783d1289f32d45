/*
 * Tests how FscFiles loads and saves device configuration files, using real files in a temporary
 * folder per test and fakes for the workers, window, log, message boxes and clock. Add fills the
 * fixture's DeviceTable, WriteFile and ReadFile reach the file with plain streams, and Files hands
 * a fresh FscFiles those services. Expected file bytes come from Record, which runs
 * WriteDeviceRecord on one device, so an expected file is a concatenation of records.
 * MeddlingFiles wraps the platform's replacement files to fail writes or change the disk just
 * before commit, and on Windows AlarmClock lets a held file go after a given amount of simulated
 * sleep.
 */
#include "devices/fsc_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/configuration_file.h"
#include "devices/device_serialize.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_boxes.h"
#include "tests/support/recording_log.h"
#include "tests/unit/devices/fsc_golden_bytes.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pvex {
namespace {

using testing::Bytes;
using namespace std::string_literals;
namespace fs = std::filesystem;

// Keeps pause and run calls in order, so a test can require that a load leaves the workers paused
// while a save pauses them and then resumes them.
class FakeWorkers final : public WorkerControl {
 public:
  void PauseWorkers() override { calls.push_back("pause"); }
  void RunWorkers() override { calls.push_back("run"); }
  std::vector<std::string> calls;
};

// Setting exists to false stands for a closed window; the counters show whether the timer was
// stopped and which status texts were set.
class FakeView final : public ConfigurationView {
 public:
  bool Exists() override { return exists; }
  void StopRefreshTimer() override { ++timerStops; }
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  bool exists = true;
  int timerStops = 0;
  std::vector<std::string> statusTexts;
};

// The platform's replacement files, with writes that fail once `writeLimit` bytes have gone out
// and `beforeCommit` run just before the new file is put in place.
class MeddlingFiles final : public ConfigurationFileSystem {
 public:
  // With a writeLimit of UINT64_MAX no write ever fails; beforeCommit may be empty, and then
  // Commit only forwards.
  MeddlingFiles(uint64_t writeLimit, std::function<void()> beforeCommit = nullptr)
      : writeLimit_(writeLimit), beforeCommit_(std::move(beforeCommit)) {}

  // Reads go straight to the platform; only the files a save writes are wrapped.
  std::unique_ptr<ArchiveFile> OpenForReading(const std::string& path, FileErrorInfo* error) override {
    return PlatformConfigurationFileSystem().OpenForReading(path, error);
  }
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, FileErrorInfo* error) override {
    // When the platform cannot create the file, its null and the error info it filled in pass
    // through unchanged.
    auto file = PlatformConfigurationFileSystem().CreateReplacement(path, error);
    return file ? std::make_unique<Meddled>(std::move(file), *this) : nullptr;
  }

 private:
  class Meddled final : public ReplacementFile {
   public:
    Meddled(std::unique_ptr<ReplacementFile> file, MeddlingFiles& owner) : file_(std::move(file)), owner_(owner) {}
    size_t Read(void* data, size_t size) override { return file_->Read(data, size); }
    // The whole write is refused if it would end past the limit, so nothing of it reaches the
    // file. For example, with a limit of 110, position 100 and size 20 throws, while size 10 goes
    // through.
    void Write(const void* data, size_t size) override {
      // The failing-save test expects this message, "The disk is full.", in its log.
      if (file_->Position() + size > owner_.writeLimit_) throw FileError(FileCause::kDiskFull, 0, "The disk is full.");
      file_->Write(data, size);
    }
    uint64_t Position() const override { return file_->Position(); }
    uint64_t Length() const override { return file_->Length(); }
    void Seek(uint64_t position) override { file_->Seek(position); }
    // The hook runs after every byte is written but before the new file replaces the old one,
    // which lets a test change the target in between.
    void Commit(Clock& clock) override {
      if (owner_.beforeCommit_) owner_.beforeCommit_();
      file_->Commit(clock);
    }
    void Discard() override { file_->Discard(); }

   private:
    std::unique_ptr<ReplacementFile> file_;
    // The owning MeddlingFiles must outlive every file it hands out, because the limit and the
    // hook are read through this reference.
    MeddlingFiles& owner_;
  };

  uint64_t writeLimit_;
  std::function<void()> beforeCommit_;
};

// The log line a load writes when reading reaches the end of the file. A good two-record file and
// an empty file both expect it.
std::string EndOfFileLine() {
  return "\nThe fsc file could not be opened because of this error:\nThe end of the file was reached.\n";
}

class FscFilesTest : public ::testing::Test {
 protected:
  // The random seed, a counter shared by the whole process and the test name keep the folders of
  // different tests and runs apart. Any leftover folder from an earlier run is removed first.
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder_ = fs::temp_directory_path() /
              ("pvex_fsc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               std::to_string(counter++) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "orla.fsc").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A null file system is handed on as given; the tests that pass none check real files on disk.
  // Without a clock, the fixture's fake clock is used, so total sleep can be checked.
  FscFiles Files(ConfigurationFileSystem* files = nullptr, Clock* clock = nullptr) {
    FscFileServices services;
    services.table = table_.get();
    services.workers = &workers_;
    services.log = &log_;
    services.boxes = &boxes_;
    services.clock = clock != nullptr ? clock : &clock_;
    services.view = &view_;
    services.files = files;
    return FscFiles(std::move(services));
  }

  // Places the device in its slot and appends the slot to deviceOrder. inputCount 2 makes
  // inputNotes[1] a real input, and its description is the setting that decides whether Save keeps
  // the device. snprintf cuts a long name to the buffer and always ends it.
  CDevice& Add(size_t slot, const std::string& name, bool withSettings = true) {
    table_->devices[slot] = std::make_unique<CDevice>();
    table_->deviceOrder.push_back(slot);
    CDevice& device = *table_->devices[slot];
    std::snprintf(device.identity.deviceName, sizeof device.identity.deviceName, "%s", name.c_str());
    device.identity.inputCount = 2;
    if (withSettings) device.inputNotes[1].description = name + " input"s;
    return device;
  }

  // Builds the same device as Add with settings, but in memory, so its bytes are what a save of
  // that device should write and what a load should read back.
  static Bytes Record(const std::string& name) {
    auto device = std::make_unique<CDevice>();
    std::snprintf(device->identity.deviceName, sizeof device->identity.deviceName, "%s", name.c_str());
    device->identity.inputCount = 2;
    device->inputNotes[1].description = name + " input"s;
    MemoryFile file;
    WriteDeviceRecord(file, *device);
    Bytes bytes;
    bytes.bytes = file.bytes();
    return bytes;
  }

  void WriteFile(const std::vector<uint8_t>& bytes) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // An empty path means the fixture's file; a missing file reads as no bytes.
  std::vector<uint8_t> ReadFile(const std::string& path = {}) const {
    std::ifstream in(path.empty() ? path_ : path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Names in deviceOrder, which after a load is the order of the records in the file.
  std::vector<std::string> LoadedNames() const {
    std::vector<std::string> names;
    for (size_t slot : table_->deviceOrder) names.push_back(table_->device(slot)->identity.deviceName);
    return names;
  }

  fs::path folder_;
  std::string path_;
  std::unique_ptr<DeviceTable> table_ = std::make_unique<DeviceTable>();
  FakeWorkers workers_;
  testing::RecordingLog log_;
  testing::RecordingBoxes boxes_;
  testing::FakeClock clock_;
  FakeView view_;
};

TEST_F(FscFilesTest, LoadReplacesTheDevicesWithTheFilesInFileOrder) {
  // The table starts with one device in slot 5 and a snapshot of it, so the test can see both
  // being dropped by the load.
  WriteFile(Bytes().Append(Record("First")).Append(Record("Second")).bytes);
  Add(5, "Earlier");
  table_->TakeSnapshot();
  table_->configPath = path_;

  EXPECT_TRUE(Files().Load(path_));
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(table_->deviceOrder, (std::list<size_t>{0, 1}));
  EXPECT_EQ(table_->device(5), nullptr);
  EXPECT_EQ(table_->backupDevices[5], nullptr) << "the earlier device's snapshot went with it";
  EXPECT_EQ(table_->device(1)->inputNotes[1].description, "Second input");
  EXPECT_EQ(log_.entries(), std::vector<std::string>{EndOfFileLine()});
  // Paused and left paused for the detection that follows; the window's timer stopped.
  EXPECT_EQ(workers_.calls, std::vector<std::string>{"pause"});
  // The load is expected to sleep 100 ms in total on the fake clock.
  EXPECT_EQ(clock_.totalSlept(), 100u);
  EXPECT_EQ(view_.timerStops, 1);
  EXPECT_EQ(table_->configPath, path_);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(FscFilesTest, ARefusedFileLeavesTheTableAsItWas) {
  struct Case {
    const char* name;
    std::optional<Bytes> file;  // none: no file
    std::vector<std::string> log;
    bool box;
  } const cases[] = {
      {"no file",
       std::nullopt,
       {"\nError opening default fsc file : Exception " + std::to_string(static_cast<int>(FileCause::kFileNotFound)) +
        "\n"},
       true},
      {"schema 768",
       Bytes().U32(768).Append(Record("Future")),
       {kIncompatibleFileLine,
        "\nThe fsc file could not be opened because of this error:\nThe file holds a device record of schema 768, "
        "which this version cannot read.\n"},
       false},
      {"empty file", Bytes(), {EndOfFileLine()}, false},
      {"two bytes",
       Bytes().Raw({0x00, 0x02}),
       {"\nThe fsc file could not be opened because of this error:\nThe file ends inside a device record.\n"},
       false},
  };
  // Each case starts from the same state: the file removed, so "no file" really has none, then one
  // device "Kept" in slot 3, the file as the current path, and cleared log, boxes and worker
  // calls.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path_);
    if (c.file) WriteFile(c.file->bytes);
    table_->DeleteAll();
    Add(3, "Kept");
    table_->configPath = path_;
    log_.Clear();
    boxes_.shown.clear();
    workers_.calls.clear();

    // Only the missing file raises a box; the other refusals are reported only in the log.
    EXPECT_FALSE(Files().Load(path_));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Kept"});
    EXPECT_NE(table_->device(3), nullptr);
    EXPECT_EQ(log_.entries(), c.log);
    EXPECT_TRUE(workers_.calls.empty()) << "nothing was paused";
    // A refused file is not the current one: a save must not overwrite it with other devices.
    EXPECT_EQ(table_->configPath, "NONE");
    ASSERT_EQ(boxes_.shown.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes_.shown[0].text, "Cannot open default fsc file.");
      EXPECT_EQ(boxes_.shown[0].caption, "PVEX - File Load Error");
      EXPECT_EQ(boxes_.shown[0].style, kBoxOk | kBoxIconExclamation);
    }
  }
}

TEST_F(FscFilesTest, DamageEndsLoadingAtThatRecordAndKeepsTheDevicesBefore) {
  const Bytes second = Record("Second");
  Bytes cut;
  // The first 40 bytes of a record, so the file ends inside it.
  cut.bytes.assign(second.bytes.begin(), second.bytes.begin() + 40);
  // The input count follows the schema, settingsEnabled, infoByte2 and the three texts with
  // their words: 4 + 4 + 1 + (1 + 3) + 4 + 1 + 4 + 1 + 4 = 27 bytes.
  Bytes big = Record("Big");
  // 600 is 0x0258, so byte 27 becomes 0x58 and byte 28 becomes 0x02, low byte first. The read
  // count then goes past the 512-input limit in the expected message.
  big.bytes[27] = 600 & 0xFF;
  big.bytes[28] = 600 >> 8;
  big.Append(second);
  struct Case {
    const char* name;
    Bytes tail;  // what follows the first record
    const char* message;
  } const cases[] = {
      {"cut short", cut, "The file ends inside a device record."},
      {"too many inputs", big,
       "A device record holds 600 inputs, 0 direct outputs, 0 multiplexed outputs and 0 ports; a device holds at "
       "most 512, 512, 2000 and 24."},
      {"unknown schema", Bytes().U32(300).Append(second), "A device record has the unknown schema 300."},
      {"a text longer than the file", Bytes().U32(512).U32(1).U8(0).Raw({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10}),
       "A text in the file is longer than the rest of the file."},
      {"random bytes", Bytes().Raw({0x00, 0x02, 0x00, 0x00, 0x9C, 0x17, 0xE2, 0x55, 0x03, 0xFF}),
       "The file ends inside a device record."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case puts one good record before the damage, so the load has something to keep.
    WriteFile(Bytes().Append(Record("First")).Append(c.tail).bytes);
    log_.Clear();

    // Damage does not refuse the file: the load succeeds with the devices read before the damaged
    // record, and the log gives the reason.
    EXPECT_TRUE(Files().Load(path_));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"First"});
    EXPECT_EQ(log_.entries(), std::vector<std::string>{"\nThe fsc file could not be opened because of this error:\n" +
                                                       std::string(c.message) + "\n"});
  }
}

TEST_F(FscFilesTest, EachObsoleteDeviceShowsTheObsoleteDataBoxOnce) {
  const Bytes obsolete = testing::ObsoleteHeader("Old", 0, 0);
  // Two obsolete records with a current one between them; each obsolete one is expected to raise
  // its own box, so two boxes are shown.
  WriteFile(Bytes().Append(obsolete).Append(Record("Current")).Append(obsolete).bytes);
  EXPECT_TRUE(Files().Load(path_));
  EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Old", "Current", "Old"}));
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].text, "Obsolete data found in FSC file.\nResave your configuration file!");
  EXPECT_EQ(boxes_.shown[1].caption, "pvex");
}

TEST_F(FscFilesTest, SaveWritesTheDevicesWithSettingsInSlotOrder) {
  // Slots are added in the order 2, 0, 1, and slot 0 has no settings. The expected file holds One
  // then Two: slot order, not order of addition, and the device without settings left out.
  Add(2, "Two");
  Add(0, "Bare", /*withSettings=*/false);
  Add(1, "One");
  table_->configPath = path_;
  // Three bytes of old content; the saved file must equal the new records exactly, with nothing of
  // them left.
  WriteFile(Bytes().Raw({1, 2, 3}).bytes);

  EXPECT_TRUE(Files().Save(path_));
  EXPECT_EQ(ReadFile(), Bytes().Append(Record("One")).Append(Record("Two")).bytes);
  // After a good save, the temporary replacement file no longer exists.
  EXPECT_FALSE(fs::exists(ReplacementPathFor(path_)));
  EXPECT_EQ(view_.statusTexts, std::vector<std::string>{"Interface file : " + path_});
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_EQ(workers_.calls, (std::vector<std::string>{"pause", "run"})) << "the workers rest while the file is written";

  // A table without settings saves an empty file; a closed window shows nothing.
  table_->DeleteAll();
  // With no device that has settings, the file is written empty. Because the window is gone, the
  // status text list stays at the one entry from before.
  Add(4, "Bare", /*withSettings=*/false);
  view_.exists = false;
  EXPECT_TRUE(Files().Save(path_));
  EXPECT_TRUE(ReadFile().empty());
  EXPECT_EQ(view_.statusTexts.size(), 1u);
}

TEST_F(FscFilesTest, ASaveThatFailsMidwayLeavesTheOldFileAsItWas) {
  const std::vector<uint8_t> old = Bytes().Append(Record("Old")).bytes;
  WriteFile(old);
  for (size_t slot = 0; slot < 3; ++slot) Add(slot, "New " + std::to_string(slot));
  // All three names are the same length, so each record has this size. The limit of one record
  // plus 10 bytes is less than the three records together, so the save fails partway.
  const uint64_t oneRecord = Record("New 0").bytes.size();

  MeddlingFiles failing(oneRecord + 10);
  EXPECT_FALSE(Files(&failing).Save(path_));
  // The failed save leaves the old bytes in place and removes the partly written replacement.
  EXPECT_EQ(ReadFile(), old);
  EXPECT_FALSE(fs::exists(ReplacementPathFor(path_))) << "the unfinished file is removed";
  EXPECT_EQ(log_.entries(),
            std::vector<std::string>{"\nThe fsc file could not be saved because of this error:\nThe disk is full.\n"});
  EXPECT_TRUE(view_.statusTexts.empty());
  EXPECT_EQ(workers_.calls, (std::vector<std::string>{"pause", "run"})) << "a failed save resumes the workers";
}

TEST_F(FscFilesTest, ANewFileThatCannotReplaceTheOldOneIsKeptBesideIt) {
  // Another program puts a folder where the file goes while the new one is written.
  MeddlingFiles meddling(UINT64_MAX, [&] { fs::create_directories(fs::path(path_) / "held"); });
  Add(0, "New");
  const std::string kept = ReplacementPathFor(path_);

  EXPECT_FALSE(Files(&meddling).Save(path_));
  EXPECT_TRUE(fs::is_directory(fs::path(path_) / "held")) << "the target is left alone";
  EXPECT_EQ(ReadFile(kept), Record("New").bytes) << "the user's configuration is not lost";
  ASSERT_EQ(log_.entries().size(), 1u);
  // rfind from position 0 tests that the entry starts with this text; the rest is the platform's
  // own reason.
  EXPECT_EQ(
      log_.entries()[0].rfind("\nThe fsc file could not be saved because of this error:\nThe new file was kept as " +
                                  kept + " because the old file could not be replaced: ",
                              0),
      0u)
      << log_.entries()[0];
  EXPECT_TRUE(view_.statusTexts.empty());
  EXPECT_EQ(workers_.calls, (std::vector<std::string>{"pause", "run"}));
}

#ifdef _WIN32
// A clock whose sleeps run `alarm` once they reach `afterMs`: another program that lets go of a
// file after a while.
class AlarmClock final : public Clock {
 public:
  AlarmClock(uint32_t afterMs, std::function<void()> alarm) : afterMs_(afterMs), alarm_(std::move(alarm)) {}
  // Time moves only when SleepMs is called, so the code under test sees exactly the waits it asked
  // for.
  uint32_t NowMs() override { return slept_; }
  void SleepMs(uint32_t milliseconds) override {
    slept_ += milliseconds;
    // std::exchange clears alarm_ before calling the old function, so the alarm fires once even
    // though later sleeps also pass afterMs.
    if (alarm_ && slept_ >= afterMs_) std::exchange(alarm_, nullptr)();
  }
  uint32_t slept() const { return slept_; }

 private:
  uint32_t afterMs_;
  std::function<void()> alarm_;
  uint32_t slept_ = 0;
};

// Windows does not replace a file that another program holds open: a virus scanner, an indexer
// or a sync client does so for a moment, and the save waits about a second for it.
TEST_F(FscFilesTest, ASaveWaitsAboutASecondForAFileThatAnotherProgramHoldsOpen) {
  const std::vector<uint8_t> old = Bytes().Append(Record("Old")).bytes;
  Add(0, "New");
  const std::string kept = ReplacementPathFor(path_);
  struct Case {
    const char* name;
    uint32_t releasedAfterMs;
    bool saved;
    uint32_t waitedMs;
  } const cases[] = {
      {"released after 150 ms", 150, true, 200},
      {"held throughout", UINT32_MAX, false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(old);
    log_.Clear();
    // A share mode of 0 opens the file for this handle alone, the way another program holding it
    // would.
    HANDLE holder = CreateFileA(path_.c_str(), GENERIC_READ, /*dwShareMode=*/0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto release = [&holder] {
      CloseHandle(holder);
      holder = INVALID_HANDLE_VALUE;
    };
    AlarmClock clock(c.releasedAfterMs, release);

    EXPECT_EQ(Files(nullptr, &clock).Save(path_), c.saved);
    // If the alarm never fired, the handle is closed here, so the next case and TearDown can use
    // the file.
    if (holder != INVALID_HANDLE_VALUE) release();
    EXPECT_EQ(clock.slept(), c.waitedMs);
    if (c.saved) {
      EXPECT_EQ(ReadFile(), Record("New").bytes);
      EXPECT_FALSE(fs::exists(kept));
      EXPECT_TRUE(log_.entries().empty());
    } else {
      EXPECT_EQ(ReadFile(), old);
      EXPECT_EQ(ReadFile(kept), Record("New").bytes);
      ASSERT_EQ(log_.entries().size(), 1u);
      EXPECT_NE(log_.entries()[0].find("The new file was kept as " + kept), std::string::npos) << log_.entries()[0];
    }
  }
  // Only the case that saved sets a status text, so exactly one is expected.
  EXPECT_EQ(view_.statusTexts, std::vector<std::string>{"Interface file : " + table_->configPath});
}
#else
TEST_F(FscFilesTest, ASaveOverAFileThatIsOpenElsewhereLeavesTheReaderTheOldFileWhole) {
  const std::vector<uint8_t> old = Bytes().Append(Record("Old")).bytes;
  WriteFile(old);
  Add(0, "New");
  // The reader opens the old file before the save; it must still read the old bytes whole
  // afterwards while the path gives the new ones.
  std::ifstream reader(path_, std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  EXPECT_TRUE(Files().Save(path_));
  EXPECT_EQ(ReadFile(), Record("New").bytes);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()), old);
  EXPECT_FALSE(fs::exists(ReplacementPathFor(path_)));
}
#endif

TEST_F(FscFilesTest, ASaveThatCannotCreateItsFileOnlyLogs) {
  const std::string missingFolder = (folder_ / "missing" / "orla.fsc").string();
  Add(0, "One");
  // The folder does not exist, so the replacement file cannot be created. The platforms report
  // different causes, the only result is this log line, and no box is shown.
  EXPECT_FALSE(Files().Save(missingFolder));
#ifdef _WIN32
  const FileCause expected = FileCause::kBadPath;
#else
  const FileCause expected = FileCause::kFileNotFound;
#endif
  EXPECT_EQ(log_.entries(), std::vector<std::string>{"\nERROR : " + std::to_string(static_cast<int>(expected)) +
                                                     " - FSC save failed!\n"});
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_FALSE(fs::exists(missingFolder));

  // A folder where the file should be is refused the same way, and left alone.
  log_.Clear();
  // A folder with the file's name is refused with access denied, and the folder is kept.
  fs::create_directories(folder_ / "taken.fsc");
  EXPECT_FALSE(Files().Save((folder_ / "taken.fsc").string()));
  EXPECT_EQ(log_.entries(),
            std::vector<std::string>{"\nERROR : " + std::to_string(static_cast<int>(FileCause::kAccessDenied)) +
                                     " - FSC save failed!\n"});
  EXPECT_TRUE(fs::is_directory(folder_ / "taken.fsc"));
}

TEST_F(FscFilesTest, ADeviceThatCannotBeStoredIsLeftOutAndTheOthersAreSaved) {
  Add(0, "One");
  // 600 inputs is more than a record may hold, so this device cannot be written. The save still
  // succeeds with the other two and logs one entry, which names the count.
  Add(1, "Broken").identity.inputCount = 600;
  Add(2, "Two");
  EXPECT_TRUE(Files().Save(path_));
  EXPECT_EQ(ReadFile(), Bytes().Append(Record("One")).Append(Record("Two")).bytes);
  ASSERT_EQ(log_.entries().size(), 1u);
  EXPECT_EQ(
      log_.entries()[0].rfind("\nThe fsc file could not be saved because of this error:\nA device record holds 600 "
                              "inputs",
                              0),
      0u);
}

}  // namespace
}  // namespace pvex
