/*
 * Wraps Win32 threads behind opaque ThreadHandle values: CreateNativeThread starts an entry
 * function with one argument, and the other calls read the exit code, wait, set priority,
 * terminate or close that handle. The handle stays open until CloseThreadHandle, so exit codes can
 * still be read and waits made after the thread ends. A null handle makes most calls fail, while
 * waiting on it counts as already ended.
 */
#include <windows.h>

#include "platform/native_thread.h"

namespace pvex {
namespace {

struct StartRecord {
  ThreadEntry entry;
  void* argument;
};

// Copies the record and frees the heap copy before running the entry, so once CreateThread
// succeeds the new thread owns the record; the entry's return value becomes the thread's exit
// code.
DWORD WINAPI ThreadStart(void* argument) {
  StartRecord record = *static_cast<StartRecord*>(argument);
  delete static_cast<StartRecord*>(argument);
  return record.entry(record.argument);
}

HANDLE AsHandle(ThreadHandle thread) { return reinterpret_cast<HANDLE>(thread); }

}  // namespace

ThreadHandle CreateNativeThread(ThreadEntry entry, void* argument, uint32_t stackSize, uint32_t* threadId,
                                uint32_t* error) {
  auto* record = new StartRecord{entry, argument};
  DWORD id = 0;
  // A stackSize of 0 gives the default stack size.
  HANDLE thread = CreateThread(nullptr, stackSize, ThreadStart, record, 0, &id);
  // The thread never started, so the record it would have freed is freed here.
  if (thread == nullptr) {
    if (error != nullptr) *error = GetLastError();
    delete record;
    return nullptr;
  }
  if (threadId != nullptr) *threadId = id;
  return reinterpret_cast<ThreadHandle>(thread);
}

bool GetNativeThreadExitCode(ThreadHandle thread, uint32_t* exitCode) {
  DWORD code = 0;
  if (thread == nullptr || !GetExitCodeThread(AsHandle(thread), &code)) return false;
  *exitCode = code;
  return true;
}

bool TerminateNativeThread(ThreadHandle thread, uint32_t exitCode, uint32_t* error) {
  if (thread != nullptr && TerminateThread(AsHandle(thread), exitCode)) return true;
  if (error != nullptr) *error = thread != nullptr ? GetLastError() : ERROR_INVALID_HANDLE;
  return false;
}

bool WaitForNativeThreadEnd(ThreadHandle thread, uint32_t timeoutMs) {
  // A timeout or a failed wait both return false.
  return thread == nullptr || WaitForSingleObject(AsHandle(thread), timeoutMs) == WAIT_OBJECT_0;
}

bool SetNativeThreadPriority(ThreadHandle thread, int priority) {
  return thread != nullptr && SetThreadPriority(AsHandle(thread), priority) != 0;
}

bool SetCurrentThreadPriority(int priority) { return SetThreadPriority(GetCurrentThread(), priority) != 0; }

void CloseThreadHandle(ThreadHandle thread) {
  if (thread != nullptr) CloseHandle(AsHandle(thread));
}

uint32_t CurrentThreadId() { return GetCurrentThreadId(); }

void NameCurrentThreadForDebugger(const char* name) {
  // The debugger convention: exception 0x406D1388 with the name record, raised only when a
  // debugger is attached to take it (without one nothing would handle it).
  if (!IsDebuggerPresent()) return;
  struct {
    DWORD type;
    const char* name;
    DWORD threadId;
    DWORD flags;
  } info = {0x1000, name, GetCurrentThreadId(), 0};
  RaiseException(0x406D1388, 0, sizeof info / sizeof(ULONG_PTR), reinterpret_cast<const ULONG_PTR*>(&info));
}

}  // namespace pvex
