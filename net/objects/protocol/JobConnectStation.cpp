#include "net/objects/protocol/JobConnectStation.h"

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/JobExecuteDelayedOperation.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/SessionMethodCalls.h"
#include "net/objects/protocol/StationConnectionManager.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/objects/protocol/StationManager.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

/// A connected station object is traced with this flag when the job finds it.
constexpr uint32_t kFoundStationTrace = 1;

#define CONNECT_STEP(name) Step(&JobConnectStation::name, u"JobConnectStation::" #name)

}  // namespace

JobConnectStation::JobConnectStation(StationManager& manager, DOHandle station)
    : JobChangeConnection(station, true, u"JobConnectStation"),
      manager_(manager),
      use_(&manager, u"JobConnectStation"),
      connectionResult_(kOutcomeSuccess),
      urlCall_(new RMCContext(DOHandle(), false)) {
  techniques_ = {CONNECT_STEP(TryConnectViaUndelete), CONNECT_STEP(TryConnectViaInitialEndPoint),
                 CONNECT_STEP(TryConnectViaIncomingEndPoint), CONNECT_STEP(TryConnectViaURLs),
                 CONNECT_STEP(TryWaitingForIncomingEndPoint)};
  SetNextStep(manager.IsDeparted(station) ? CONNECT_STEP(ConnectionFailed) : CONNECT_STEP(SelectConnectionTechnique));
}

JobConnectStation::~JobConnectStation() {
  CancelParked();
  DropCandidate();
  {
    // A late answer must not reach the URL list that goes with the job.
    MainLockHold hold;
    if (urlCall_->GetState() == CallContext::kCallInProgress) urlCall_->Cancel(CallContext::kCancelled);
  }
  urlCall_->Release();
  connectCall_->Release();
}

DuplicatedObject* JobConnectStation::FindStation() const { return DOCore::FindObject(GetStation()); }

bool JobConnectStation::IsManagerTerminating() const {
  const SystemComponent::State state = manager_.GetState();
  return state == SystemComponent::kTerminating || state == SystemComponent::kTerminationPending;
}

void JobConnectStation::BeforeStep() {
  if (!completing_ && (IsManagerTerminating() || IsCancelled())) SetNextStep(CONNECT_STEP(ConnectionCancelled));
}

void JobConnectStation::Poll() {
  if (!waitingForOrphan_) return;
  DuplicatedObject* station = FindStation();
  if (station != nullptr && !station->HasFlag(DuplicatedObject::kFlagMainRef)) {
    // Removed here while its fetch was awaited: nothing will bring it back.
    MakeReady();
    SetNextStep(CONNECT_STEP(ConnectionCancelled));
    return;
  }
  if (IsManagerTerminating() || IsCancelled()) {
    MakeReady();
    SetNextStep(CONNECT_STEP(ConnectionCancelled));
  }
}

void JobConnectStation::TraceStation(uint32_t flags) {
  if (DuplicatedObject* station = FindStation()) station->Trace(flags);
}

void JobConnectStation::ParkMessage(Job* job) {
  MainLockHold hold;
  job->Suspend();
  job->AddRef();
  parked_.push_back(job);
}

void JobConnectStation::ParkOperation(DOOperation* operation) {
  MainLockHold hold;
  auto* job = new JobExecuteDelayedOperation(operation);
  job->Suspend();
  parked_.push_back(job);  // the creator's reference is the list's
}

void JobConnectStation::ReleaseParked() {
  while (!parked_.empty()) {
    Job* job = parked_.front();
    parked_.pop_front();
    job->MakeReady();
    job->SetState(kRunning);
    job->RunOnce(GetDeadline());
    job->Release();
  }
}

void JobConnectStation::CancelParked() {
  while (!parked_.empty()) {
    Job* job = parked_.front();
    parked_.pop_front();
    job->Finish();
    job->Release();
  }
}

void JobConnectStation::DropCandidate() {
  if (candidate_ == nullptr) return;
  candidate_->GetStream()->ReleaseEndPoint(candidate_);
  candidate_ = nullptr;
}

void JobConnectStation::SelectConnectionTechnique() {
  if (techniques_.empty()) return SetNextStep(CONNECT_STEP(ConnectionFailed));
  const Step next = techniques_.front();
  techniques_.pop_front();
  SetNextStep(next);
}

void JobConnectStation::TryConnectViaUndelete() {
  MainLockHold hold;
  DuplicatedObject* object = FindStation();
  StationLinks& links = manager_.GetLinks();
  if (object == nullptr || links.IsEndPointFaulty(GetStation())) return SetNextStep(CONNECT_STEP(SelectConnectionTechnique));
  if (object->HasFlag(DuplicatedObject::kFlagMainRef)) object->Trace(kFoundStationTrace);
  auto* station = dynamic_cast<Station*>(object);
  const uint16_t state = station != nullptr ? station->GetState() : static_cast<uint16_t>(Station::kUnknown);
  switch (state) {
    case Station::kJoining:
    case Station::kParticipating:
      return SetNextStep(links.IsConnected(GetStation()) ? CONNECT_STEP(CompleteConnection)
                                                         : CONNECT_STEP(SelectConnectionTechnique));
    case Station::kCreating:
      return Delay(kCreatingPollMs);  // the same step, until the state moves on
    default:
      return SetNextStep(CONNECT_STEP(ConnectionFailed));
  }
}

void JobConnectStation::TryConnectViaInitialEndPoint() {
  MainLockHold hold;
  auto* incoming = dynamic_cast<PRUDPEndPoint*>(manager_.GetIncomingEndPoint());
  if (GetStation() != manager_.GetIncomingStation() || incoming == nullptr || !incoming->IsConnected()) {
    return SetNextStep(CONNECT_STEP(SelectConnectionTechnique));
  }
  DropCandidate();
  candidate_ = incoming;
  candidate_->GetStream()->AddRefEndPoint(candidate_);
  SetNextStep(CONNECT_STEP(CompleteConnection));
}

void JobConnectStation::TryConnectViaIncomingEndPoint() {
  incomingAttempts_ = kIncomingOnce;
  SetNextStep(CONNECT_STEP(TryConnectViaIncomingEndPointImpl));
}

void JobConnectStation::TryWaitingForIncomingEndPoint() {
  incomingAttempts_ = kIncomingWaits;
  SetNextStep(CONNECT_STEP(TryConnectViaIncomingEndPointImpl));
}

void JobConnectStation::RetryIncomingOrGoOn() {
  if (incomingAttempts_ > 0) {
    SetNextStep(CONNECT_STEP(TryConnectViaIncomingEndPointImpl));
    return Delay(kRetryMs);
  }
  SetNextStep(CONNECT_STEP(SelectConnectionTechnique));
}

void JobConnectStation::TryConnectViaIncomingEndPointImpl() {
  MainLockHold hold;
  if (incomingAttempts_ > 0) --incomingAttempts_;
  StationConnectionManager* connections = manager_.GetConnectionManager();
  if (connections != nullptr && connections->IsJoinAborted()) return SetNextStep(CONNECT_STEP(ConnectionFailed));
  PRUDPStream* stream = manager_.GetDOStream();
  PRUDPEndPoint* opened = stream != nullptr ? stream->FindByConnectionID(GetStation().GetValue()) : nullptr;
  if (opened == nullptr) return RetryIncomingOrGoOn();
  DropCandidate();
  candidate_ = opened;
  stream->AddRefEndPoint(candidate_);
  Buffer* data = StationConnectionManager::MakeConnectionData(DOCore::GetLocalStation(), GetStation());
  if (connections != nullptr && connections->AllowsRoutedConnections()) connections->PrepareRoutedConnect(candidate_);
  Result result;
  AddRef();  // the connect's callback holds the job
  candidate_->Connect(result, data, nullptr, &JobConnectStation::IncomingConnected, this, GetConnectionTimeout());
  data->Release();
  if (!result.IsSuccess()) {
    Release();
    DropCandidate();
    return RetryIncomingOrGoOn();
  }
  SetNextStep(CONNECT_STEP(ProcessIncomingConnectionResult));
  Suspend();
}

void JobConnectStation::IncomingConnected(PRUDPEndPoint*, const Result& result, void* context) {
  MainLockHold hold;
  auto* job = static_cast<JobConnectStation*>(context);
  if (job->GetState() == kWaiting) {
    job->connectionResult_ = result;
    job->MakeReady();
  }
  job->Release();
}

void JobConnectStation::ProcessIncomingConnectionResult() {
  if (connectionResult_.IsSuccess()) return SetNextStep(CONNECT_STEP(CompleteConnection));
  DropCandidate();
  RetryIncomingOrGoOn();
}

void JobConnectStation::TryConnectViaURLs() {
  MainLockHold hold;
  URLTexts texts;
  if (!manager_.GetTableURLs(GetStation(), texts)) return SetNextStep(CONNECT_STEP(RetrieveURLs));
  urls_.clear();
  for (const String& text : texts) urls_.emplace_back(text, InetAddress::Lookup::kDottedOnly);
  SetNextStep(CONNECT_STEP(PrepareURLs));
}

void JobConnectStation::RetrieveURLs() {
  MainLockHold hold;
  if (CallContext::IsTerminal(urlCall_->GetState())) urlCall_->Reset();
  urlCall_->AddFlags(CallContext::kAuthorityOnly | CallContext::kToMaster);
  switch (SessionMethodCalls::RetrieveURLs(*urlCall_, GetStation(), &urls_)) {
    case SessionMethodCalls::URLRequest::kStarted: return SetNextStep(CONNECT_STEP(WaitForURLs));
    case SessionMethodCalls::URLRequest::kNotStarted: return SetNextStep(CONNECT_STEP(ConnectionFailed));
    case SessionMethodCalls::URLRequest::kNoSession: return SetNextStep(CONNECT_STEP(SelectConnectionTechnique));
  }
}

void JobConnectStation::WaitForURLs() {
  if (urlCall_->GetState() == CallContext::kCallInProgress) return Delay(kURLPollMs);
  TraceLog& log = TraceLog::GetInstance();
  if (log.IsEnabled(kTraceURLs)) {
    urlCall_->TraceCall();
    for (const StationURL& url : urls_) log.PrintText(kTraceURLs, url.GetURL().GetText());
  }
  SetNextStep(CONNECT_STEP(PrepareURLs));
}

void JobConnectStation::PrepareURLs() {
  for (StationURL& url : urls_) {
    url.SetStreamType(ObjDupProtocol::kDOStreamType);
    url.SetStreamID(ObjDupProtocol::kDOStreamId);
  }
  SetNextStep(CONNECT_STEP(DirectConnectViaURLs));
}

void JobConnectStation::DirectConnectViaURLs() {
  MainLockHold hold;
  StationConnectionManager* connections = manager_.GetConnectionManager();
  if (CallContext::IsTerminal(connectCall_->GetState())) connectCall_->Reset();
  DropCandidate();
  Buffer* data = StationConnectionManager::MakeConnectionData(DOCore::GetLocalStation(), GetStation());
  const bool started =
      connections != nullptr && connections->Connect(*connectCall_, data, nullptr, urls_, &candidate_, GetConnectionTimeout());
  data->Release();
  if (!started) return SetNextStep(CONNECT_STEP(SelectConnectionTechnique));
  if (connectCall_->GetState() == CallContext::kCallInProgress) {
    ContinueWhenDone(connectCall_, CONNECT_STEP(ProcessConnectionResult));
    return Suspend();
  }
  SetNextStep(CONNECT_STEP(ProcessConnectionResult));
}

void JobConnectStation::ProcessConnectionResult() {
  if (connectCall_->GetState() == CallContext::kSucceeded) return SetNextStep(CONNECT_STEP(CompleteConnection));
  DropCandidate();
  SetNextStep(CONNECT_STEP(SelectConnectionTechnique));
}

void JobConnectStation::CompleteConnection() {
  MainLockHold hold;
  completing_ = true;
  StationLinks& links = manager_.GetLinks();
  ObjDupProtocol& protocol = links.GetProtocol();
  const DOHandle h = GetStation();
  const DOHandle local = DOCore::GetLocalStation();
  DuplicatedObject* station = FindStation();
  if (station != nullptr && !station->HasFlag(DuplicatedObject::kFlagMainRef)) {
    // Removed here but still referenced: it comes back with the new end point.
    if (candidate_ != nullptr) {
      if (candidate_->GetEventHandler() == nullptr) candidate_->SetEventHandler(&protocol);
      candidate_->SetConnectionID(h.GetValue());
      links.SetEndPoint(h, candidate_);
      DropCandidate();
    }
    AddToStoreOperation restore(station, local, false);
    ExecuteOperation(*station, restore);
  } else if (station == nullptr) {
    station = DuplicatedObject::MakeDuplica(h, MasterStationRef(h, 1));
    if (station == nullptr) return SetNextStep(CONNECT_STEP(ConnectionFailed));
    if (candidate_ != nullptr) {
      candidate_->SetConnectionID(h.GetValue());
      links.SetEndPoint(h, candidate_);
    }
    AddToStoreOperation add(station, local, false);
    if (!ExecuteOperation(*station, add)) {
      if (PRUDPEndPoint* back = links.DetachEndPoint(h)) back->GetStream()->ReleaseEndPoint(back);
      station->DeleteMain();
      return SetNextStep(CONNECT_STEP(ConnectionFailed));
    }
    if (candidate_ != nullptr && candidate_->GetEventHandler() == nullptr) candidate_->SetEventHandler(&protocol);
    DropCandidate();
  }
  NotifyDone();
  ReleaseParked();
  protocol.ResumeStation(h);  // the messages the protocol kept for the station, in arrival order
  SetNextStep(CONNECT_STEP(ConnectOrphanStation));
}

void JobConnectStation::ConnectOrphanStation() {
  MainLockHold hold;
  if (FindStation() == nullptr) return SetNextStep(CONNECT_STEP(ConnectionFailed));
  if (DOCallContext* fetch = manager_.GetLinks().GetProtocol().GetCallRegister().FindPendingFetch(GetStation(), GetStation())) {
    waitingForOrphan_ = true;
    completing_ = false;
    ContinueWhenDone(fetch, CONNECT_STEP(ProcessConnectOrphanResult));
    fetch->Release();
    return Suspend();
  }
  SetNextStep(CONNECT_STEP(ProcessConnectOrphanResult));
}

void JobConnectStation::ProcessConnectOrphanResult() {
  waitingForOrphan_ = false;
  DuplicatedObject* station = FindStation();
  const bool held = station != nullptr && station->HasFlag(DuplicatedObject::kFlagMainRef);
  SetNextStep(held ? CONNECT_STEP(ConnectionSucceeded) : CONNECT_STEP(ConnectionFailed));
}

void JobConnectStation::ConnectionSucceeded() { End(); }

void JobConnectStation::ConnectionCancelled() {
  waitingForOrphan_ = false;
  ConnectionFailed();
}

void JobConnectStation::ConnectionFailed() {
  MainLockHold hold;
  if (DOCallContext* fetch = manager_.GetLinks().GetProtocol().GetCallRegister().FindPendingFetch(GetStation(), GetStation())) {
    fetch->SetState(CallContext::kCancelled, Result(kOutcomeUnknown), true);
    fetch->Release();
  }
  CancelParked();
  manager_.GetLinks().GetProtocol().DropPostponed(GetStation());
  End();
  if (DuplicatedObject* station = FindStation()) manager_.Disconnect(*station);
}

#undef CONNECT_STEP

}  // namespace Corvane
