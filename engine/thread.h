#pragma once

// The worker-thread base: a thread that waits for commands on a small queue and, whenever no
// command arrives within its wait time, performs one step of work while it is set running.
//
//   CThread         thread handle, command event and queue; start, stop, kill
//   CThreadDerived  the command loop and the work step
//
// Threads: the main thread constructs, starts, runs, pauses, stops, kills and destroys a worker;
// the worker's own thread runs the command loop, its work steps and its end-of-thread clean-up.
// The process-wide lock (platform/process_lock.h) guards the handle, event, queue, exit code and
// priority; it is never held while waiting on the event, while sleeping in Stop or during a step.
//
// Pausing is safe for callers that delete devices: Pause posts the pause command and then waits
// until a work step in progress has ended (the step runs under stepMutex_), and a step starts
// only while no command is waiting, so after Pause returns no step runs until Run is handled.
// Pause never waits for a thread that has not started yet (the step lock is free then), which
// matters while the library loads under the loader lock.

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "platform/auto_reset_event.h"
#include "platform/clock.h"
#include "platform/native_thread.h"

namespace pvex {

class CThread;
class LogFile;
class MessageBoxes;

// Command codes of the queue.
constexpr uint32_t kCommandTick = 1;  // produced by WaitCommand, never queued
constexpr uint32_t kCommandStarted = 2;
constexpr uint32_t kCommandRun = 3;
constexpr uint32_t kCommandPause = 4;
constexpr uint32_t kCommandStop = 7;

// The exit code of a worker whose thread has never ended.
constexpr uint32_t kExitCodeNeverEnded = 0xFFFFFFFE;

// The failures of the worker base. Thrown by value and caught by reference (no caller has to
// delete it).
class CThreadException : public std::exception {
 public:
  enum Type : uint32_t {
    kThreadNotCreated = 1,
    kAlreadyStarted = 2,
    kKillFailed = 3,
    kEventNotCreated = 4,
    kPostFailed = 5,
  };

  CThreadException(CThread* thread, std::string message, uint32_t type)
      : thread_(thread), message_(std::move(message)), type_(type) {}

  CThread* thread() const { return thread_; }
  uint32_t type() const { return type_; }
  // A copy of the message text.
  std::string GetErrorMessage() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // Shows the message text in a box with an OK button.
  void ReportError(MessageBoxes& boxes) const;

 private:
  CThread* thread_;
  std::string message_;
  uint32_t type_;
};

class CThread {
 public:
  // owner and userValue are kept for the derived classes.
  CThread(void* owner, uint32_t userValue, Clock& clock = SystemClock());
  virtual ~CThread();
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Creates the thread and posts "started". Throws CThreadException.
  void Start();
  // Posts run / pause. Throw CThreadException type 5 when posting fails.
  void Run();
  virtual void Pause();
  // Posts stop and waits while the thread is alive, sleeping 100 ms at most `checks` times
  // (-1: no limit). True when the thread has ended; *exitCode gets its exit code.
  bool Stop(uint32_t* exitCode, int checks);
  // Ends the thread by force.
  void Kill(uint32_t exitCode, bool noThrow);
  // True while a thread is held and still running.
  bool IsAlive();
  bool SetPriority(int priority);

  // Appends a command and signals the event; the same command is never queued twice in a row.
  // Called with the process lock held.
  bool PostCommand(uint32_t command, std::string* errorText);
  // The next queued command, or kCommandTick after waitMs without one. Worker thread.
  uint32_t WaitCommand(uint32_t waitMs);

  uint32_t exitCode();
  uint32_t threadId();
  void* owner() const { return owner_; }
  uint32_t userValue() const { return userValue_; }

  // Commands waiting in the queue, for tests.
  std::deque<uint32_t> QueuedCommandsForTesting();

 protected:
  // The thread's body; its result becomes the exit code.
  virtual uint32_t ThreadBody() = 0;
  // Called after the thread was ended by force.
  virtual void OnKill() {}

  // True while a command waits in the queue.
  bool CommandPending();

  // Ends a thread that still runs; the most derived destructor calls it, before the members
  // that a work step uses are gone.
  void KillBeforeDestruction();

  Clock& clock() { return clock_; }
  bool notifications_ = false;

 private:
  static uint32_t ThreadEntryPoint(void* self);
  void EndOfThread(uint32_t exitCode);
  void ForgetThread();

  ThreadHandle thread_ = nullptr;
  AutoResetEvent commandEvent_;
  uint32_t threadId_ = 0;
  uint32_t stackSize_ = 0;
  uint32_t exitCode_ = kExitCodeNeverEnded;
  void* owner_;
  uint32_t userValue_;
  std::deque<uint32_t> queue_;
  Clock& clock_;

 protected:
  // Set by Kill; a thread that outlives the forced termination (POSIX) ends at its next command.
  std::atomic<bool> killRequested_{false};
};

class CThreadDerived : public CThread {
 public:
  CThreadDerived(void* owner, uint32_t userValue, LogFile* log, Clock& clock = SystemClock());

  // Posts pause, then waits until a work step in progress has ended.
  void Pause() override;

  bool running() const { return running_.load(); }
  uint32_t waitTime() const { return waitTime_; }

 protected:
  uint32_t ThreadBody() override;
  // One step of the worker's periodic work, on the worker's thread.
  virtual void WorkStep() = 0;
  // Names the worker's thread for a debugger; called on that thread when it starts.
  virtual const char* ThreadName() const = 0;

  // The gate every work step begins with: false when less than 10 ms passed since *lastPass,
  // else stores the current time there and returns true.
  bool PassGate(uint32_t* lastPass);

 private:
  void RunStepIfDue();

  uint32_t waitTime_ = 10;
  std::atomic<bool> running_{false};
  std::mutex stepMutex_;  // held by every work step; Pause waits on it
  LogFile* log_;
};

}  // namespace pvex
