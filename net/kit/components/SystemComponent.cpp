#include "net/kit/components/SystemComponent.h"

#include <algorithm>

#include "net/kit/core/Core.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/TraceBlock.h"
#include "net/kit/threads/SpinTest.h"

namespace Corvane {

namespace {

constexpr uint32_t kTraceLevel = 1;
constexpr uint32_t kTerminationPollMs = 10;
constexpr uint32_t kReadyOrInUse = SystemComponent::kReady | SystemComponent::kInUse;
constexpr uint32_t kUpToInUse = SystemComponent::kUninitialized | SystemComponent::kInitializing | kReadyOrInUse;
constexpr uint32_t kTerminationStates = SystemComponent::kReady | SystemComponent::kInUse |
                                        SystemComponent::kTerminating | SystemComponent::kTerminationPending |
                                        SystemComponent::kTerminated;

Scheduler* CurrentScheduler() {
  Core* core = Core::GetInstance();
  return core != nullptr ? core->GetScheduler() : nullptr;
}

}  // namespace

SystemComponent::SystemComponent(const char16_t* name) : name_(name) {}

bool SystemComponent::CanSwitchTo(State target) const {
  if (target == kFaulty || target == kInconsistent) return true;
  switch (state_) {
    case kUninitialized: return target == kInitializing || target == kTerminating;
    case kInitializing: return target == kReady;
    case kReady: return target == kInUse || target == kTerminating;
    case kInUse: return target == kReady || target == kTerminationPending;
    case kTerminating: return target == kTerminated;
    case kTerminationPending: return target == kTerminating && useCount_ == 0;
    case kTerminated: return target == kUninitialized || target == kInitializing;
    default: return true;  // faulty and inconsistent components may go anywhere
  }
}

SystemComponent::State SystemComponent::GetState() {
  UpdateState();
  return state_;
}

bool SystemComponent::SetState(State target, bool force) {
  if (!force && !CanSwitchTo(target)) return false;
  OnStateChange(target);
  state_ = target;
  return true;
}

SystemComponent::State SystemComponent::Initialize() {
  BeforeInitialize();
  bool done = false;
  switch (state_) {
    case kUninitialized:
    case kTerminated:
      if (SetState(kInitializing)) done = BeginInitialization();
      break;
    case kInitializing:
      done = ContinueInitialization();
      break;
    case kReady:
    case kInUse:
      return state_;
    default: {
      TraceBlock block;
      Trace(kTraceLevel);
      return state_;
    }
  }
  if (done && CanSwitchTo(kReady)) SetState(kReady);
  return state_;
}

SystemComponent::State SystemComponent::Terminate() {
  BeforeTerminate();
  bool done = false;
  switch (state_) {
    case kInUse:
      SetState(kTerminationPending);
      return state_;
    case kTerminationPending:
      if (useCount_ != 0 || !SetState(kTerminating)) return state_;
      done = BeginTermination();
      break;
    case kUninitialized:
    case kInitializing:
    case kReady:
    case kFaulty:
    case kInconsistent:
      SetState(kTerminating, true);
      done = BeginTermination();
      break;
    case kTerminating:
      done = ContinueTermination();
      break;
    case kTerminated:
      return state_;
    default: {
      TraceBlock block;
      Trace(kTraceLevel);
      return state_;
    }
  }
  if (done && CanSwitchTo(kTerminated)) SetState(kTerminated);
  return state_;
}

Result SystemComponent::TestState(uint32_t timeoutMs) {
  Terminate();
  Scheduler* scheduler = CurrentScheduler();
  const bool dispatching = scheduler != nullptr && scheduler->IsDispatchingThread();
  if (timeoutMs == 0 || (scheduler != nullptr && scheduler->HasRunningWorkers() && !dispatching)) {
    SpinTest spin(kTerminationPollMs, timeoutMs);
    spin.SetFailMode();
    while (GetState() != kTerminated) {
      if (!spin.Check("SystemComponent", 250, "TestState()!=Terminated")) break;
    }
    return Result(GetState() == kTerminated ? kOutcomeSuccess : kOutcomeExpired);
  }
  // Nobody else runs the scheduler: this wait drives it.
  if (dispatching) {
    SignalErrorCode(kErrorInvalidWait);
    return Result(kOutcomeExpired);
  }
  SpinTest spin(kTerminationPollMs, timeoutMs);
  spin.SetFailMode();
  for (;;) {
    if (TestState(0).IsSuccess()) return Result(kOutcomeSuccess);
    if (!spin.Check("SystemComponent", 246, "WaitForTerminatedState(0)")) break;
    const uint32_t remaining = spin.Remaining();
    Scheduler::DispatchCurrent(remaining == SpinTest::kNoTimeout ? Scheduler::kNoTimeout : static_cast<int32_t>(remaining));
  }
  SignalErrorCode(kErrorTimeout);
  return Result(kOutcomeExpired);
}

SystemComponentGroup::~SystemComponentGroup() {
  for (SystemComponent* member : members_) {
    member->parent_ = nullptr;
    member->Release();
  }
}

void SystemComponentGroup::Trace(uint32_t level) {
  TraceBlock block;
  for (SystemComponent* member : members_) member->Trace(level);
}

bool SystemComponentGroup::AddComponent(SystemComponent* component) {
  if (component == nullptr) return false;
  component->AddRef();
  members_.push_back(component);
  component->parent_ = this;
  return true;
}

bool SystemComponentGroup::RemoveComponent(SystemComponent* component) {
  const auto found = std::find(members_.begin(), members_.end(), component);
  if (found == members_.end()) return false;
  members_.erase(found);
  component->parent_ = nullptr;
  component->Release();
  return true;
}

SystemComponent::State SystemComponentGroup::GetAggregateState() {
  uint32_t all = 0;
  for (SystemComponent* member : members_) all |= member->GetState();
  State aggregate = kTerminating;
  if ((all & kFaulty) != 0) {
    aggregate = kFaulty;
  } else if ((all & kInconsistent) != 0) {
    aggregate = kInconsistent;
  } else if (all == kUninitialized) {
    aggregate = kUninitialized;
  } else if (all == kTerminated) {
    aggregate = kTerminated;
  } else if (all != 0 && (all & ~kReadyOrInUse) == 0) {
    aggregate = kReady;
  } else if ((all & ~kUpToInUse) == 0) {  // no bit above InUse
    aggregate = kInitializing;
  } else if ((all & ~kTerminationStates) != 0) {
    aggregate = kInconsistent;
  }
  if (GetUseCount() == 0) return aggregate;
  if (aggregate == kReady || aggregate == kInUse) return kInUse;
  if (aggregate == kTerminating || aggregate == kTerminationPending) return kTerminationPending;
  return kInconsistent;
}

void SystemComponentGroup::UpdateState() {
  if (GetStoredState() == kTerminating) {
    if (GetAggregateState() != kTerminated && !members_.empty()) {
      for (SystemComponent* member : members_) {
        if (member->GetState() != kTerminated) member->Terminate();
      }
    } else {
      SetState(kTerminated);
    }
  } else if (GetStoredState() == kInitializing) {
    if (GetAggregateState() == kReady || members_.empty()) {
      SetState(kReady);
    } else {
      for (SystemComponent* member : members_) {
        if (member->GetState() != kReady) member->Initialize();
      }
    }
  }
}

SystemComponents::SystemComponents() : SystemComponentGroup(u"System Components") {
  core_ = new SystemComponentGroup(u"Core");
  if (core_ != nullptr) {
    AddComponent(core_);
    core_->Release();  // the group holds it
  }
}

SystemComponentUse::SystemComponentUse(SystemComponent* component, const char16_t* caller)
    : component_(component), caller_(caller) {
  if (component_ == nullptr || !component_->IsReady()) return;
  if (component_->state_ == SystemComponent::kReady) component_->SetState(SystemComponent::kInUse);
  ++component_->useCount_;
  acquired_ = true;
}

SystemComponentUse::~SystemComponentUse() {
  if (!acquired_) return;
  if (--component_->useCount_ != 0) return;
  if (component_->state_ == SystemComponent::kInUse) {
    component_->SetState(SystemComponent::kReady);
  } else {
    component_->SetState(SystemComponent::kTerminating);
  }
}

}  // namespace Corvane
