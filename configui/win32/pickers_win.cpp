#include "configui/win32/pickers_win.h"

namespace pvex {
namespace {

// Until the picker dialog exists every pick is cancelled, which leaves a page unchanged.
class NoPickers final : public Pickers {
 public:
  std::optional<size_t> Pick(Catalogue /*catalogue*/) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Pickers> MakePickers(HWND /*owner*/) { return std::make_unique<NoPickers>(); }

}  // namespace pvex
