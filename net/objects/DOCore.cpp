#include "net/objects/DOCore.h"

#include <algorithm>

#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/Result.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/LogContext.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOSubset.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/FetchContext.h"
#include "net/objects/UserDOsTermination.h"

namespace Corvane {

namespace {
// Changed by construction and destruction only, which may happen on any thread.
std::atomic<uint32_t> gLiveCount{0};
}  // namespace

DOCore::DOCore()
    : joinProcessing_(new ComponentState(u"Join processing")),
      faultProcessing_(new ComponentState(u"Fault processing")),
      coreState_(new ComponentState(u"DOCore state")),
      userDOs_(new DOSubset(u"UserDOs", new UserDOFilter)) {
  gLiveCount.fetch_add(1, std::memory_order_relaxed);
  if (registration_.IsRegistered()) {
    registration_.SetObject(this);
    registered_.store(this, std::memory_order_relaxed);
  }
  coreState_->SetState(SystemComponent::kReady, true);
}

void DOCore::SetLocalStation(DOHandle station) {
  localStation_ = station;
  LogContextValue.Get() = station.GetValue();
}

DOCore::~DOCore() {
  // Fetches nobody will answer now end here, without touching their objects.
  while (!pendingFetches_.empty()) {
    FetchContext* fetch = pendingFetches_.back();
    fetch->Abandon();
    if (!pendingFetches_.empty() && pendingFetches_.back() == fetch) pendingFetches_.pop_back();
  }
  if (coreState_->GetState() == SystemComponent::kFaulty) {
    // The objects may be broken: their counts are not touched again.
    store_.GetAll().ClearWithoutRelease();
    store_.GetMasters().ClearWithoutRelease();
    store_.GetDuplicas().ClearWithoutRelease();
  }
  joinProcessing_->Release();
  userDOs_->Release();
  coreState_->Release();
  faultProcessing_->Release();
  if (registration_.IsRegistered()) {
    registration_.SetObject(nullptr);
    registered_.store(nullptr, std::memory_order_relaxed);
    // Its station is nobody's context any more.
    if (!localStation_.IsEmpty() && LogContextValue.Get() == localStation_.GetValue()) LogContextValue.Get() = 0;
  }
  gLiveCount.fetch_sub(1, std::memory_order_relaxed);
}

DuplicatedObject* DOCore::FindObject(DOHandle handle) {
  DOCore* core = GetInstance();
  return core != nullptr && !handle.IsEmpty() ? core->GetStore().Find(handle) : nullptr;
}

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
  return (coreState_->GetSetState() & kClosing) != 0;
}

void DOCore::ReportError() {
  MainLockHold hold;
  Corvane::Trace(kLogError, "%s", "An error has been detected in the DOCore.");
  coreState_->SetState(SystemComponent::kFaulty);
  for (DuplicatedObject* object : store_.GetAll()) object->Trace(1);
  // The calls still waiting for an answer: fetches, migrations and the others.
  Core* kit = Core::GetInstance();
  if (kit != nullptr && kit->GetCallContextRegister() != nullptr) kit->GetCallContextRegister()->TraceCalls();
}

void DOCore::AddPendingFetch(FetchContext& fetch) {
  MainLockHold hold;
  pendingFetches_.push_back(&fetch);
}

void DOCore::RemovePendingFetch(FetchContext& fetch) {
  MainLockHold hold;
  std::erase(pendingFetches_, &fetch);
}

void DOCore::CompletePendingFetches(DOHandle object, uint32_t outcome) {
  MainLockHold hold;
  // Completing one takes it off the list (and may free it): walk a copy of the matches.
  std::vector<FetchContext*> matching;
  for (FetchContext* fetch : pendingFetches_) {
    if (fetch->GetObject() == object) matching.push_back(fetch);
  }
  for (FetchContext* fetch : matching) {
    if (std::find(pendingFetches_.begin(), pendingFetches_.end(), fetch) == pendingFetches_.end()) continue;
    if (fetch->GetState() == CallContext::kCallInProgress) fetch->SetOutcome(Result(outcome));
  }
}

void DOCore::CompleteFetchesOf(DOHandle object, uint32_t outcome) {
  if (DOCore* core = GetInstance()) core->CompletePendingFetches(object, outcome);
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
