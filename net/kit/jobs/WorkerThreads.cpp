/*
 * Runs Work in a loop on each thread while the state is running. The lock keeps Start and Stop
 * from overlapping, while the loop itself reads just the atomic state.
 */
#include "net/kit/jobs/WorkerThreads.h"

#include <cstdio>

#include "engine/core/text/Utf16.h"

namespace Corvane {

namespace {
// Enough for the 16 fixed characters, at most 10 digits and the terminator, 27 in all.
constexpr size_t kWorkerNameBytes = 32;
}  // namespace

// A derived class has to stop in its own destructor, as its Work no longer exists here.
WorkerThreads::~WorkerThreads() {
  if (GetState() == kRunning) Stop();
}

bool WorkerThreads::Start(uint32_t count) {
  ScopedCS hold(lock_);
  if (GetState() != kStopped) return false;
  // Set before any thread starts, or Body's loop would end at once.
  state_.store(kRunning, std::memory_order_release);
  for (uint32_t i = 1; i <= count; ++i) {
    char name[kWorkerNameBytes];
    std::snprintf(name, sizeof(name), "WorkerThread ID %u", i);
    char16_t wide[kWorkerNameBytes];
    zyn::Utf8ToUtf16(name, -1, wide, static_cast<int>(kWorkerNameBytes));
    auto* thread = new ObjectThread<WorkerThreads, int>(wide, &WorkerThreads::Body, this, static_cast<int>(i));
    if (thread == nullptr) continue;
    threads_.push_back(thread);
    thread->Start();
  }
  return true;
}

bool WorkerThreads::Stop() {
  ScopedCS hold(lock_);
  if (GetState() != kRunning) return false;
  state_.store(kStopping, std::memory_order_release);
  for (ObjectThread<WorkerThreads, int>* thread : threads_) {
    thread->Join(ObjectThreadRoot::kInfinite);
    delete thread;
  }
  threads_.clear();
  state_.store(kStopped, std::memory_order_release);
  return true;
}

void WorkerThreads::Body(int /*index*/) {
  OnThreadStart();
  while (GetState() == kRunning) Work();
  OnThreadStop();
}

}  // namespace Corvane
