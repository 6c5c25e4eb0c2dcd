#pragma once
// A named operating-system thread.
//
//   platform::Thread worker;
//   worker.Start("FileSystem", &FileSystemThreadMain, context, {.stackBytes = 64 * 1024,
//                                                              .startSuspended = true});
//   worker.Resume();
//   ...
//   worker.Join();
//
// Names are cut to the 15 characters the kernel keeps.

#include <cstddef>
#include <cstdint>

namespace platform {

/// Entry function of a thread; its return value becomes the thread's exit code.
using ThreadFunction = uint32_t (*)(void* context);

struct ThreadOptions {
  /// Minimum stack size in bytes; 0 takes the system default.
  size_t stackBytes = 0;
  /// When set the thread waits at its start until Resume is called.
  bool startSuspended = false;
};

class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins a started thread that was not joined
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  /// Creates the thread; false when the system refuses it.
  bool Start(const char* name, ThreadFunction function, void* context, ThreadOptions options = {});
  /// Lets a thread created suspended run; does nothing otherwise.
  void Resume();
  /// Waits for the thread to end and returns its exit code.
  uint32_t Join();
  /// True between a successful Start and Join.
  bool IsRunning() const { return started_; }

  struct State;  // shared with the new thread's entry

 private:
  State* state_ = nullptr;
  bool started_ = false;
};

/// Names the calling thread (as shown by debuggers and `ps -L`).
void SetCurrentThreadName(const char* name);
/// Names the thread with the given kernel id in this process (kCurrentThreadId: the
/// calling thread); false when there is no such thread.
bool SetThreadNameById(uint32_t threadId, const char* name);
/// Stands for the calling thread where a thread id is asked for.
constexpr uint32_t kCurrentThreadId = 0xFFFFFFFFu;
/// The kernel's id of the calling thread.
uint32_t GetCurrentThreadId();
/// Gives up the rest of the time slice.
void YieldThread();
/// Sleeps at least the given milliseconds.
void SleepMs(uint32_t milliseconds);

}  // namespace platform
