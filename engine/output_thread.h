#pragma once

#include <cstdint>

#include "engine/thread.h"
#include "engine/worker_context.h"

namespace pvex {

class COutputThread : public CThreadDerived {
 public:
  // owner: the application object (kept, not used); context: what the work step reaches.
  COutputThread(void* owner, uint32_t userValue, WorkerContext& context);
  ~COutputThread() override;

  // One pass, run by the command loop while the worker is set running; public for tests.
  void WorkStep() override;

 protected:
  const char* ThreadName() const override { return "DoOutputThread"; }

 private:
  uint32_t lastPassTime_ = 0;
  WorkerContext& context_;
};

}  // namespace pvex
