#pragma once

namespace pvex {

// Pausing and resuming the three workers around a change of the device table. PauseWorkers
// returns once no work step is in progress; after it, no worker touches a device until
// RunWorkers. Main thread only.
class WorkerControl {
 public:
  virtual ~WorkerControl() = default;
  virtual void PauseWorkers() = 0;
  virtual void RunWorkers() = 0;
};

}  // namespace pvex
