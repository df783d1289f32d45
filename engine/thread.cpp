/*
 * Runs a worker thread that takes commands from a queue guarded by the process-wide lock and woken
 * through an auto-reset event. Start creates the thread and posts the started command; Run, Pause
 * and Stop post their commands, which ThreadBody reads through WaitCommand, running one work step
 * for each wait that times out while the worker is running. The handle, id, queue and exit code
 * are shared by the main thread and the worker. The worker clears them itself in EndOfThread,
 * while Stop and Kill collect them from the main thread. Kill and Stop wait outside the lock, so
 * the worker can still take its commands.
 */
#include "engine/thread.h"

#include "platform/log_file.h"
#include "platform/message_boxes.h"
#include "platform/process_lock.h"
#include "platform/string_format.h"
#include "platform/system_error.h"

namespace pvex {

void CThreadException::ReportError(MessageBoxes& boxes) const { boxes.Show(message_, std::string(), kBoxOk); }

CThread::CThread(void* owner, uint32_t userValue, Clock& clock) : owner_(owner), userValue_(userValue), clock_(clock) {}

// Kills first, without the lock, because Kill waits for the thread's end and the ending thread
// takes the lock itself; only then are the event closed and the handle fields cleared.
CThread::~CThread() {
  KillBeforeDestruction();
  ScopedProcessLock lock;
  commandEvent_.Close();
  ForgetThread();
}

void CThread::KillBeforeDestruction() {
  // A thread that outlives its forced end (POSIX, a step that does not return) is waited for:
  // destroying the object under it would be worse than waiting.
  while (IsAlive()) {
    // Retries until IsAlive is false; each Kill waits up to 2000 ms, and its failures are
    // swallowed so the destructor does not throw.
    try {
      Kill(0, /*noThrow=*/true);
    } catch (...) {
    }
  }
}

// Clears the fields without closing the handle; callers close it first or keep it in a local, as
// Kill does.
void CThread::ForgetThread() {
  thread_ = nullptr;
  threadId_ = 0;
}

bool CThread::IsAlive() {
  ScopedProcessLock lock;
  uint32_t code = 0;
  // A forgotten handle, or one whose exit code cannot be read, counts as not alive.
  return thread_ != nullptr && GetNativeThreadExitCode(thread_, &code) && code == kThreadStillActive;
}

uint32_t CThread::exitCode() {
  ScopedProcessLock lock;
  return exitCode_;
}

uint32_t CThread::threadId() {
  ScopedProcessLock lock;
  return threadId_;
}

void CThread::Start() {
  ScopedProcessLock lock;
  // Start already holds the process lock when IsAlive takes it again, so this code relies on that
  // lock being re-entrant.
  if (IsAlive()) throw CThreadException(this, "Thread is already started!", CThreadException::kAlreadyStarted);
  // A handle left by an ended thread that Stop never collected is closed before the new one
  // replaces it.
  if (thread_ != nullptr) CloseThreadHandle(thread_);
  ForgetThread();
  // The new thread starts with an empty queue and no kill pending from an earlier run.
  queue_.clear();
  killRequested_ = false;
  uint32_t error = 0;
  // The event is created on the first Start of a worker with notifications and reused later;
  // without notifications PostCommand queues nothing.
  if (notifications_ && !commandEvent_.IsCreated() && !commandEvent_.Create(&error)) {
    throw CThreadException(this, ErrorMessageText(error), CThreadException::kEventNotCreated);
  }
  thread_ = CreateNativeThread(&CThread::ThreadEntryPoint, this, stackSize_, &threadId_, &error);
  if (thread_ == nullptr) throw CThreadException(this, ErrorMessageText(error), CThreadException::kThreadNotCreated);
  std::string errorText;
  // Without the started signal the thread would never be woken, so it is ended at once and Start
  // throws.
  if (!PostCommand(kCommandStarted, &errorText)) {
    // On POSIX the forced end only asks: the thread must see the kill at its next command.
    killRequested_ = true;
    uint32_t ignored = 0;
    (void)TerminateNativeThread(thread_, 0xFFFFFFFF, &ignored);
    CloseThreadHandle(thread_);
    ForgetThread();
    throw CThreadException(this, errorText, CThreadException::kPostFailed);
  }
}

// Records the body's result as the exit code and drops the handle before the thread returns.
uint32_t CThread::ThreadEntryPoint(void* self) {
  auto* thread = static_cast<CThread*>(self);
  const uint32_t result = thread->ThreadBody();
  thread->EndOfThread(result);
  return result;
}

// After Kill has taken the handle, thread_ is null here, so that handle is not closed twice.
void CThread::EndOfThread(uint32_t exitCode) {
  ScopedProcessLock lock;
  if (thread_ != nullptr) CloseThreadHandle(thread_);
  ForgetThread();
  queue_.clear();
  exitCode_ = exitCode;
}

bool CThread::PostCommand(uint32_t command, std::string* errorText) {
  ScopedProcessLock lock;
  // Run, Pause and Stop then post nothing and report success.
  if (!notifications_ || !commandEvent_.IsCreated() || command == 0) return true;
  // Example: pause posted while pause is last in the queue leaves one pause; pause, run, pause
  // keeps all three.
  if (!queue_.empty() && queue_.back() == command) return true;
  queue_.push_back(command);
  uint32_t error = 0;
  // One Set wakes one wait, and WaitCommand drains every queued command before it waits again, so
  // commands posted under a single signal are all taken.
  if (!commandEvent_.Set(&error)) {
    if (errorText != nullptr) *errorText = ErrorMessageText(error);
    return false;
  }
  return true;
}

void CThread::Run() {
  ScopedProcessLock lock;
  std::string errorText;
  if (!PostCommand(kCommandRun, &errorText)) throw CThreadException(this, errorText, CThreadException::kPostFailed);
}

void CThread::Pause() {
  ScopedProcessLock lock;
  std::string errorText;
  if (!PostCommand(kCommandPause, &errorText)) throw CThreadException(this, errorText, CThreadException::kPostFailed);
}

uint32_t CThread::WaitCommand(uint32_t waitMs) {
  for (;;) {
    {
      ScopedProcessLock lock;
      if (!queue_.empty()) {
        const uint32_t command = queue_.front();
        queue_.pop_front();
        return command;
      }
    }
    // The lock is released before waiting so the main thread can post; a signal loops back to take
    // the command, and a signal with an empty queue just waits again.
    if (commandEvent_.Wait(waitMs) == WaitResult::kTimeout) return kCommandTick;
  }
}

bool CThread::CommandPending() {
  ScopedProcessLock lock;
  return !queue_.empty();
}

std::deque<uint32_t> CThread::QueuedCommandsForTesting() {
  ScopedProcessLock lock;
  return queue_;
}

bool CThread::Stop(uint32_t* exitCode, int checks) {
  {
    ScopedProcessLock lock;
    // A thread that has already ended is collected at once, its exit code read from the handle
    // while one is held.
    if (!IsAlive()) {
      if (thread_ != nullptr) {
        uint32_t code = exitCode_;
        if (GetNativeThreadExitCode(thread_, &code)) exitCode_ = code;
        CloseThreadHandle(thread_);
      }
      if (exitCode != nullptr) *exitCode = exitCode_;
      ForgetThread();
      return true;
    }
    std::string errorText;
    if (!PostCommand(kCommandStop, &errorText)) {
      if (exitCode != nullptr) *exitCode = exitCode_;
      throw CThreadException(this, errorText, CThreadException::kPostFailed);
    }
  }
  // Polls without the lock so the worker can take the stop and run EndOfThread. Example: checks 30
  // waits about 3 s at most; -1 waits until the end.
  for (int check = 0; IsAlive() && (checks < 0 || check < checks); ++check) clock_.SleepMs(100);
  ScopedProcessLock lock;
  uint32_t code = exitCode_;
  // When EndOfThread has already cleared the handle, the exit code it stored is used; a thread
  // still running after the checks gives false.
  if (thread_ != nullptr && GetNativeThreadExitCode(thread_, &code)) {
    if (exitCode != nullptr) *exitCode = code;
    return code != kThreadStillActive;
  }
  if (exitCode != nullptr) *exitCode = exitCode_;
  return exitCode_ != kThreadStillActive;
}

void CThread::Kill(uint32_t exitCode, bool noThrow) {
  ThreadHandle thread = nullptr;
  {
    ScopedProcessLock lock;
    // With no thread held only the exit code is recorded; OnKill is not called.
    if (thread_ == nullptr) {
      exitCode_ = exitCode;
      queue_.clear();
      return;
    }
    uint32_t error = 0;
    killRequested_ = true;
    // With noThrow a failed termination still goes on to wait, since the kill flag may end the
    // thread at its next command.
    if (!TerminateNativeThread(thread_, exitCode, &error)) {
      if (!noThrow) throw CThreadException(this, ErrorMessageText(error), CThreadException::kKillFailed);
    }
    // Kill owns the handle from here on, so that the thread's own clean-up leaves it alone.
    thread = thread_;
    ForgetThread();
  }
  // Waiting happens outside the lock: a thread that ends by itself (POSIX) needs the lock to
  // take its next command.
  const bool ended = WaitForNativeThreadEnd(thread, 2000);
  {
    ScopedProcessLock lock;
    if (!ended) {
      // The thread still runs (a step that does not return): keep its handle, so that it is
      // not forgotten while it may still use this object.
      thread_ = thread;
      if (!noThrow) throw CThreadException(this, ErrorMessageText(LastErrorCode()), CThreadException::kKillFailed);
      exitCode_ = exitCode;
      return;
    }
    uint32_t code = exitCode;
    // The thread's own exit code wins when it can be read; otherwise the code passed to Kill.
    exitCode_ = GetNativeThreadExitCode(thread, &code) ? code : exitCode;
    CloseThreadHandle(thread);
    queue_.clear();
  }
  // Runs outside the lock, only after the thread has ended.
  OnKill();
}

bool CThread::SetPriority(int priority) {
  ScopedProcessLock lock;
  return thread_ != nullptr && SetNativeThreadPriority(thread_, priority);
}

CThreadDerived::CThreadDerived(void* owner, uint32_t userValue, LogFile* log, Clock& clock)
    : CThread(owner, userValue, clock), log_(log) {
  // Only this worker turns notifications on, so only it gets a command event and queued commands.
  notifications_ = true;
}

void CThreadDerived::Pause() {
  CThread::Pause();
  // A step that is running ends before the caller goes on; later ticks see the queued pause.
  std::lock_guard<std::mutex> waitForStep(stepMutex_);
}

bool CThreadDerived::PassGate(uint32_t* lastPass) {
  const uint32_t now = clock().NowMs();
  // Unsigned subtraction keeps the gap right across a wrap of the millisecond clock. Example: last
  // 4294967290, now 5 gives 11, so the gate opens.
  if (now - *lastPass < 10) return false;
  *lastPass = now;
  return true;
}

void CThreadDerived::RunStepIfDue() {
  std::lock_guard<std::mutex> step(stepMutex_);
  // A waiting command (a pause, a stop) goes first: no step may start once a pause is posted.
  if (!running_.load() || CommandPending()) return;
  try {
    WorkStep();
  } catch (...) {
    // A step's exception is logged with the last system error text, or dropped without a log, and
    // the loop keeps running.
    if (log_ != nullptr) {
      log_->Append(StringPrintf("\nThreadWorker caused the following Exception:\n%s\n",
                                ErrorMessageText(LastErrorCode()).c_str()));
    }
  }
}

uint32_t CThreadDerived::ThreadBody() {
  NameCurrentThreadForDebugger(ThreadName());
  for (;;) {
    const uint32_t command = WaitCommand(waitTime_);
    // Checked after every wait, before the command, so a thread that outlived a forced end returns
    // 0 at its next command or tick.
    if (killRequested_.load()) return 0;
    switch (command) {
      case kCommandTick:
        RunStepIfDue();
        break;
      case kCommandStarted:
        // Started leaves the worker idle; steps begin only after Run.
        running_ = false;
        break;
      case kCommandRun:
        running_ = true;
        SetCurrentThreadPriority(kThreadPriorityAboveNormal);
        break;
      case kCommandPause:
        running_ = false;
        SetCurrentThreadPriority(kThreadPriorityNormal);
        break;
      case kCommandStop:
        running_ = false;
        SetCurrentThreadPriority(kThreadPriorityNormal);
        // Returning ends the loop; ThreadEntryPoint then runs EndOfThread.
        return 0;
      default:
        // An unknown command stops the steps until the next Run.
        running_ = false;
        break;
    }
  }
}

}  // namespace pvex
