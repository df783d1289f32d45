#include "engine/input_thread.h"

#include "platform/clock.h"

namespace pvex {

CInputThread::CInputThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      context_(context) {}

CInputThread::~CInputThread() { KillBeforeDestruction(); }

void CInputThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
}

}  // namespace pvex
