/*
 * Gives one shared wait cursor whose Begin and End do nothing.
 */
#include "platform/wait_cursor.h"

namespace pvex {
namespace {

class NoWaitCursor final : public WaitCursor {
 public:
  void Begin() override {}
  void End() override {}
};

}  // namespace

WaitCursor& PlatformWaitCursor() {
  static NoWaitCursor cursor;
  return cursor;
}

}  // namespace pvex
