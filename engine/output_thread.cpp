#include "engine/output_thread.h"

#include "platform/clock.h"

namespace pvex {

COutputThread::COutputThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      context_(context) {}

COutputThread::~COutputThread() { KillBeforeDestruction(); }

void COutputThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
}

}  // namespace pvex
