// libFuzzer target: the configuration file reader, as loading runs it. Any input: the schema
// check, then one device per record until a read fails, never more than the file holds and
// never a crash. Every device that was read must also write and read back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "devices/device_serialize.h"
#include "platform/log_file.h"
#include "platform/message_boxes.h"
#include "simdata/catalogue.h"
#include "simdata/key_name_library.h"

namespace {

class NullLog final : public pvex::LogFile {
 public:
  void Start(const std::string&) override {}
  void Append(const std::string&) override {}
  void AppendBatch(const std::vector<std::string>&) override {}
};

class NullBoxes final : public pvex::MessageBoxes {
 public:
  int Show(const std::string&, const std::string&, uint32_t) override { return pvex::kBoxResultOk; }
};

// Names some events, as the gauge would, so that obsolete records keep some of their ids.
class SomeKeyNames final : public pvex::KeyNameSource {
 public:
  std::string GetKeyName(uint32_t id, const pvex::EventEntry* catalogue, uint32_t count) override {
    if (catalogue == nullptr || count != pvex::kEventCatalogueSize) __builtin_trap();
    return id % 3 == 1 ? "NAMED" : "";
  }
};

// A device made anew in the same place: a megabyte allocated afresh per record would spend the
// run in the sanitizer's allocator.
pvex::CDevice& Fresh(std::unique_ptr<pvex::CDevice>& device) {
  if (device) {
    device->~CDevice();
    new (device.get()) pvex::CDevice();
  } else {
    device = std::make_unique<pvex::CDevice>();
  }
  return *device;
}

std::vector<uint8_t> Written(pvex::CDevice& device) {
  pvex::MemoryFile file;
  pvex::WriteDeviceRecord(file, device);
  return file.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NullLog log;
  NullBoxes boxes;
  SomeKeyNames names;
  pvex::SerializeServices services;
  services.log = &log;
  services.boxes = &boxes;
  services.keyNames = &names;

  pvex::MemoryFile file(data, size);
  try {
    pvex::CArchive archive(file, pvex::CArchive::kLoad);
    (void)pvex::ReadSchema(archive, &log);
  } catch (const pvex::ArchiveError&) {
    return 0;
  }
  file.Seek(0);
  static std::unique_ptr<pvex::CDevice> device;
  static std::unique_ptr<pvex::CDevice> again;
  for (size_t slot = 0; slot < pvex::kMaxDevices; ++slot) {
    try {
      pvex::ReadDeviceRecord(file, Fresh(device), services);
    } catch (const pvex::ArchiveError&) {
      break;
    }
    if (file.Position() > size) __builtin_trap();
    const std::vector<uint8_t> first = Written(*device);
    pvex::MemoryFile copy(first);
    pvex::ReadDeviceRecord(copy, Fresh(again), services);
    if (copy.Position() != first.size() || Written(*again) != first) __builtin_trap();
  }
  return 0;
}
