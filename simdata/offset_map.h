#pragma once

// The offset map: turns offset numbers (0x0000 to 0x2FFFF) into simulator data.
//
// Most offsets are places in the simulator's GLOBAL module at fixed distances from its base;
// others are computed on demand from token variables into a scratch area of the map; a few
// are areas the module owns (two user areas of 65536 bytes, one of 89). Writes to some offsets
// also send simulator events (the write effects). The tables live in offset_map.cpp.
//
// Threads: the input worker (writes) and the output worker (reads) call ProcessOffsetRequest;
// requests are serialised by mutex_, so one request (translation, copy, write effects) completes
// before the next starts. The host's SendEvent and ReadVariable are called with mutex_ held.
// The work of a request runs inside a fault guard taken after the lock: a fault in the
// simulator's code or memory ends the request (a read then gives zeros) and the lock is
// released as usual, so the next request does not wait forever.
//
// Byte rules, one place (CopyOut / CopyIn in offset_map.cpp):
// - simulator memory and raw addresses are range-checked for the whole request first; a range
//   that fails is skipped without a message (a read leaves the caller's buffer as it was);
// - a module area (scratch or user area) gives at most the bytes it holds from the translated
//   place on: a longer read gets zeros beyond them, a longer write stores only what fits.
//   Example: an 8-byte read of the 16-bit 088C gives its two bytes, then six zero bytes.
// - with GLOBAL or FLIGHT not loaded, the offsets placed in them are unreadable and unwritable.

#include <cstdint>
#include <memory>
#include <mutex>

#include "simdata/offset_request.h"
#include "simdata/simulator_host.h"

namespace pvex {

namespace offset_map_rows {
enum class ScratchKind : uint8_t;  // which scratch area a computed offset fills
struct ComputeRule;                // how it computes the value
}  // namespace offset_map_rows

class HostOffsetMap final : public OffsetMap {
 public:
  static constexpr uint32_t kUserAreaSize = 65536;
  static constexpr uint32_t kSmallUserAreaSize = 89;

  // host outlives the map.
  explicit HostOffsetMap(SimulatorHost& host);
  ~HostOffsetMap() override;
  HostOffsetMap(const HostOffsetMap&) = delete;
  HostOffsetMap& operator=(const HostOffsetMap&) = delete;

  // Any thread. A null request, or a null data pointer with a non-zero size, does nothing.
  void ProcessOffsetRequest(OffsetRequest* request) override;

  // Module stop: drops the text copy of the identity offsets (any thread).
  void Release();

  // The 16-bit scratch value, where latched writes land.
  uint16_t WordResultForTesting();

 private:
  // Where a translated offset lands. checked: simulator memory, range-checked before each copy;
  // otherwise a module area of which `extent` bytes from `address` on belong to the offset.
  struct Target {
    uint8_t* address;
    uint32_t extent;
    bool checked;
  };
  enum RequestMode : uint32_t { kModeNone = 0, kModeWrite = 1, kModeRead = 2 };

  // The scratch areas, one each for the whole module; a computed offset returns one of them.
  struct Scratch {
    alignas(8) uint8_t byteResult[1];
    alignas(8) uint8_t wordResult[2];
    alignas(8) uint8_t dwordResult[4];
    alignas(8) uint8_t qwordResult[8];
    alignas(8) uint8_t floatResult[4];
    alignas(8) uint8_t rawResult[8];
    alignas(8) uint8_t textCopy[6];
  };

  // The request's work; mutex_ held, inside the fault guard.
  void ProcessLocked(OffsetRequest& request);
  Target TranslateOffset(uint32_t offset);
  void RunWriteEffects(uint32_t offset);

  // The parts of the translation; each returns whether it mapped the offset.
  bool TranslateComputed(uint32_t offset, Target* target);
  bool TranslateEngine(uint32_t offset, Target* target);
  bool TranslateLocation(uint32_t offset, Target* target);
  void LatchWrite();

  using ScratchKind = offset_map_rows::ScratchKind;
  using ComputeRule = offset_map_rows::ComputeRule;
  Target Compute(const ComputeRule& rule, ScratchKind kind, uint32_t engineIndex);
  Target ScratchTarget(ScratchKind kind);
  void StoreInteger(ScratchKind kind, int64_t value);
  double ReadValue(uint32_t tokenId);
  uint64_t ReadValueBits(uint32_t tokenId);
  void CopyText(uint32_t tokenId);
  bool TextNotEmpty(uint32_t tokenId);
  bool EngineSelected();
  uint8_t* SimulatorPlace(uint8_t* base, int32_t distance) const;

  static void CopyOut(const Target& target, void* data, uint32_t size);
  static void CopyIn(const Target& target, const void* data, uint32_t size);

  std::mutex mutex_;  // Serialises requests; guards everything below.
  SimulatorHost& host_;
  uint32_t requestMode_ = kModeNone;
  const void* writeData_ = nullptr;
  uint32_t writeSize_ = 0;
  Scratch scratch_ = {};
  std::unique_ptr<uint8_t[]> userArea1_;
  std::unique_ptr<uint8_t[]> userArea2_;
  uint8_t smallUserArea_[kSmallUserAreaSize] = {};
};

}  // namespace pvex
