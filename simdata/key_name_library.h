#pragma once

#include <cstdint>
#include <string>

#include "platform/library_holder.h"
#include "simdata/catalogue.h"

namespace pvex {

// Translates event ids of obsolete configuration files into names, through the key-name gauge
// library or a fake. Main thread only (the reader runs with the workers paused).
class KeyNameSource {
 public:
  virtual ~KeyNameSource() = default;

  // The name the gauge knows for event `id`, provided `catalogue` (count entries) holds that
  // name too; empty when it does not, or when the library or its lookup is missing.
  [[nodiscard]] virtual std::string GetKeyName(uint32_t id, const EventEntry* catalogue, uint32_t count) = 0;
};

// The library name the module loads the gauge by, relative to the simulator's folder.
inline constexpr const char* kKeyNameLibraryName = "qxmodules\\moxen";

// The gauge library `moxen`, held by the application object from its construction to its
// destruction. GetKeyName is bound by name at its first use; the binding state is the holder's
// (0 not looked up, 1 missing, 2 bound).
class KeyNameLibrary final : public KeyNameSource {
 public:
  KeyNameLibrary();

  // Loads the library now; a failure is recorded in the holder, not reported.
  void Load(const std::string& name = kKeyNameLibraryName) { holder_.Load(name); }

  std::string GetKeyName(uint32_t id, const EventEntry* catalogue, uint32_t count) override;

  BindingState lookupState() const { return holder_.StateOf(kGetKeyName); }
  LibraryHolder& holder() { return holder_; }

 private:
  static constexpr size_t kGetKeyName = 0;

  LibraryHolder holder_;
};

}  // namespace pvex
