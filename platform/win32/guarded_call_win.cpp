#include <windows.h>

#include <cstdint>

#include "platform/guarded_call.h"

// The i686 build only. mingw has no __try. A vectored handler, called before any frame-based handler, redirects a
// faulting thread that is inside a guard to Recover, which runs on a small stack of its own
// inside the guard's frame and jumps back into GuardedCall.

namespace pvex {
namespace {

struct GuardFrame {
  void* recovery[5];  // __builtin_setjmp buffer
  GuardFrame* previous;
  void* sehHead;    // the thread's SEH chain head at the guard's entry
  bool recovering;  // set once the handler has redirected the thread
  alignas(16) uint8_t recoveryStack[512];
};

DWORD gGuardSlot = TLS_OUT_OF_INDEXES;  // TLS slot of the innermost guard of each thread

// The head of the thread's SEH chain, the first word of its thread information block.
void* SehHead() {
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}
void SetSehHead(void* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

[[noreturn]] void Recover(GuardFrame* guard) { __builtin_longjmp(guard->recovery, 1); }

// Access violations and their kin. Illegal instructions count too: code that has gone astray
// executes garbage, and Wine under an i386 emulator reports a bad memory access as one.
bool IsHardwareFault(DWORD code) {
  return code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_IN_PAGE_ERROR || code == EXCEPTION_ILLEGAL_INSTRUCTION ||
         code == EXCEPTION_PRIV_INSTRUCTION;
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
  if (!IsHardwareFault(exception->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  const DWORD lastError = GetLastError();
  auto* guard = static_cast<GuardFrame*>(TlsGetValue(gGuardSlot));
  SetLastError(lastError);
  // A fault in the recovery itself is not taken again: it would loop.
  if (guard == nullptr || guard->recovering) return EXCEPTION_CONTINUE_SEARCH;
  guard->recovering = true;
  CONTEXT* context = exception->ContextRecord;
  // Enter Recover(guard) as if called, on the guard's own stack: the faulting stack may be the
  // fault.
  auto* top = reinterpret_cast<void**>(guard->recoveryStack + sizeof guard->recoveryStack);
  top -= 2;  // the return address, then the argument
  top[0] = nullptr;
  top[1] = guard;
  context->Esp = reinterpret_cast<DWORD>(top);
  context->Eip = reinterpret_cast<DWORD>(&Recover);
  return EXCEPTION_CONTINUE_EXECUTION;
}

void InstallFaultHandler() {
  gGuardSlot = TlsAlloc();
  AddVectoredExceptionHandler(/*first=*/1, &OnException);
}

}  // namespace

bool GuardedCall(GuardedCallback callback, void* context) {
  static const bool installed = (InstallFaultHandler(), true);
  (void)installed;
  if (gGuardSlot == TLS_OUT_OF_INDEXES) {
    callback(context);
    return true;
  }

  GuardFrame guard;
  guard.previous = static_cast<GuardFrame*>(TlsGetValue(gGuardSlot));
  guard.sehHead = SehHead();
  guard.recovering = false;
  if (__builtin_setjmp(guard.recovery) != 0) {
    SetSehHead(guard.sehHead);
    TlsSetValue(gGuardSlot, guard.previous);
    return false;
  }
  TlsSetValue(gGuardSlot, &guard);
  callback(context);
  TlsSetValue(gGuardSlot, guard.previous);
  return true;
}

}  // namespace pvex
