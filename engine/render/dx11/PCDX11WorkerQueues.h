#pragma once
// The device manager's worker thread with its two rings: creations queued by any thread
// (1024 entries) and deferred final releases (8192). One critical section guards the write
// side, promotion and cancellation; counting semaphores bound each ring, so a producer
// waits while its ring is full. The worker is the rings' only reader.
//
//   queues.QueueCreate(shader, 0);     // the worker calls shader->ASyncCreate(0)
//   queues.QueueRelease(oldTexture);   // the worker drops the last reference
//   ...
//   queues.Stop();                     // ends and joins the worker

#include <atomic>
#include <cstdint>

#include "platform/d3d/RecordedObject.h"
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Event.h"
#include "platform/threads/Semaphore.h"
#include "platform/threads/Thread.h"

namespace zyn {

class PCDX11AsyncCreateResource;

constexpr uint32_t kCreateQueueSize = 1024;
constexpr uint32_t kReleaseQueueSize = 8192;
/// Releases in a row after which the worker pauses 1 ms.
constexpr uint32_t kReleasesBeforePause = 51;

class PCDX11WorkerQueues {
 public:
  PCDX11WorkerQueues();
  ~PCDX11WorkerQueues();  // stops the worker when running
  PCDX11WorkerQueues(const PCDX11WorkerQueues&) = delete;
  PCDX11WorkerQueues& operator=(const PCDX11WorkerQueues&) = delete;

  /// Starts the named worker thread; false when the system refuses it.
  bool Start();
  /// Queues a stop request behind everything queued and waits for the worker to end.
  void Stop();

  /// Queues the resource's creation (waits while 1024 are pending).
  void QueueCreate(PCDX11AsyncCreateResource* resource, uintptr_t argument);
  /// Moves a queued, not yet taken request to the front of the ring.
  void PromoteCreate(PCDX11AsyncCreateResource* resource);
  /// Drops a queued request the worker has not taken; true when it was queued (it is then
  /// no longer pending), false when it was not queued or the worker took it.
  bool CancelCreate(PCDX11AsyncCreateResource* resource);
  /// Hands an object to the worker for its final release (waits while 8192 are pending). A
  /// null object is ignored.
  void QueueRelease(platform::d3d::RecordedObject* object);

  /// Creations the worker ran, releases it made, and its 1 ms pauses.
  uint32_t GetCreationCount() const { return creations_.load(std::memory_order_relaxed); }
  uint32_t GetReleaseCount() const { return releasesDone_.load(std::memory_order_relaxed); }
  uint32_t GetPauseCount() const { return pauses_.load(std::memory_order_relaxed); }
  /// True when nothing is queued and the worker is not inside a creation or release.
  bool IsIdle() const;

 private:
  struct CreateEntry {
    PCDX11AsyncCreateResource* resource;
    uintptr_t argument;
  };
  struct ReleaseEntry {
    platform::d3d::RecordedObject* object;
    bool stop;  // the shutdown's request: ends the worker
  };
  static uint32_t WorkerMain(void* context);
  void Run();
  void RunOneCreate();
  bool RunOneRelease();  // false: the stop request
  void PushRelease(ReleaseEntry entry);

  CreateEntry creates_[kCreateQueueSize] = {};
  uint32_t createRead_ = 0;   // worker's, under the lock
  uint32_t createWrite_ = 0;  // under the lock
  platform::Semaphore createFree_{kCreateQueueSize, kCreateQueueSize};
  platform::Semaphore createPending_{0, kCreateQueueSize};
  ReleaseEntry releases_[kReleaseQueueSize] = {};
  uint32_t releaseRead_ = 0;  // the worker's alone
  uint32_t releaseWrite_ = 0;  // under the lock
  platform::Semaphore releaseFree_{kReleaseQueueSize, kReleaseQueueSize};
  platform::Semaphore releasePending_{0, kReleaseQueueSize};
  platform::CriticalSection lock_;
  platform::Event work_{platform::EventReset::Auto, false};  // set after every push
  platform::Thread worker_;
  // Requests pushed and not yet finished: counted before a push wakes the worker and dropped
  // only after the worker is done with it, so no moment between its take and its work reads
  // as idle.
  std::atomic<uint32_t> unfinished_{0};
  uint32_t releasesInRow_ = 0;  // worker's
  std::atomic<uint32_t> creations_{0};
  std::atomic<uint32_t> releasesDone_{0};
  std::atomic<uint32_t> pauses_{0};
};

}  // namespace zyn
