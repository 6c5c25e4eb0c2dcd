#pragma once
// The kit's core for the current instance: it owns the scheduler, the call-context
// register and the root of the kit's components, and stands in slot 3 of the instance context. Users share it by
// reference.
//
//   Corvane::Core* core = Corvane::Core::Acquire();   // made with its scheduler if none
//   core->GetScheduler()->Queue(job);
//   ...
//   Corvane::Core::ReleaseInstance();                 // the last release destroys it
//
// Building it decides the locking mode: locks are used exactly when ThreadSafetyEnabled
// is on, which a scheduler thread forces; with SchedulerThreadEnabled one worker starts.

#include <cstdint>

#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/SecurityContexts.h"
#include "net/kit/instances/InstanceControl.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/memory/RefCountedObject.h"

namespace Corvane {

class Core : public RefCountedObject {
 public:
  /// The instance slot the core stands in.
  static constexpr uint32_t kSlot = 3;
  /// The scheduler's first lock level.
  static constexpr uint32_t kSchedulerLockLevel = 8;

  /// Under the instance lock: the registered core with a new reference, or a new one.
  static Core* Acquire();
  /// Under the instance lock: drops one reference of the registered core.
  static void ReleaseInstance();
  /// The registered core (null when none), without a new reference.
  static Core* GetInstance();
  /// The kit's main lock: the scheduler's execution lock of the registered core (null
  /// without a core).
  static CriticalSection* GetMainLock();
  /// Cores alive now.
  static uint32_t GetLiveCount();

  Scheduler* GetScheduler() const { return scheduler_; }
  /// The register of started call contexts, a component of the "Core" group.
  CallContextRegister* GetCallContextRegister() const { return callContexts_; }
  /// The root of the kit's components, with its "Core" group.
  SystemComponents* GetSystemComponents() const { return components_; }
  /// Each thread's security contexts.
  ThreadVariable<SecurityContextList>* GetSecurityContexts() const { return securityContexts_; }

 private:
  Core();
  ~Core() override;

  PseudoSingleton registration_{kSlot};
  Scheduler* scheduler_ = nullptr;
  CallContextRegister* callContexts_ = nullptr;
  SystemComponents* components_ = nullptr;
  ThreadVariable<SecurityContextList>* securityContexts_ = nullptr;
};

}  // namespace Corvane
