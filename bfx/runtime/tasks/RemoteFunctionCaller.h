#pragma once
// The worker that runs a function (then a callback) on a thread of its own, "BFX
// multicore", woken by an auto-reset event: several calls made while it is busy collapse
// into one further run. The function and callback are exchanged under a small lock of the
// worker, since the host may set them while the worker reads them.
//
//   bfx::RemoteFunctionCaller* worker = bfx::RemoteFunctionCallerThread::Create();
//   worker->Call(&Drain, &FrameDone);   // returns at once
//   delete worker;                      // waits for the running function to end

#include <atomic>

#include "bfx/runtime/memory/MemoryObject.h"
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

namespace bfx {

using RemoteFunction = void (*)();

class RemoteFunctionCaller : public MemoryObject {
 public:
  virtual ~RemoteFunctionCaller() = default;
  /// Runs `function` and then `callback` (may be null) on the worker; a null function is ignored.
  virtual void Call(RemoteFunction function, RemoteFunction callback) = 0;
};

class RemoteFunctionCallerThread final : public RemoteFunctionCaller {
 public:
  /// The thread's name.
  static constexpr const char* kThreadName = "BFX multicore";

  /// A started worker, or null when the thread cannot be made.
  static RemoteFunctionCallerThread* Create();
  ~RemoteFunctionCallerThread() override;
  void Call(RemoteFunction function, RemoteFunction callback) override;

 private:
  RemoteFunctionCallerThread() = default;
  static uint32_t ThreadMain(void* self);
  void Loop();

  platform::Thread thread_;
  platform::Event wake_{platform::EventReset::Auto};
  platform::CriticalSection callLock_;  // guards function_ and callback_
  RemoteFunction function_ = nullptr;
  RemoteFunction callback_ = nullptr;
  std::atomic<bool> quit_{false};
};

}  // namespace bfx
