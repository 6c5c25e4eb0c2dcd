#include "engine/render/dx11/PCDX11WorkerQueues.h"

#include "engine/render/dx11/PCDX11InternalResource.h"

namespace zyn {
namespace {
constexpr size_t kWorkerStackBytes = 0x4000;
constexpr uint32_t kPauseMs = 1;
}  // namespace

PCDX11WorkerQueues::PCDX11WorkerQueues() = default;

PCDX11WorkerQueues::~PCDX11WorkerQueues() { Stop(); }

bool PCDX11WorkerQueues::Start() {
  if (worker_.IsRunning()) return true;
  return worker_.Start("DX11Worker", &WorkerMain, this, {.stackBytes = kWorkerStackBytes});
}

void PCDX11WorkerQueues::Stop() {
  if (!worker_.IsRunning()) return;
  PushRelease(ReleaseEntry{nullptr, true});
  worker_.Join();
}

void PCDX11WorkerQueues::QueueCreate(PCDX11AsyncCreateResource* resource, uintptr_t argument) {
  createFree_.Acquire();
  {
    platform::ScopedLock lock(lock_);
    const uint32_t index = createWrite_ % kCreateQueueSize;
    createWrite_ = (createWrite_ + 1) % kCreateQueueSize;
    creates_[index] = CreateEntry{resource, argument};
    resource->queueIndex = index;
  }
  unfinished_.fetch_add(1, std::memory_order_acq_rel);
  createPending_.Release();
  work_.Signal();
}

void PCDX11WorkerQueues::PromoteCreate(PCDX11AsyncCreateResource* resource) {
  platform::ScopedLock lock(lock_);
  const uint32_t index = resource->queueIndex;
  if (index == kNotQueued || index == createRead_) return;
  std::swap(creates_[index], creates_[createRead_]);
  resource->queueIndex = createRead_;
  if (PCDX11AsyncCreateResource* displaced = creates_[index].resource) displaced->queueIndex = index;
}

bool PCDX11WorkerQueues::CancelCreate(PCDX11AsyncCreateResource* resource) {
  platform::ScopedLock lock(lock_);
  const uint32_t index = resource->queueIndex;
  if (index == kNotQueued) return false;
  // The entry stays for the worker to skip. The resource leaves the ring for good: a second
  // cancel must not clear whatever request later takes this slot, and nothing will clear its
  // pending flag now that the worker never runs it.
  creates_[index].resource = nullptr;
  resource->queueIndex = kNotQueued;
  resource->ClearPending();
  return true;
}

void PCDX11WorkerQueues::QueueRelease(platform::d3d::RecordedObject* object) {
  // A null entry would read as nothing to release; the worker ends only on the stop request.
  if (object == nullptr) return;
  PushRelease(ReleaseEntry{object, false});
}

void PCDX11WorkerQueues::PushRelease(ReleaseEntry entry) {
  releaseFree_.Acquire();
  {
    platform::ScopedLock lock(lock_);
    releases_[releaseWrite_ % kReleaseQueueSize] = entry;
    releaseWrite_ = (releaseWrite_ + 1) % kReleaseQueueSize;
  }
  unfinished_.fetch_add(1, std::memory_order_acq_rel);
  releasePending_.Release();
  work_.Signal();
}

bool PCDX11WorkerQueues::IsIdle() const { return unfinished_.load(std::memory_order_acquire) == 0; }

uint32_t PCDX11WorkerQueues::WorkerMain(void* context) {
  static_cast<PCDX11WorkerQueues*>(context)->Run();
  return 0;
}

void PCDX11WorkerQueues::Run() {
  for (;;) {
    // Creations first; the event is set after every push, so a push after these checks wakes the wait.
    if (createPending_.Acquire(0)) {
      RunOneCreate();
      unfinished_.fetch_sub(1, std::memory_order_acq_rel);
    } else if (releasePending_.Acquire(0)) {
      const bool goOn = RunOneRelease();
      unfinished_.fetch_sub(1, std::memory_order_acq_rel);
      if (!goOn) return;
    } else {
      work_.Wait();
    }
  }
}

void PCDX11WorkerQueues::RunOneCreate() {
  CreateEntry entry;
  {
    platform::ScopedLock lock(lock_);
    entry = creates_[createRead_];
    if (entry.resource != nullptr) entry.resource->queueIndex = kNotQueued;
    createRead_ = (createRead_ + 1) % kCreateQueueSize;
  }
  createFree_.Release();
  if (entry.resource != nullptr) {
    entry.resource->ASyncCreate(entry.argument);
    creations_.fetch_add(1, std::memory_order_relaxed);
    entry.resource->ClearPending();
  }
  releasesInRow_ = 0;
}

bool PCDX11WorkerQueues::RunOneRelease() {
  const ReleaseEntry entry = releases_[releaseRead_];
  if (entry.stop) return false;
  entry.object->Release();
  releaseRead_ = (releaseRead_ + 1) % kReleaseQueueSize;
  releaseFree_.Release();
  releasesDone_.fetch_add(1, std::memory_order_relaxed);
  if (++releasesInRow_ == kReleasesBeforePause) {
    platform::SleepMs(kPauseMs);
    pauses_.fetch_add(1, std::memory_order_relaxed);
    releasesInRow_ = 0;
  }
  return true;
}

}  // namespace zyn
