#pragma once

// Fault containment for calls into code the module does not own (the simulator's panel table,
// its memory behind the offset map): a hardware fault inside the call ends the call instead of
// the process.
//
//   if (!GuardedCall([&] { host.ReadVariable(&record); })) { /* it faulted: go on with zero */ }
//
// Win32: a vectored exception handler takes an access violation (or an in-page error) raised on
// a thread while it is inside a guard, resumes the thread in a recovery routine that jumps back
// to the guard's entry (__builtin_setjmp / __builtin_longjmp) and restores the thread's SEH
// chain head, which the abandoned frames may have changed. POSIX: a SIGSEGV / SIGBUS handler
// jumps back with siglongjmp; a fault outside any guard goes to the handler that was installed
// before ours (or to the default action), so it still ends the process as before.
//
// The handlers are installed at the first guarded call. Guards nest; each thread has its own.
//
// What a recovery costs the caller: the callback is abandoned at the fault, so objects it
// created are not destroyed and locks it took stay taken. Guard only plain calls into foreign
// code, with no lock or owning object of ours between the guard and the fault. The callback
// must not throw. A stack overflow is not contained.

#include <type_traits>

namespace pvex {

using GuardedCallback = void (*)(void* context) noexcept;

// Runs callback(context) on the calling thread. True when it returned, false when a hardware
// fault happened inside it. Any thread.
[[nodiscard]] bool GuardedCall(GuardedCallback callback, void* context);

template <typename Callable>
[[nodiscard]] bool GuardedCall(Callable&& callable) {
  using Plain = std::remove_reference_t<Callable>;
  return GuardedCall([](void* context) noexcept { (*static_cast<Plain*>(context))(); },
                     const_cast<void*>(static_cast<const void*>(&callable)));
}

}  // namespace pvex
