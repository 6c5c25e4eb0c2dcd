#pragma once
// The library's thread base: a derived class gives Run; Start runs it on a new thread of
// the caller's priority with a 64 KiB stack, Join waits for it.
//
//   class Worker : public Feldra::ZThread { void Run() override; };
//   worker.Start("Worker"); ... worker.Join();

#include <atomic>
#include <cstdint>

#include "online/feldra/core/ZObject.h"
#include "platform/threads/Thread.h"

namespace Feldra {

class ZThread : public ZObject {
 public:
  /// Joins a thread still running, so no thread outlives its object.
  ~ZThread() override;

  /// Starts the thread; false when the system refuses it.
  bool Start(const char* name);
  /// Waits for a started thread to end; does nothing otherwise.
  void Join();
  /// Lowers (negative) or raises the thread's priority relative to normal; asked before
  /// the thread runs, it takes effect as the thread starts.
  void SetPriority(int32_t priority);
  /// The thread's kernel id, 0 until it runs.
  uint32_t GetThreadId() const { return threadId_.load(); }

 protected:
  virtual void Run() = 0;

 private:
  static uint32_t Entry(void* context);
  void ApplyPriority();

  platform::Thread thread_;
  std::atomic<uint32_t> threadId_{0};
  std::atomic<int32_t> priority_{0};
};

void SleepMicroseconds(uint32_t microseconds);
void SleepMilliseconds(uint32_t milliseconds);

}  // namespace Feldra
