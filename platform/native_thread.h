#pragma once

#include <cstdint>

namespace pvex {

// One operating-system thread, as the worker base needs it: created running, with an exit code,
// a scheduling priority and forced termination. A handle stays valid until CloseThreadHandle,
// also after the thread has ended; the thread itself may close its own handle.
using ThreadHandle = struct NativeThreadObject*;
using ThreadEntry = uint32_t (*)(void* argument);

// The exit code of a thread that has not ended yet (STILL_ACTIVE).
constexpr uint32_t kThreadStillActive = 259;

// Thread priorities as the platform numbers them: 0 normal, 1 above normal.
constexpr int kThreadPriorityNormal = 0;
constexpr int kThreadPriorityAboveNormal = 1;

// Creates a thread that runs entry(argument) at once. stackSize 0 is the platform default.
// Returns null with *error on failure.
[[nodiscard]] ThreadHandle CreateNativeThread(ThreadEntry entry, void* argument, uint32_t stackSize,
                                              uint32_t* threadId, uint32_t* error);

// The exit code, kThreadStillActive while the thread runs; false if the handle is unusable.
bool GetNativeThreadExitCode(ThreadHandle thread, uint32_t* exitCode);

// Ends the thread by force with exitCode. Windows terminates it at once. POSIX has no safe
// forced termination (cancelling unwinds foreign frames and confuses the sanitizers), so there
// the thread's exit code is set to exitCode and the thread itself must end at its next chance:
// the worker base checks for a kill after every command. False with *error when it fails.
[[nodiscard]] bool TerminateNativeThread(ThreadHandle thread, uint32_t exitCode, uint32_t* error);

// Waits at most timeoutMs for the thread to end; true once it has.
bool WaitForNativeThreadEnd(ThreadHandle thread, uint32_t timeoutMs);

// Sets the thread's scheduling priority; false if the platform refuses.
bool SetNativeThreadPriority(ThreadHandle thread, int priority);

// Sets the calling thread's priority (the worker sets its own on run and pause).
bool SetCurrentThreadPriority(int priority);

void CloseThreadHandle(ThreadHandle thread);

uint32_t CurrentThreadId();

// Names the calling thread for a debugger (best effort).
void NameCurrentThreadForDebugger(const char* name);

}  // namespace pvex
