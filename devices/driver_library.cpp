/*
 * Implements the card driver over a loaded library's procedures. The constructor hands the holder
 * the procedure names in X-macro order. Each method binds its procedure by index, casts it to its
 * signature and calls it, or returns no value when it is not bound.
 */
#include "devices/driver_library.h"

namespace pvex {
namespace {

// Gives each procedure a pointer type, such as DetectHIDFunction for int (PVEX_STDCALL*)(int*,
// DeviceIdentity*, int), which PVEX_CALL_DRIVER casts the bound address to.
#define PVEX_DRIVER_TYPE(name, type) using name##Function = type;
PVEX_DRIVER_PROCEDURES(PVEX_DRIVER_TYPE)
#undef PVEX_DRIVER_TYPE

}  // namespace

// The names come in the Procedure enum's order, so kDetectHID, index 0, selects "DetectHID".
DriverLibrary::DriverLibrary()
    : holder_({
#define PVEX_DRIVER_NAME(name, type) #name,
          PVEX_DRIVER_PROCEDURES(PVEX_DRIVER_NAME)
#undef PVEX_DRIVER_NAME
      }) {
}

// Binds the procedure and calls it, or returns nothing when it is not bound.
#define PVEX_CALL_DRIVER(name, ...)                                                  \
  auto procedure = reinterpret_cast<name##Function>(holder_.Bind(k##name));          \
  if (procedure == nullptr) return std::nullopt;                                     \
  return procedure(__VA_ARGS__)

std::optional<int> DriverLibrary::DetectHID(int* count, DeviceIdentity* identities) {
  // The trailing 0 fills the reserved third parameter; ReadInputData passes it the same way.
  PVEX_CALL_DRIVER(DetectHID, count, identities, 0);
}

std::optional<int> DriverLibrary::RetrieveStatus(DeviceIdentity* identity, DeviceStatus* status) {
  PVEX_CALL_DRIVER(RetrieveStatus, identity, status);
}

std::optional<int> DriverLibrary::ReadInputData(DeviceIdentity* identity, uint8_t* states) {
  PVEX_CALL_DRIVER(ReadInputData, identity, states, 0);
}

std::optional<int> DriverLibrary::WriteDirectOutput(DeviceIdentity* identity, int port, const uint32_t* words) {
  PVEX_CALL_DRIVER(WriteDirectOutput, identity, port, words);
}

std::optional<int> DriverLibrary::WriteMuxOutput(DeviceIdentity* identity, int port, const uint32_t* words) {
  PVEX_CALL_DRIVER(WriteMuxOutput, identity, port, words);
}

std::optional<int> DriverLibrary::WriteDisplayOutput(DeviceIdentity* identity, int port, const char* text,
                                                     uint8_t level) {
  PVEX_CALL_DRIVER(WriteDisplayOutput, identity, port, text, level);
}

std::optional<int> DriverLibrary::CloseDevices(int count, DeviceIdentity* identities) {
  PVEX_CALL_DRIVER(CloseDevices, count, identities);
}

#undef PVEX_CALL_DRIVER

}  // namespace pvex
