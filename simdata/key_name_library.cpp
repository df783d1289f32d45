/*
 * Resolves an event id to its catalogue name by binding the gauge library's GetKeyName export on
 * first use and copying the C string it returns; a missing binding or a null result gives an empty
 * string.
 */
#include "simdata/key_name_library.h"

#include "platform/calling_convention.h"

namespace pvex {
namespace {

using GetKeyNameFunction = const char*(PVEX_STDCALL*)(uint32_t id, const EventEntry* catalogue, uint32_t count);

}  // namespace

KeyNameLibrary::KeyNameLibrary() : holder_({"GetKeyName"}) {}

std::string KeyNameLibrary::GetKeyName(uint32_t id, const EventEntry* catalogue, uint32_t count) {
  // Slot 0 of the holder is the "GetKeyName" name given in the constructor.
  auto lookup = reinterpret_cast<GetKeyNameFunction>(holder_.Bind(kGetKeyName));
  if (lookup == nullptr) return {};
  const char* name = lookup(id, catalogue, count);
  return name != nullptr ? std::string(name) : std::string();
}

}  // namespace pvex
