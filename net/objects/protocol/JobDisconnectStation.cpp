#include "net/objects/protocol/JobDisconnectStation.h"

#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/MainLockHold.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/objects/protocol/StationManager.h"
#include "net/transport/prudp/PRUDPStream.h"

namespace Corvane {

namespace {

/// Only the job's own reference is left.
constexpr uint16_t kJobsOwnReference = 1;

}  // namespace

JobDisconnectStation::JobDisconnectStation(DuplicatedObject& station)
    : JobChangeConnection(station.PeekHandle(), false, u"JobDisconnectStation"), station_(&station) {
  SetNextStep(Step(&JobDisconnectStation::Init, u"JobDisconnectStation::Init"));
}

JobDisconnectStation::~JobDisconnectStation() { ReleaseEndPoint(); }

void JobDisconnectStation::ReleaseEndPoint() {
  if (endPoint_ == nullptr) return;
  endPoint_->GetStream()->ReleaseEndPoint(endPoint_);
  endPoint_ = nullptr;
}

void JobDisconnectStation::BeforeStep() {
  if (!HasNotifiedDone() && IsCancelled()) {
    SetNextStep(Step(&JobDisconnectStation::WaitForCancellationComplete, u"JobDisconnectStation::WaitForCancellationComplete"));
  }
}

void JobDisconnectStation::Init() {
  SetNextStep(Step(&JobDisconnectStation::DeleteMainReference, u"JobDisconnectStation::DeleteMainReference"));
}

void JobDisconnectStation::DeleteMainReference() {
  MainLockHold hold;
  DuplicatedObject* station = station_.Get();
  if (station != nullptr && station->HasFlag(DuplicatedObject::kFlagMainRef)) {
    RemoveFromStoreOperation remove(station, true, true, DOCore::GetLocalStation());
    ExecuteOperation(*station, remove);
  }
  SetNextStep(Step(&JobDisconnectStation::ReleaseSystemReferences, u"JobDisconnectStation::ReleaseSystemReferences"));
}

void JobDisconnectStation::ReleaseSystemReferences() {
  MainLockHold hold;
  auto* station = dynamic_cast<Station*>(station_.Get());
  if (station != nullptr && GetManager() != nullptr) GetManager()->CancelPendingWork(*station);
  SetNextStep(Step(&JobDisconnectStation::WaitForLastReference, u"JobDisconnectStation::WaitForLastReference"));
}

void JobDisconnectStation::WaitForLastReference() {
  DuplicatedObject* station = station_.Get();
  if (station != nullptr && station->GetTotalReferences() > kJobsOwnReference) return Delay(kPollMs);
  SetNextStep(Step(&JobDisconnectStation::QueueEOS, u"JobDisconnectStation::QueueEOS"));
}

void JobDisconnectStation::QueueEOS() {
  if (StationManager* manager = GetManager()) manager->GetLinks().GetProtocol().PostEndOfStream(GetStation());
  SetNextStep(Step(&JobDisconnectStation::WaitForEOS, u"JobDisconnectStation::WaitForEOS"));
}

void JobDisconnectStation::WaitForEOS() {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  const bool closed = core == nullptr || core->GetCoreState().GetSetState() == SystemComponent::kTerminated;
  StationManager* manager = GetManager();
  const bool ended = manager == nullptr || manager->GetLinks().HasReachedEndOfStream(GetStation());
  if (!closed && !ended) return Delay(kPollMs);
  SetNextStep(Step(&JobDisconnectStation::InitiateDisconnection, u"JobDisconnectStation::InitiateDisconnection"));
}

void JobDisconnectStation::InitiateDisconnection() {
  MainLockHold hold;
  if (StationManager* manager = GetManager()) endPoint_ = manager->GetLinks().DetachEndPoint(GetStation());
  SetNextStep(Step(&JobDisconnectStation::CompleteDisconnection, u"JobDisconnectStation::CompleteDisconnection"));
  if (endPoint_ == nullptr || endPoint_->GetRefCount() == 0 || !endPoint_->IsConnected()) return;
  Result result;
  AddRef();  // the close's callback holds the job
  endPoint_->Disconnect(result, &JobDisconnectStation::Closed, this, kCloseTimeoutMs);
  if (result.IsSuccess()) {
    Suspend();
  } else {
    Release();
  }
}

void JobDisconnectStation::Closed(PRUDPEndPoint*, const Result&, void* context) {
  MainLockHold hold;
  auto* job = static_cast<JobDisconnectStation*>(context);
  if (job->GetState() == kWaiting) job->MakeReady();
  job->Release();
}

void JobDisconnectStation::CompleteDisconnection() {
  MainLockHold hold;
  ReleaseEndPoint();
  End();
}

void JobDisconnectStation::WaitForCancellationComplete() {
  MainLockHold hold;
  NotifyDone();
  DuplicatedObject* station = station_.Get();
  if (station != nullptr && station->HasFlag(DuplicatedObject::kFlagMainRef)) {
    End();  // a new connection keeps the station and its end point
    return;
  }
  SetNextStep(Step(&JobDisconnectStation::CompleteCancellation, u"JobDisconnectStation::CompleteCancellation"));
  Delay(kPollMs);
}

void JobDisconnectStation::CompleteCancellation() { End(); }

}  // namespace Corvane
