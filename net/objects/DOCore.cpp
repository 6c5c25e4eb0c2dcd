#include "net/objects/DOCore.h"

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/Log.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOSubset.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/UserDOsTermination.h"

namespace Corvane {

namespace {
// Changed by construction and destruction only, which may happen on any thread.
std::atomic<uint32_t> gLiveCount{0};
// The DOCore registered in slot 4, kept beside the slot because every operation asks it.
// Set before the kit's threads use it and cleared after they stop: relaxed is enough.
std::atomic<DOCore*> gRegistered{nullptr};
}  // namespace

DOCore::DOCore()
    : joinProcessing_(new ComponentState(u"Join processing")),
      faultProcessing_(new ComponentState(u"Fault processing")),
      coreState_(new ComponentState(u"DOCore state")),
      userDOs_(new DOSubset(u"UserDOs", new UserDOFilter)) {
  gLiveCount.fetch_add(1, std::memory_order_relaxed);
  if (registration_.IsRegistered()) {
    registration_.SetObject(this);
    gRegistered.store(this, std::memory_order_relaxed);
  }
  coreState_->SetState(SystemComponent::kReady, true);
}

DOCore::~DOCore() {
  if (coreState_->GetState() == SystemComponent::kFaulty) {
    // The objects may be broken: their counts are not touched again.
    store_.GetAll().Forget();
    store_.GetMasters().Forget();
    store_.GetDuplicas().Forget();
  }
  joinProcessing_->Release();
  userDOs_->Release();
  coreState_->Release();
  faultProcessing_->Release();
  if (registration_.IsRegistered()) {
    registration_.SetObject(nullptr);
    gRegistered.store(nullptr, std::memory_order_relaxed);
  }
  gLiveCount.fetch_sub(1, std::memory_order_relaxed);
}

DOCore* DOCore::GetInstance() { return gRegistered.load(std::memory_order_relaxed); }

uint32_t DOCore::GetLiveCount() { return gLiveCount.load(std::memory_order_relaxed); }

bool DOCore::ApproveByCore(Operation& operation) {
  DOCore* core = GetInstance();
  return core == nullptr || core->approval_.Approve(operation);
}

bool DOCore::IsCoreClosing() {
  DOCore* core = GetInstance();
  return core != nullptr && core->IsClosing();
}

bool DOCore::IsClosing() {
  constexpr uint32_t kClosing = SystemComponent::kTerminating | SystemComponent::kTerminated | SystemComponent::kFaulty;
  return (coreState_->GetState() & kClosing) != 0;
}

void DOCore::ReportError() {
  MainLockHold hold;
  Corvane::Trace(kLogError, "%s", "An error has been detected in the DOCore.");
  coreState_->SetState(SystemComponent::kFaulty);
  for (DuplicatedObject* object : store_.GetAll()) object->Trace(1);
}

Job* DOCore::StartUserDOsTermination() {
  Core* core = Core::GetInstance();
  if (core == nullptr) return nullptr;
  auto* job = new JobClearUserDOs(*userDOs_);
  job->AddRef();
  core->GetScheduler()->Queue(job);
  return job;
}

}  // namespace Corvane
