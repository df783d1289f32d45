#include "engine/send_keys_thread.h"

#include "platform/clock.h"

namespace pvex {

CSendKeysThread::CSendKeysThread(void* owner, uint32_t userValue, WorkerContext& context)
    : CThreadDerived(owner, userValue, context.log, context.clock != nullptr ? *context.clock : SystemClock()),
      context_(context) {}

CSendKeysThread::~CSendKeysThread() { KillBeforeDestruction(); }

void CSendKeysThread::WorkStep() {
  if (!PassGate(&lastPassTime_)) return;
}

}  // namespace pvex
