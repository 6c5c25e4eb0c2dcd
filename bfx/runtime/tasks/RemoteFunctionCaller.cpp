/*
 * Runs posted functions on one thread. Call stores the pair under callLock_ and signals the event;
 * Loop wakes, copies the pair out and runs it. Only the latest pair is kept, so if B and C are
 * posted while A runs, C runs once and B never does.
 */
#include "bfx/runtime/tasks/RemoteFunctionCaller.h"

#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

RemoteFunctionCallerThread* RemoteFunctionCallerThread::Create() {
  RemoteFunctionCallerThread* worker = new (kCategorySystem) RemoteFunctionCallerThread();
  if (!worker->thread_.Start(kThreadName, &ThreadMain, worker)) {
    // The destructor returns early here, as no thread is running to be joined.
    delete worker;
    return nullptr;
  }
  return worker;
}

RemoteFunctionCallerThread::~RemoteFunctionCallerThread() {
  if (!thread_.IsRunning()) return;
  // Release: the worker that sees quit_ stops at its next wake, after the function it runs.
  quit_.store(true, std::memory_order_release);
  // Wakes a worker asleep in Wait, which would otherwise never see quit_ and leave Join waiting
  // forever.
  wake_.Signal();
  thread_.Join();
}

void RemoteFunctionCallerThread::Call(RemoteFunction function, RemoteFunction callback) {
  if (function == nullptr) return;
  {
    const platform::ScopedLock lock(callLock_);
    function_ = function;
    callback_ = callback;
  }
  wake_.Signal();
}

uint32_t RemoteFunctionCallerThread::ThreadMain(void* self) {
  static_cast<RemoteFunctionCallerThread*>(self)->Loop();
  return 0;
}

void RemoteFunctionCallerThread::Loop() {
  for (;;) {
    wake_.Wait();
    // Acquire: pairs with the release in the destructor.
    if (quit_.load(std::memory_order_acquire)) return;
    RemoteFunction function;
    RemoteFunction callback;
    {
      const platform::ScopedLock lock(callLock_);
      function = function_;
      callback = callback_;
    }
    // Run outside callLock_, so Call need not wait for a long function to end.
    function();
    if (callback != nullptr) callback();
  }
}

}  // namespace bfx
