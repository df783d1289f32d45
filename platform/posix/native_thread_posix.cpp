#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/native_thread.h"

namespace pvex {

// A POSIX thread behind a Windows-like handle: a reference-counted record shared by the handle
// and the running thread, so that either may go first.
struct NativeThreadObject {
  pthread_t thread{};
  ThreadEntry entry = nullptr;
  void* argument = nullptr;
  std::atomic<int> references{2};
  std::atomic<uint32_t> systemThreadId{0};
  std::mutex mutex;
  std::condition_variable ended;
  uint32_t exitCode = kThreadStillActive;  // guarded by mutex
  bool cancelled = false;                        // guarded by mutex
  uint32_t forcedExitCode = 0;                   // guarded by mutex
};

namespace {

uint32_t SystemThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void Release(NativeThreadObject* object) {
  if (object->references.fetch_sub(1) == 1) delete object;
}

// Marks the thread ended on every way out of its entry; a thread that was asked to end by force
// reports the exit code it was given.
class EndOfThread {
 public:
  explicit EndOfThread(NativeThreadObject* object) : object_(object) {}
  ~EndOfThread() {
    {
      std::lock_guard<std::mutex> guard(object_->mutex);
      object_->exitCode = object_->cancelled ? object_->forcedExitCode : result;
    }
    object_->ended.notify_all();
    Release(object_);
  }
  EndOfThread(const EndOfThread&) = delete;
  EndOfThread& operator=(const EndOfThread&) = delete;
  uint32_t result = 0;

 private:
  NativeThreadObject* object_;
};

void* ThreadStart(void* argument) {
  auto* object = static_cast<NativeThreadObject*>(argument);
  object->systemThreadId = SystemThreadId();
  EndOfThread end(object);
  end.result = object->entry(object->argument);
  return nullptr;
}

bool SetPriorityOf(uint32_t systemThreadId, int priority) {
  if (systemThreadId == 0) return false;
  // Linux gives each thread its own nice value; a higher priority is a lower nice value.
  return setpriority(PRIO_PROCESS, static_cast<id_t>(systemThreadId), -priority) == 0;
}

}  // namespace

ThreadHandle CreateNativeThread(ThreadEntry entry, void* argument, uint32_t stackSize, uint32_t* threadId,
                                uint32_t* error) {
  auto* object = new NativeThreadObject;
  object->entry = entry;
  object->argument = argument;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize != 0) pthread_attr_setstacksize(&attributes, stackSize);
  const int result = pthread_create(&object->thread, &attributes, ThreadStart, object);
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    delete object;
    if (error != nullptr) *error = static_cast<uint32_t>(result);
    return nullptr;
  }
  if (threadId != nullptr) {
    // The id is the kernel's; wait briefly until the thread has published it.
    while (object->systemThreadId.load() == 0) {
      std::lock_guard<std::mutex> guard(object->mutex);
      if (object->exitCode != kThreadStillActive) break;
      sched_yield();
    }
    *threadId = object->systemThreadId.load();
  }
  return object;
}

bool GetNativeThreadExitCode(ThreadHandle thread, uint32_t* exitCode) {
  if (thread == nullptr) return false;
  std::lock_guard<std::mutex> guard(thread->mutex);
  *exitCode = thread->exitCode;
  return true;
}

bool TerminateNativeThread(ThreadHandle thread, uint32_t exitCode, uint32_t* error) {
  if (thread == nullptr) {
    if (error != nullptr) *error = EINVAL;
    return false;
  }
  std::lock_guard<std::mutex> guard(thread->mutex);
  if (thread->exitCode != kThreadStillActive) return true;
  thread->cancelled = true;
  thread->forcedExitCode = exitCode;
  return true;
}

bool WaitForNativeThreadEnd(ThreadHandle thread, uint32_t timeoutMs) {
  if (thread == nullptr) return true;
  std::unique_lock<std::mutex> guard(thread->mutex);
  return thread->ended.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                [thread] { return thread->exitCode != kThreadStillActive; });
}

bool SetNativeThreadPriority(ThreadHandle thread, int priority) {
  if (thread == nullptr) return false;
  return SetPriorityOf(thread->systemThreadId.load(), priority);
}

bool SetCurrentThreadPriority(int priority) { return SetPriorityOf(SystemThreadId(), priority); }

void CloseThreadHandle(ThreadHandle thread) {
  if (thread != nullptr) Release(thread);
}

uint32_t CurrentThreadId() { return SystemThreadId(); }

void NameCurrentThreadForDebugger(const char* name) {
  char shortName[16] = {};
  for (size_t i = 0; i + 1 < sizeof shortName && name[i] != '\0'; ++i) shortName[i] = name[i];
  pthread_setname_np(pthread_self(), shortName);
}

}  // namespace pvex
