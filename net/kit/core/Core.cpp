#include "net/kit/core/Core.h"

#include <atomic>

#include "net/kit/core/CoreSettings.h"
#include "net/kit/threads/SpinTest.h"
#include "net/kit/threads/ThreadedMode.h"

namespace Corvane {

namespace {
constexpr uint32_t kSchedulerWorkerCount = 1;
// Changed under the instance lock.
uint32_t gLiveCores = 0;
// The registered core, read without the instance lock: code that runs under the
// scheduler's execution lock looks it up, and the instance lock comes before that one.
std::atomic<Core*> gRegisteredCore{nullptr};
}  // namespace

Core::Core() {
  if (IsSchedulerThreadEnabled() && !IsThreadSafetyEnabled()) SetThreadSafetyEnabled(true);
  // A caller's hold on the instance lock stays balanced across the switch: a lock taken
  // while inert is never left, and one taken for real is left for real.
  SetThreadedMode(IsThreadSafetyEnabled());
  ++gLiveCores;
  registration_.SetObject(this);
  gRegisteredCore.store(this, std::memory_order_release);
  scheduler_ = new Scheduler(kSchedulerLockLevel, nullptr);
  if (scheduler_ == nullptr) return;
  if (IsSchedulerThreadEnabled()) scheduler_->GetWorkerThreads()->Start(kSchedulerWorkerCount);
  callContexts_ = new CallContextRegister(*scheduler_);
  securityContexts_ = new ThreadVariable<SecurityContextList>;
  components_ = new SystemComponents;
  if (components_ == nullptr || components_->GetCoreGroup() == nullptr) return;
  if (callContexts_ != nullptr) components_->GetCoreGroup()->AddComponent(callContexts_);
  ScopedCS hold(scheduler_->GetExecutionLock());
  components_->GetCoreGroup()->Initialize();
  // A group initialises its members as its state is read: read once, so the register
  // starts (and queues its expiry job) with the core.
  components_->GetCoreGroup()->GetState();
}

Core::~Core() {
  if (components_ != nullptr && scheduler_ != nullptr) {
    {
      ScopedCS hold(scheduler_->GetExecutionLock());
      components_->Terminate();
    }
    components_->TestState(SpinTest::kNoTimeout);
    if (callContexts_ != nullptr && components_->GetCoreGroup() != nullptr) components_->GetCoreGroup()->RemoveComponent(callContexts_);
  }
  // Gone from the core before it goes, so the calls it cancels do not look for it.
  CallContextRegister* callContexts = callContexts_;
  callContexts_ = nullptr;
  if (callContexts != nullptr) callContexts->Release();
  if (components_ != nullptr) components_->Release();
  components_ = nullptr;
  // The worker stops first; then nothing else reaches the scheduler while it goes.
  if (scheduler_ != nullptr && scheduler_->GetWorkerThreads() != nullptr) scheduler_->GetWorkerThreads()->Stop();
  Scheduler* scheduler = scheduler_;
  scheduler_ = nullptr;
  delete scheduler;
  delete securityContexts_;
  securityContexts_ = nullptr;
  gRegisteredCore.store(nullptr, std::memory_order_release);
  --gLiveCores;
}

Core* Core::Acquire() {
  ScopedCS hold(GetInstanceLock());
  if (Core* core = GetInstance()) {
    core->AddRef();
    return core;
  }
  auto* core = new Core;
  return core;
}

void Core::ReleaseInstance() {
  ScopedCS hold(GetInstanceLock());
  if (Core* core = GetInstance()) core->Release();
}

Core* Core::GetInstance() { return gRegisteredCore.load(std::memory_order_acquire); }

CriticalSection* Core::GetMainLock() {
  Core* core = GetInstance();
  return core != nullptr && core->scheduler_ != nullptr ? &core->scheduler_->GetExecutionLock() : nullptr;
}

uint32_t Core::GetLiveCount() { return gLiveCores; }

}  // namespace Corvane
