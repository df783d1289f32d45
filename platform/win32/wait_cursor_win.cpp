#include <windows.h>

#include "platform/wait_cursor.h"

namespace pvex {
namespace {

// Nested Begin calls keep the cursor that was there before the first one.
class HourglassCursor final : public WaitCursor {
 public:
  void Begin() override {
    if (depth_++ == 0) previous_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  }
  void End() override {
    if (depth_ > 0 && --depth_ == 0) SetCursor(previous_);
  }

 private:
  int depth_ = 0;
  HCURSOR previous_ = nullptr;
};

}  // namespace

WaitCursor& PlatformWaitCursor() {
  static HourglassCursor cursor;
  return cursor;
}

}  // namespace pvex
