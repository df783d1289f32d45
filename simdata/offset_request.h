#pragma once

#include <cstdint>

namespace pvex {

// One read or write of simulator data by offset number or raw address.
enum OffsetRequestKind : uint32_t {
  kReadOffset = 1,
  kReadAddress = 2,
  kWriteOffset = 3,
  kWriteAddress = 4,
};

struct OffsetRequest {
  uint32_t kind;    // OffsetRequestKind; any other value does nothing
  uint32_t offset;  // offset number (kinds 1, 3) or raw 32-bit address (kinds 2, 4)
  uint32_t size;    // bytes to copy
  void* data;       // destination of a read, source of a write
};

// The offset map as its callers (the input and output workers) see it. Requests from different
// threads are serialised inside: one completes before the next starts.
class OffsetMap {
 public:
  virtual ~OffsetMap() = default;
  virtual void ProcessOffsetRequest(OffsetRequest* request) = 0;
};

}  // namespace pvex
