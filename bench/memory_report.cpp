// Memory report of the device model: the size of the application object and of the device
// table it embeds, the size of one device and of the three workers, and what they allocate on
// the heap. Built in both builds, so the figures of the 32-bit deliverable can be read under Wine.
//
// Usage: pvex_memory_report

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "devices/device_table.h"
#include "engine/input_thread.h"
#include "engine/output_thread.h"
#include "engine/send_keys_thread.h"
#include "module/module_app.h"
#include "platform/log_file.h"

namespace {

size_t gBytes = 0;
size_t gBlocks = 0;

void* Allocate(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p) {
    gBytes += size;
    ++gBlocks;
  }
  return p;
}

// Kept out of line: inlined into the replaced delete, the compiler would pair free() with new.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

struct Usage {
  size_t bytes;
  size_t blocks;
};

// The heap bytes and blocks that `work` allocates (and may keep).
template <class Work>
Usage HeapOf(Work work) {
  const size_t bytes = gBytes;
  const size_t blocks = gBlocks;
  work();
  return {gBytes - bytes, gBlocks - blocks};
}

void Line(const char* what, size_t bytes) {
  std::cout << what << ": " << bytes << " bytes (" << static_cast<double>(bytes) / (1024.0 * 1024.0) << " MiB)\n";
}

void Line(const char* what, Usage usage) {
  std::cout << what << ": " << usage.bytes << " bytes in " << usage.blocks << " blocks ("
            << static_cast<double>(usage.bytes) / (1024.0 * 1024.0) << " MiB)\n";
}

// The application object wants a log; the report keeps none.
class NoLog final : public pvex::LogFile {
 public:
  void Start(const std::string&) override {}
  void Append(const std::string&) override {}
  void AppendBatch(const std::vector<std::string>&) override {}
};

}  // namespace

// Every allocation of this program is counted.
void* operator new(size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

int main() {
  using pvex::CDevice;
  using pvex::DeviceTable;
  std::cout.setf(std::ios::fixed);
  std::cout.precision(2);
  std::cout << "pvex memory report (" << sizeof(void*) * 8 << "-bit build)\n";

  Line("sizeof(CModuleApp)", sizeof(pvex::CModuleApp));
  Line("sizeof(DeviceTable)", sizeof(DeviceTable));
  Line("sizeof(CDevice)", sizeof(CDevice));
  Line("sizeof(CInputThread) + sizeof(COutputThread) + sizeof(CSendKeysThread)",
       sizeof(pvex::CInputThread) + sizeof(pvex::COutputThread) + sizeof(pvex::CSendKeysThread));

  // The application object as the library's load constructs it: an empty device table, both
  // libraries tried by their relative names (absent here), no workers yet.
  {
    NoLog log;
    std::unique_ptr<pvex::CModuleApp> app;
    Usage appUsage = HeapOf([&] {
      pvex::ModuleServices services;
      services.log = &log;
      services.driverLibraryName = "qxmodules\\absent_driver";
      services.keyNameLibraryName = "qxmodules\\absent_gauge";
      app = std::make_unique<pvex::CModuleApp>(std::move(services));
    });
    appUsage.bytes -= sizeof(pvex::CModuleApp);
    appUsage.blocks -= 1;
    Line("heap of a new CModuleApp beyond the object", appUsage);
  }

  std::unique_ptr<CDevice> device;
  Usage usage = HeapOf([&] { device = std::make_unique<CDevice>(); });
  usage.bytes -= sizeof(CDevice);
  usage.blocks -= 1;
  Line("heap of a default CDevice beyond the object", usage);
  device.reset();

  std::unique_ptr<DeviceTable> table;
  usage = HeapOf([&] { table = std::make_unique<DeviceTable>(); });
  usage.bytes -= sizeof(DeviceTable);
  usage.blocks -= 1;
  Line("heap of an empty DeviceTable beyond the object", usage);

  // A full table and its snapshot, as far as the address space allows (a 32-bit process may
  // run out before 256 devices of about a megabyte each).
  size_t devices = 0;
  usage = HeapOf([&] {
    for (; devices < pvex::kMaxDevices; ++devices) {
      table->devices[devices].reset(new (std::nothrow) CDevice());
      if (!table->devices[devices]) break;
    }
  });
  std::cout << "devices allocated: " << devices << " of " << pvex::kMaxDevices << "\n";
  Line("heap of these devices", usage);
  bool complete = true;
  usage = HeapOf([&] { complete = table->TakeSnapshot(); });
  Line("heap of their snapshot", usage);
  if (!complete) std::cout << "the snapshot could not be allocated in full\n";
  return 0;
}
