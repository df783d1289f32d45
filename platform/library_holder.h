#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"

namespace pvex {

// How far a procedure of a held library has been bound.
enum class BindingState : uint32_t { kNotLookedUp = 0, kMissing = 1, kBound = 2 };

// A library loaded by a relative name, with the procedures it serves bound by name at first use.
// The module holds two: the card driver and the key-name gauge. Not thread-safe: each procedure
// is bound by the thread that first uses it (the caller orders first uses, see the callers).
class LibraryHolder {
 public:
  // procedureNames: the names of the procedures, in the order their indices refer to.
  explicit LibraryHolder(std::vector<const char*> procedureNames);
  ~LibraryHolder();
  LibraryHolder(const LibraryHolder&) = delete;
  LibraryHolder& operator=(const LibraryHolder&) = delete;

  // Stores the name and loads the library at once. A failure is recorded, not reported.
  void Load(const std::string& name);

  // The procedure's address, looking it up at the first call: the library is loaded first if
  // it never was and no load error is recorded. Null unless the state is kBound.
  void* Bind(size_t procedure);
  BindingState StateOf(size_t procedure) const { return procedures_[procedure].state; }

  LibraryHandle handle() const { return handle_; }
  uint32_t lastLoadError() const { return lastLoadError_; }
  bool ownsHandle() const { return ownsHandle_; }
  const std::string& name() const { return name_; }

  // Frees the library if this holder owns it; every procedure goes back to kNotLookedUp.
  void Release();

 private:
  struct Procedure {
    const char* name;
    void* address = nullptr;
    BindingState state = BindingState::kNotLookedUp;
  };

  void LoadNow();

  LibraryHandle handle_ = nullptr;
  uint32_t lastLoadError_ = 0;
  bool ownsHandle_ = false;
  std::string name_;
  std::vector<Procedure> procedures_;
};

}  // namespace pvex
