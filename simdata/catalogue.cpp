/*
 * Looks up entries in the two fixed catalogues by index, exact name or id, with one template each
 * serving both entry types. Name and id searches scan linearly from entry 0 and return the first
 * match, so a repeated event id finds its earliest name.
 */
#include "simdata/catalogue.h"

namespace pvex {
namespace {

// N comes from the array type, so an index past the end yields null instead of reading beyond the
// array.
template <typename Entry, size_t N>
const Entry* At(const Entry (&catalogue)[N], size_t index) {
  return index < N ? &catalogue[index] : nullptr;
}

template <typename Entry, size_t N>
int IndexByName(const Entry (&catalogue)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (name == catalogue[i].name) return static_cast<int>(i);
  }
  return kNotInCatalogue;
}

template <typename Entry, size_t N>
int IndexById(const Entry (&catalogue)[N], uint32_t id) {
  for (size_t i = 0; i < N; ++i) {
    if (catalogue[i].id == id) return static_cast<int>(i);
  }
  return kNotInCatalogue;
}

}  // namespace

const EventEntry* EventAt(size_t index) { return At(kEventCatalogue, index); }
const TokenEntry* TokenAt(size_t index) { return At(kTokenCatalogue, index); }
int EventIndexByName(std::string_view name) { return IndexByName(kEventCatalogue, name); }
int TokenIndexByName(std::string_view name) { return IndexByName(kTokenCatalogue, name); }
int EventIndexById(uint32_t id) { return IndexById(kEventCatalogue, id); }
int TokenIndexById(uint32_t id) { return IndexById(kTokenCatalogue, id); }

}  // namespace pvex
