#include "net/kit/core/Core.h"

#include "net/kit/core/CoreSettings.h"
#include "net/kit/threads/SpinTest.h"
#include "net/kit/threads/ThreadedMode.h"

namespace Corvane {

namespace {
constexpr uint32_t kSchedulerWorkerCount = 1;
// Changed under the instance lock.
uint32_t gLiveCores = 0;
}  // namespace

Core::Core() {
  if (IsSchedulerThreadEnabled() && !IsThreadSafetyEnabled()) SetThreadSafetyEnabled(true);
  // A caller's hold on the instance lock stays balanced across the switch: a lock taken
  // while inert is never left, and one taken for real is left for real.
  SetThreadedMode(IsThreadSafetyEnabled());
  ++gLiveCores;
  registration_.SetObject(this);
  scheduler_ = new Scheduler(kSchedulerLockLevel, nullptr);
  if (scheduler_ == nullptr) return;
  if (IsSchedulerThreadEnabled()) scheduler_->GetWorkerThreads()->Start(kSchedulerWorkerCount);
  components_ = new SystemComponents;
  if (components_ == nullptr || components_->GetCoreGroup() == nullptr) return;
  ScopedCS hold(scheduler_->GetExecutionLock());
  components_->GetCoreGroup()->Initialize();
}

Core::~Core() {
  if (components_ != nullptr && scheduler_ != nullptr) {
    {
      ScopedCS hold(scheduler_->GetExecutionLock());
      components_->Terminate();
    }
    components_->TestState(SpinTest::kNoTimeout);
  }
  if (components_ != nullptr) components_->Release();
  components_ = nullptr;
  delete scheduler_;
  scheduler_ = nullptr;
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

Core* Core::GetInstance() {
  InstanceControl* control = InstanceControl::GetInstance(kSlot, 0);
  return control != nullptr ? static_cast<Core*>(control->GetObject()) : nullptr;
}

uint32_t Core::GetLiveCount() { return gLiveCores; }

}  // namespace Corvane
