#pragma once

// The production card driver: the vendor's library "qxmodules\qxusb", loaded when the
// application object is constructed, its seven procedures bound by name at first use.
//
// Procedure list (one place; the X-macro below generates names, indices and signatures):
//   int DetectHID(int* count, DeviceIdentity* identities, int reserved /* 0 */);
//   int RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status);
//   int ReadInputData(DeviceIdentity* identity, unsigned char* states, int reserved /* 0 */);
//   int WriteDirectOutput(DeviceIdentity* identity, int port, const uint32_t* words);
//   int WriteMuxOutput(DeviceIdentity* identity, int port, const uint32_t* words);
//   int WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text, unsigned char level);
//   int CloseDevices(int count, DeviceIdentity* identities);
// All __stdcall, exported under their plain names.

#include <string>

#include "devices/card_driver.h"
#include "platform/calling_convention.h"
#include "platform/library_holder.h"

namespace pvex {

#define PVEX_DRIVER_PROCEDURES(X)                                                   \
  X(DetectHID, int (PVEX_STDCALL*)(int*, DeviceIdentity*, int))                     \
  X(RetrieveStatus, int (PVEX_STDCALL*)(DeviceIdentity*, DeviceStatus*))            \
  X(ReadInputData, int (PVEX_STDCALL*)(DeviceIdentity*, unsigned char*, int))       \
  X(WriteDirectOutput, int (PVEX_STDCALL*)(DeviceIdentity*, int, const uint32_t*))  \
  X(WriteMuxOutput, int (PVEX_STDCALL*)(DeviceIdentity*, int, const uint32_t*))     \
  X(WriteDisplayOutput, int (PVEX_STDCALL*)(DeviceIdentity*, int, const char*, unsigned char)) \
  X(CloseDevices, int (PVEX_STDCALL*)(int, DeviceIdentity*))

constexpr const char* kDriverLibraryName = "qxmodules\\qxusb";

class DriverLibrary final : public CardDriver {
 public:
  enum Procedure : size_t {
#define PVEX_DRIVER_INDEX(name, type) k##name,
    PVEX_DRIVER_PROCEDURES(PVEX_DRIVER_INDEX)
#undef PVEX_DRIVER_INDEX
    kProcedureCount
  };

  DriverLibrary();

  // Loads the library at once (construction of the application object).
  void Load(const std::string& name = kDriverLibraryName) { holder_.Load(name); }

  std::optional<int> DetectHID(int* count, DeviceIdentity* identities) override;
  std::optional<int> RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status) override;
  std::optional<int> ReadInputData(DeviceIdentity* identity, uint8_t* states) override;
  std::optional<int> WriteDirectOutput(DeviceIdentity* identity, int port, const uint32_t* words) override;
  std::optional<int> WriteMuxOutput(DeviceIdentity* identity, int port, const uint32_t* words) override;
  std::optional<int> WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text, uint8_t level) override;
  std::optional<int> CloseDevices(int count, DeviceIdentity* identities) override;

  LibraryHolder& holder() { return holder_; }

 private:
  LibraryHolder holder_;
};

}  // namespace pvex
