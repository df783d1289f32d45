#pragma once

// Requests from the main thread to the workers: "Test" on an input's FS Keys or Offsets page
// (the input worker performs the input's actions on its own thread, so the simulator's event
// call stays on that thread) and "Identify card" (the output worker flashes a card's lamps and
// displays).
//
// How a request travels: the configuration window (main thread) posts it into a queue of
// WorkerRequests, which the application owns and the workers reach through WorkerContext. A
// worker looks at its queue once per pass: while the queue is empty that is one relaxed load
// of an atomic count, no lock. When the count is not zero it takes the requests out under the
// queue's mutex, one at a time, and carries each out outside the lock. A queue holds a few
// requests; posting into a full one fails, and the window beeps.
//
// A request names its device by slot and by address. The worker looks the slot up when it
// takes the request and drops the request when another device (or none) is there now: the
// device table changes only while the workers are paused, and a request taken afterwards is
// not carried out on a device the user did not choose.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace pvex {

class CDevice;

// Which actions of an input a test performs.
enum class InputTestKind : uint8_t {
  kFsKeys,   // the press event once (not multiplied), its file, then the release event
  kOffsets,  // the press action once, then the release action
};

struct InputTestRequest {
  size_t slot = 0;
  const CDevice* device = nullptr;
  size_t line = 0;
  InputTestKind kind = InputTestKind::kFsKeys;
};

struct IdentifyRequest {
  size_t slot = 0;
  const CDevice* device = nullptr;
};

// A bounded first-in first-out queue: Post on the main thread, Take on the worker's.
template <class Request, size_t kCapacity>
class RequestQueue {
 public:
  // False when the queue is full.
  bool Post(const Request& request) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (count_.load(std::memory_order_relaxed) == kCapacity) return false;
    requests_[(first_ + count_.load(std::memory_order_relaxed)) % kCapacity] = request;
    count_.fetch_add(1, std::memory_order_release);
    return true;
  }

  // The worker's look in every pass: no lock.
  bool Pending() const { return count_.load(std::memory_order_relaxed) != 0; }

  // The oldest request, or nullopt when there is none.
  std::optional<Request> Take() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (count_.load(std::memory_order_relaxed) == 0) return std::nullopt;
    const Request request = requests_[first_];
    first_ = (first_ + 1) % kCapacity;
    count_.fetch_sub(1, std::memory_order_relaxed);
    return request;
  }

 private:
  std::mutex mutex_;  // guards requests_ and first_, and every change of count_
  std::array<Request, kCapacity> requests_{};
  size_t first_ = 0;
  std::atomic<size_t> count_{0};
};

struct WorkerRequests {
  static constexpr size_t kCapacity = 8;
  RequestQueue<InputTestRequest, kCapacity> inputTests;  // taken by the input worker
  RequestQueue<IdentifyRequest, kCapacity> identify;     // taken by the output worker
};

}  // namespace pvex
