#include <signal.h>

#include <csetjmp>

#include "platform/guarded_call.h"

namespace pvex {
namespace {

// One guard entry on the calling thread's stack; the innermost one is current.
struct GuardFrame {
  sigjmp_buf recovery;
  GuardFrame* previous;
};

thread_local GuardFrame* tCurrentGuard = nullptr;

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS};
struct sigaction gPreviousActions[2];

struct sigaction& PreviousAction(int signal) { return gPreviousActions[signal == SIGSEGV ? 0 : 1]; }

// Hands a fault that no guard takes to whoever handled it before us.
void ForwardFault(int signal, siginfo_t* info, void* userContext) {
  const struct sigaction& previous = PreviousAction(signal);
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, userContext);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signal);
    return;
  }
  // The default action: put it back and let the signal arrive again once this handler returns
  // (it stays blocked until then), which ends the process as if we had never been there.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void OnFault(int signal, siginfo_t* info, void* userContext) {
  GuardFrame* guard = tCurrentGuard;
  if (guard == nullptr) {
    ForwardFault(signal, info, userContext);
    return;
  }
  // The guard's jump buffer does not carry the signal mask (saving it costs a system call on
  // every guarded call), so the signal this handler blocks is unblocked here.
  sigset_t faultSignal;
  sigemptyset(&faultSignal);
  sigaddset(&faultSignal, signal);
  pthread_sigmask(SIG_UNBLOCK, &faultSignal, nullptr);
  siglongjmp(guard->recovery, 1);
}

void InstallFaultHandlers() {
  for (const int signal : kFaultSignals) {
    struct sigaction action = {};
    action.sa_sigaction = &OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &PreviousAction(signal));
  }
}

}  // namespace

bool GuardedCall(GuardedCallback callback, void* context) {
  static const bool installed = (InstallFaultHandlers(), true);
  (void)installed;

  GuardFrame guard;
  guard.previous = tCurrentGuard;
  if (sigsetjmp(guard.recovery, /*savemask=*/0) != 0) {
    tCurrentGuard = guard.previous;
    return false;
  }
  tCurrentGuard = &guard;
  callback(context);
  tCurrentGuard = guard.previous;
  return true;
}

}  // namespace pvex
