#include "net/objects/session/JobProcessFault.h"

#include <vector>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/PromotionReferee.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/calls/CallRegister.h"

namespace Corvane {

JobProcessFault::JobProcessFault(DOHandle failedStation) : Job(u"JobProcessFault"), failed_(failedStation) {
  DOCore* core = DOCore::GetInstance();
  if (core != nullptr) use_ = std::make_unique<SystemComponentUse>(&core->GetFaultProcessing(), u"JobProcessFault");
}

bool JobProcessFault::ShouldAbort() const {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  if (core == nullptr || core->GetCoreState().GetSetState() == SystemComponent::kTerminated) return true;
  if (DOCore::FindObject(DOCore::GetLocalStation()) == nullptr) return true;
  if (DOCore::FindObject(failed_) == nullptr) return true;
  // The state is a process-wide mirror that outlives the session object: no session, no end.
  return Session::GetInstance() != nullptr && Session::GetSessionState() == Session::kTerminating;
}

void JobProcessFault::Start(DOHandle failedStation) {
  Core* kit = Core::GetInstance();
  auto* job = new JobProcessFault(failedStation);
  if (kit == nullptr || kit->GetScheduler() == nullptr || job->ShouldAbort()) {
    job->Release();
    return;
  }
  job->Delay(kFirstDelayMs);
  kit->GetScheduler()->Queue(job);
}

void JobProcessFault::Execute() {
  MainLockHold hold;
  if (!started_) {
    started_ = true;
    if (!MarkFaultProcessed()) return Complete();
  }
  if (ShouldAbort()) {
    contexts_.clear();
    return Complete();
  }
  for (;;) {
    if (!contexts_.empty()) {
      if (!StepContexts()) return Delay(kStepDelayMs);
      continue;
    }
    if (!FillContexts()) return Complete();
  }
}

bool JobProcessFault::MarkFaultProcessed() {
  DuplicatedObject* object = DOCore::FindObject(failed_);
  if (object == nullptr) return false;
  auto* station = dynamic_cast<Station*>(object);
  if (station == nullptr) return true;  // an object of another class carries no mark
  if (station->MarkFaultProcessed()) {
    station->Trace(FaultProcessingContext::kTraceFault);
    return false;
  }
  // Calls still waiting for the station would never hear from it.
  if (!station->MarkCallsCancelled()) {
    if (CallRegister* calls = CallRegister::GetInstance()) calls->QueueCancelCallToStation(failed_);
  }
  PromotionReferee::OnStationRemoved(failed_);
  return true;
}

bool JobProcessFault::StepContexts() {
  bool changed = false;
  for (auto it = contexts_.begin(); it != contexts_.end();) {
    if ((*it)->IsDone()) {
      it = contexts_.erase(it);
      changed = true;
      continue;
    }
    changed = (*it)->Step() || changed;
    ++it;
  }
  return changed;
}

bool JobProcessFault::FillContexts() {
  DuplicatedObject* referee = FaultProcessingContext::FindReferee();
  if (referee != nullptr && referee->GetMasterStation().GetHandle() == failed_) {
    Add(*referee);
    return true;
  }
  // Collected first: adding may remove an object from the store.
  std::vector<DuplicatedObject*> objects;
  std::vector<DuplicatedObject*> stations;
  for (DuplicatedObject* object : DOStore::GetInstance()->GetAll()) {
    // One whose main reference went is out of the store, though still referenced.
    if (!object->HasFlag(DuplicatedObject::kFlagMainRef) || object->GetMasterStation().GetHandle() != failed_) {
      continue;
    }
    (object->PeekHandle().GetClassId() == Station::kClassId ? stations : objects).push_back(object);
  }
  const std::vector<DuplicatedObject*>& batch = objects.empty() ? stations : objects;
  // A batch that neither made a context nor dropped an object would be found again for ever.
  bool changed = false;
  for (DuplicatedObject* object : batch) changed = Add(*object) || changed;
  return changed;
}

bool JobProcessFault::Add(DuplicatedObject& object) {
  if (!object.IsWellKnown() && !object.SurvivesMasterFault()) {
    // Its main reference goes, here alone: a duplica cannot delete its object, and the
    // other stations drop theirs in their own fault processing.
    RemoveFromStoreOperation drop(&object, true, false, DOCore::GetLocalStation());
    ExecuteOperation(object, drop);
    return !object.HasFlag(DuplicatedObject::kFlagMainRef);
  }
  auto context = std::make_unique<FaultProcessingContext>();
  context->Init(object);
  contexts_.push_back(std::move(context));
  return true;
}

}  // namespace Corvane
