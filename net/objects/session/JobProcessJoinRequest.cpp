#include "net/objects/session/JobProcessJoinRequest.h"

#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/Log.h"
#include "net/kit/session/KitSettings.h"
#include "net/kit/streams/Buffer.h"
#include "net/objects/DOOperations.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/StationConnectionManager.h"
#include "net/objects/protocol/StationLinks.h"
#include "net/objects/protocol/StationManager.h"
#include "net/objects/session/JobJoinSession.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

/// The trace flag of a host station that cannot take joins yet.
constexpr uint32_t kTraceHostStation = 4;
constexpr uint32_t kLogLevelExtension = 3;
/// The most a redirect's URL may hold.
constexpr uint32_t kMaxRedirectURL = 256;

#define HOST_STEP(name) Step(&JobProcessJoinRequest::name, u"JobProcessJoinRequest::" #name)

}  // namespace

JobProcessJoinRequest::JobProcessJoinRequest(StationManager& stations, PRUDPEndPoint* endPoint,
                                             const AuthenticationInfo& request, const JoinData& identification)
    : StepSequenceJob(u"JobProcessJoinRequest", 4),
      stations_(stations),
      endPoint_(endPoint),
      request_(request),
      identification_(identification),
      use_(DOCore::GetInstance() != nullptr ? &DOCore::GetInstance()->GetJoinProcessing() : nullptr,
           u"JobProcessJoinRequest") {
  if (endPoint_ != nullptr) endPoint_->GetStream()->AddRefEndPoint(endPoint_);
  SetNextStep(HOST_STEP(ReceivedRequest));
}

JobProcessJoinRequest::~JobProcessJoinRequest() {
  MainLockHold hold;
  if (endPoint_ != nullptr) endPoint_->GetStream()->ReleaseEndPoint(endPoint_);
}

void JobProcessJoinRequest::BeforeStep() {
  MainLockHold hold;
  const std::u16string_view step = GetCurrentStep().name != nullptr ? GetCurrentStep().name : u"";
  if (step == u"JobProcessJoinRequest::JoinFailed") return;
  // The joiner's end point is open while the joiner's connection stands (accepted here)
  // or this side's own connection over it does.
  if (endPoint_ == nullptr || endPoint_->IsFaulty() || (endPoint_->IsNotConnected() && !endPoint_->IsAccepted())) {
    return SetNextStep(HOST_STEP(JoinFailed));
  }
  if (participatingWait_ || DOCore::GetInstance() == nullptr) return;
  if (!DOCore::GetInstance()->GetJoinProcessing().IsReady()) SetNextStep(HOST_STEP(JoinFailed));
}

void JobProcessJoinRequest::ReceivedRequest() { SetNextStep(HOST_STEP(CheckStationState)); }

void JobProcessJoinRequest::CheckStationState() {
  MainLockHold hold;
  if (!use_.IsAcquired()) return SetNextStep(HOST_STEP(JoinFailed));
  DOCore* core = DOCore::GetInstance();
  const bool canAccept = core != nullptr && core->GetJoinProcessing().IsReady() &&
                         Session::GetLocalRole() == Session::kRoleMaster;
  if (!canAccept) return SetNextStep(HOST_STEP(TransitiveJoinAttempt));
  Station* local = Station::GetLocalStation();
  if (local != nullptr && local->HasFlag(DuplicatedObject::kFlagMainRef) &&
      local->GetState() == Station::kParticipating) {
    return SetNextStep(HOST_STEP(AuthenticateRequest));
  }
  if (local != nullptr) local->Trace(kTraceHostStation);
  SetNextStep(HOST_STEP(JoinDenied));
}

void JobProcessJoinRequest::AuthenticateRequest() {
  AuthenticationInfo host = AuthenticationInfo::MakeLocal(JobJoinSession::kKitVersion, JobJoinSession::kKitBuild);
  if (!host.IsCompatible(request_)) return SetNextStep(HOST_STEP(JoinDenied));
  // No run-time extension is built into this kit: parse trees cannot be sent.
  if ((request_.GetOptionMask() & kCapabilityParseTree) != 0) {
    Corvane::Trace(kLogLevelExtension,
          "The joining process requests parse tree transmission, but the DynRunTime extension isn't registered");
    return SetNextStep(HOST_STEP(JoinDenied));
  }
  SetNextStep(HOST_STEP(CreateStation));
}

void JobProcessJoinRequest::CreateStation() {
  MainLockHold hold;
  IDGenerator* generator = IDGenerator::Find(Station::kClassId);
  uint32_t id = 0;
  if (generator == nullptr || !generator->GenerateID(&id, 0)) return Delay(kPollMs);
  auto* station = dynamic_cast<Station*>(DuplicatedObject::CreateWithID(DOCore::GetLocalStation(), Station::kClassId, id));
  if (station == nullptr) return SetNextStep(HOST_STEP(JoinFailed));
  station_ = station;
  newStation_ = station->PeekHandle();
  StationIdentification identity;
  identity.m_strIdentificationToken = identification_.first;
  identity.m_strProcessName = identification_.second;
  identity.m_uiProcessType = identification_.firstWord;
  identity.m_uiProductVersion = identification_.secondWord;
  station->SetIdentification(identity);
  station->m_dsStationState.m_ui16State = Station::kJoining;
  StationConnectionManager* connections = stations_.GetConnectionManager();
  if (endPoint_ != nullptr && GetConnectionMode() == kConnectionModeRouted) {
    // Every station is reached through this one: its route leads to where it joined from.
    if (connections != nullptr) connections->RegisterStationAddress(newStation_, endPoint_->GetURL().GetInetAddress());
    station->AddURL(endPoint_->GetURL());
  } else if (endPoint_ != nullptr && GetTransportAdapter().IsSourceURLUsable(endPoint_->GetURL())) {
    station->AddURL(endPoint_->GetURL());
  }
  if (endPoint_ != nullptr) endPoint_->SetConnectionID(newStation_.GetValue());
  SetNextStep(HOST_STEP(ApproveJoinOperation));
}

void JobProcessJoinRequest::ApproveJoinOperation() {
  MainLockHold hold;
  if (join_ == nullptr) join_ = std::make_unique<JoinSessionOperation>(station_.Get());
  SessionOperations::AskApproval(*join_);
  switch (join_->GetDecision()) {
    case JoinSessionOperation::kAskAgain: return Delay(join_->GetRetryDelay());
    case JoinSessionOperation::kDenied: return SetNextStep(HOST_STEP(JoinDenied));
    default: return SetNextStep(HOST_STEP(InitiateConnection));
  }
}

void JobProcessJoinRequest::InitiateConnection() {
  MainLockHold hold;
  Buffer* data = StationConnectionManager::MakeConnectionData(DOCore::GetLocalStation(), newStation_);
  StationConnectionManager* connections = stations_.GetConnectionManager();
  if (connections != nullptr && connections->AllowsRoutedConnections()) connections->PrepareRoutedConnect(endPoint_);
  Result result;
  AddRef();  // the completion's
  endPoint_->Connect(result, data, nullptr, &JobProcessJoinRequest::Connected, this, GetConnectionTimeout());
  data->Release();
  if (!result.IsSuccess()) {
    Release();
    return SetNextStep(HOST_STEP(JoinFailed));
  }
  SetNextStep(HOST_STEP(CompleteConnection));
  Suspend();
}

void JobProcessJoinRequest::Connected(PRUDPEndPoint*, const Result& result, void* context) {
  MainLockHold hold;
  auto* job = static_cast<JobProcessJoinRequest*>(context);
  if (job->GetState() == kWaiting) {
    if (!result.IsSuccess()) job->SetNextStep(HOST_STEP(JoinFailed));
    job->MakeReady();
  }
  job->Release();
}

void JobProcessJoinRequest::CompleteConnection() {
  MainLockHold hold;
  stations_.GetLinks().SetEndPoint(newStation_, endPoint_);
  SetNextStep(HOST_STEP(WelcomeStation));
}

void JobProcessJoinRequest::WelcomeStation() {
  SessionOperations::ReportOperationBegin(*join_);
  SetNextStep(HOST_STEP(SendWelcomeMessage));
}

void JobProcessJoinRequest::SendWelcomeMessage() {
  MainLockHold hold;
  auto message = NewJoinResponse(kJoinWelcome);
  message->AppendValue(newStation_.GetValue());
  message->AppendValue(DOCore::GetLocalStation().GetValue());
  stations_.WriteURLTable(*message);
  const bool sent = stations_.GetLinks().SendMessage(newStation_, *message, PRUDPEndPoint::kSendReliable);
  SetNextStep(sent ? HOST_STEP(PublishStation) : HOST_STEP(JoinFailed));
}

void JobProcessJoinRequest::PublishStation() {
  MainLockHold hold;
  if (DuplicatedObject* station = station_.Get()) station->Publish(0);
  SetNextStep(HOST_STEP(MigrateStation));
}

void JobProcessJoinRequest::MigrateStation() {
  MainLockHold hold;
  DuplicatedObject* station = station_.Get();
  const bool started = station != nullptr && station->MigrateTo(newStation_);
  SetNextStep(started ? HOST_STEP(DuplicateOnSessionMaster) : HOST_STEP(JoinFailed));
}

void JobProcessJoinRequest::DuplicateOnSessionMaster() {
  // The session master cannot change under a join here: promotion waits for the store lock
  // this job's steps hold, and a new master takes joins itself.
  SetNextStep(HOST_STEP(WaitForParticipating));
}

void JobProcessJoinRequest::WaitForParticipating() {
  MainLockHold hold;
  participatingWait_ = true;
  auto* station = dynamic_cast<Station*>(station_.Get());
  const uint16_t state = station != nullptr ? station->GetState() : static_cast<uint16_t>(Station::kUnknown);
  if (state == Station::kJoining) return Delay(kPollMs);
  SetNextStep(state == Station::kParticipating ? HOST_STEP(AddStationToSession) : HOST_STEP(JoinFailed));
}

void JobProcessJoinRequest::AddStationToSession() { SetNextStep(HOST_STEP(JoinSuccess)); }

void JobProcessJoinRequest::JoinSuccess() {
  SessionOperations::ReportOperationEnd(*join_);
  Finish();
}

void JobProcessJoinRequest::Answer(ByteStream& message) {
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  if (protocol != nullptr && endPoint_ != nullptr) protocol->SendToEndPoint(*endPoint_, message, PRUDPEndPoint::kSendReliable);
}

void JobProcessJoinRequest::DeleteStation() {
  DuplicatedObject* station = station_.Get();
  station_ = nullptr;
  if (station != nullptr) station->DeleteMain();
}

void JobProcessJoinRequest::JoinDenied() {
  MainLockHold hold;
  auto message = NewJoinResponse(JobJoinSession::kDenied);
  message->AppendValue(join_ != nullptr ? join_->GetOutcome().GetCode() : JoinSessionOperation::kJoinDenied);
  Answer(*message);
  DeleteStation();
  Finish();
}

void JobProcessJoinRequest::TransitiveJoinAttempt() {
  MainLockHold hold;
  Session* session = Session::GetInstance();
  auto* master = session != nullptr
                     ? dynamic_cast<Station*>(DOCore::FindObject(session->GetMasterStation().GetHandle()))
                     : nullptr;
  const String url = master != nullptr ? master->GetURL(0) : String();
  std::unique_ptr<ByteStream> message;
  if (url.Length() != 0 && url.Length() < kMaxRedirectURL) message = NewJoinResponse(kJoinRedirect, url);
  if (message == nullptr) {
    // No master's URL to name: the joiner is denied rather than left waiting.
    message = NewJoinResponse(JobJoinSession::kDenied);
    message->AppendValue(JoinSessionOperation::kJoinDenied);
  }
  Answer(*message);
  DeleteStation();
  Finish();
}

void JobProcessJoinRequest::JoinFailed() {
  MainLockHold hold;
  DeleteStation();
  Finish();
}

}  // namespace Corvane
