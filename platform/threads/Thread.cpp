/*
 * Runs a function on a pthread, with the start flag, the arguments and the exit code kept in a
 * heap State that both threads use. Start fills the State and creates the thread; ThreadEntry
 * names itself, waits until mayRun is set, then calls the function. Join reads the exit code only
 * after pthread_join, which orders that read after the write.
 */
#include "platform/threads/Thread.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {

// Lives as long as the Thread object; the new thread reads it only before it signals started.
struct Thread::State {
  pthread_t handle{};
  ThreadFunction function = nullptr;
  void* context = nullptr;
  char name[16] = {};
  std::mutex mutex;
  std::condition_variable resumed;
  bool mayRun = false;
  uint32_t exitCode = 0;
};

namespace {
void* ThreadEntry(void* argument) {
  auto* state = static_cast<Thread::State*>(argument);
  SetCurrentThreadName(state->name);
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate covers a Resume that comes before this wait: mayRun is then already true and
    // the missed notification does not matter.
    state->resumed.wait(lock, [state] { return state->mayRun; });
  }
  state->exitCode = state->function(state->context);
  return nullptr;
}
}  // namespace

Thread::~Thread() {
  if (started_) Join();
  delete state_;
}

bool Thread::Start(const char* name, ThreadFunction function, void* context, ThreadOptions options) {
  if (started_) return false;
  // A State left by an earlier run is reused, so Start works again after Join.
  if (!state_) state_ = new State;
  state_->function = function;
  state_->context = context;
  state_->mayRun = !options.startSuspended;
  memset(state_->name, 0, sizeof(state_->name));
  if (name != nullptr) memcpy(state_->name, name, strnlen(name, sizeof(state_->name) - 1));

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (options.stackBytes != 0) {
    const size_t minimum = static_cast<size_t>(PTHREAD_STACK_MIN);
    // pthread_attr_setstacksize rejects sizes below the minimum, so a smaller request is raised to
    // it.
    const size_t stack = options.stackBytes < minimum ? minimum : options.stackBytes;
    pthread_attr_setstacksize(&attributes, stack);
  }
  const int result = pthread_create(&state_->handle, &attributes, &ThreadEntry, state_);
  pthread_attr_destroy(&attributes);
  started_ = result == 0;
  return started_;
}

void Thread::Resume() {
  if (!started_) return;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->mayRun = true;
  }
  state_->resumed.notify_one();
}

uint32_t Thread::Join() {
  if (!started_) return 0;
  // Otherwise pthread_join would wait forever on a thread still held at its start.
  Resume();  // a suspended thread must run to end
  pthread_join(state_->handle, nullptr);
  started_ = false;
  return state_->exitCode;
}

void SetCurrentThreadName(const char* name) {
  char shortName[16] = {};
  // Copies at most 15 bytes, leaving the terminator; pthread_setname_np refuses longer names
  // instead of cutting them.
  if (name != nullptr) memcpy(shortName, name, strnlen(name, sizeof(shortName) - 1));
  pthread_setname_np(pthread_self(), shortName);
}

bool SetThreadNameById(uint32_t threadId, const char* name) {
  if (threadId == kCurrentThreadId || threadId == GetCurrentThreadId()) {
    SetCurrentThreadName(name);
    return true;
  }
  // Another thread of this process is named through its comm file.
  char path[64];
  snprintf(path, sizeof(path), "/proc/self/task/%u/comm", threadId);
  const int file = open(path, O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const size_t length = name != nullptr ? strnlen(name, 15) : 0;
  const bool written = write(file, name != nullptr ? name : "", length) == static_cast<ssize_t>(length);
  close(file);
  return written;
}

uint32_t GetCurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

void YieldThread() { sched_yield(); }

void SleepMs(uint32_t milliseconds) {
  // For 1500 ms this gives 1 s and 500000000 ns. An interrupted nanosleep writes the time left
  // back into request, so the loop sleeps only the remainder.
  timespec request{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&request, &request) != 0) {
  }
}

}  // namespace platform
