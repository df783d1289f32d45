/*
 * Supplies the POSIX classes root: one shared instance whose every lookup returns false, leaving
 * the value untouched.
 */
#include "platform/classes_root.h"

namespace pvex {
namespace {

class NoClassesRoot final : public ClassesRoot {
 public:
  bool ReadDefaultValue(const std::string& /*key*/, std::string* /*value*/) override { return false; }
};

}  // namespace

ClassesRoot& PlatformClassesRoot() {
  static NoClassesRoot root;
  return root;
}

}  // namespace pvex
