/*
 * Holds one dynamic library and a table of procedure entries indexed in the constructor's order.
 * Load records the name and loads at once, Bind resolves each entry once and caches the outcome,
 * and Release frees an owned library and resets every entry.
 */
#include "platform/library_holder.h"

namespace pvex {

LibraryHolder::LibraryHolder(std::vector<const char*> procedureNames) {
  procedures_.reserve(procedureNames.size());
  for (const char* name : procedureNames) procedures_.push_back(Procedure{name});
}

LibraryHolder::~LibraryHolder() { Release(); }

void LibraryHolder::Load(const std::string& name) {
  name_ = name;
  LoadNow();
}

void LibraryHolder::LoadNow() {
  uint32_t error = 0;
  handle_ = LoadDynamicLibrary(name_, &error);
  ownsHandle_ = handle_ != nullptr;
  // A failed load always leaves a non-zero error, which keeps Bind from retrying it.
  lastLoadError_ = handle_ != nullptr ? 0 : (error != 0 ? error : kLoadErrorWithoutCode);
}

void* LibraryHolder::Bind(size_t procedure) {
  Procedure& entry = procedures_[procedure];
  if (entry.state == BindingState::kNotLookedUp) {
    // An empty name or a recorded load error skips the load, and the lookup goes to whatever
    // handle is held; a kMissing result is kept until Release.
    if (handle_ == nullptr && lastLoadError_ == 0 && !name_.empty()) LoadNow();
    entry.address = FindProcedure(handle_, entry.name);
    entry.state = entry.address != nullptr ? BindingState::kBound : BindingState::kMissing;
  }
  return entry.state == BindingState::kBound ? entry.address : nullptr;
}

void LibraryHolder::Release() {
  if (ownsHandle_) FreeDynamicLibrary(handle_);
  handle_ = nullptr;
  ownsHandle_ = false;
  for (Procedure& entry : procedures_) {
    entry.address = nullptr;
    entry.state = BindingState::kNotLookedUp;
  }
}

}  // namespace pvex
