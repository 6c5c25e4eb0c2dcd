#pragma once
// A set of kit threads that each run the set's Work while the set runs.
//
//   class Pump : public Corvane::WorkerThreads { void Work() override { scheduler.Dispatch(100, 1); } };
//   pump.Start(1);   // "WorkerThread ID 1"
//   ...
//   pump.Stop();     // joins every thread
//
// States: 2 stopped (at construction), 0 running, 1 stopping.

#include <atomic>
#include <cstdint>
#include <vector>

#include "net/kit/memory/RootObject.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/kit/threads/ObjectThread.h"

namespace Corvane {

class WorkerThreads : public RootObject {
 public:
  enum State : uint32_t { kRunning = 0, kStopping = 1, kStopped = 2 };

  WorkerThreads() = default;
  /// Stops the threads still running.
  ~WorkerThreads() override;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  /// Starts `count` threads named "WorkerThread ID 1", 2, ...; false unless stopped.
  bool Start(uint32_t count);
  /// Joins every thread without limit; false unless running.
  bool Stop();

  State GetState() const { return state_.load(std::memory_order_acquire); }
  size_t GetThreadCount() const { return threads_.size(); }

 protected:
  virtual void OnThreadStart() {}
  virtual void OnThreadStop() {}
  /// One turn of a thread's work; called again while the set runs.
  virtual void Work() = 0;

 private:
  void Body(int index);

  CriticalSection lock_{kLockLevelDefault};
  // Read by the threads at each turn; acquire/release pairs it with Start and Stop.
  std::atomic<State> state_{kStopped};
  std::vector<ObjectThread<WorkerThreads, int>*> threads_;
};

}  // namespace Corvane
