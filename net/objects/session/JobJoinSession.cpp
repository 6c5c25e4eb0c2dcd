/*
 * Joins a session through a host as a chain of job steps, each naming the next step, a delay or a
 * suspension. The path is to connect, optionally test the links to the participants, send the join
 * request, wait for the answer and then wait until the session is usable here. Answers arrive
 * through OnJoinResponse, RedirectTo and OnParticipantsResponse, which leave their data in members
 * that the steps read under the main lock. Failures set outcome_ and end in CompleteJob, after a
 * disconnection when an end point is held. A redirect also disconnects, but then connects again
 * with the new URLs.
 */
#include "net/objects/session/JobJoinSession.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/WellKnownObjects.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/StationConnectionManager.h"
#include "net/objects/protocol/StationManager.h"
#include "net/transport/network/Network.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/urls/StationURL.h"
#include "net/objects/builtin/SessionTimeHooks.h"

namespace Corvane {

namespace {

// Builds the step and its name from one token so that they cannot differ: JOIN_STEP(JoinFailed) is
// named "JobJoinSession::JoinFailed".
#define JOIN_STEP(name) Step(&JobJoinSession::name, u"JobJoinSession::" #name)

}  // namespace

// The caller's context is kept as a key, not a pointer, and is looked up when the job ends. The
// job also makes itself the protocol's join job and clears the abort mark that an earlier join may
// have set in InitiateDisconnect.
JobJoinSession::JobJoinSession(StationManager& stations, const StationURLList& urls, uint32_t callerKey)
    : StepSequenceJob(u"JobJoinSession", 4), stations_(stations), urls_(urls), callerKey_(callerKey),
      call_(new CallContext) {
  Normalise(urls_);
  if (ObjDupProtocol* protocol = ObjDupProtocol::GetInstance()) protocol->SetJoinJob(this);
  if (StationConnectionManager* connections = stations_.GetConnectionManager()) connections->SetJoinAborted(false);
  SetNextStep(JOIN_STEP(InitiateConnection));
}

JobJoinSession::~JobJoinSession() {
  MainLockHold hold;
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  // Another job may have become the join job meanwhile, and its registration must stay.
  if (protocol != nullptr && protocol->GetJoinJob() == this) protocol->SetJoinJob(nullptr);
  ReleaseEndPoint();
  call_->Release();
}

// Port 0 is replaced by the default port, while a given port such as 5000 stays. The stream type
// and ID are overwritten whatever the URL said, as the join connects to the DO stream.
void JobJoinSession::Normalise(StationURLList& urls) {
  for (StationURL& url : urls) {
    if (url.GetPortNumber() == 0) url.SetPortNumber(DefaultPort.Get());
    url.SetStreamType(ObjDupProtocol::kDOStreamType);
    url.SetStreamID(ObjDupProtocol::kDOStreamId);
  }
}

void JobJoinSession::ReleaseEndPoint() {
  if (endPoint_ == nullptr) return;
  endPoint_->GetStream()->ReleaseEndPoint(endPoint_);
  // Cleared so that a second call, such as the one in the destructor, releases nothing twice.
  endPoint_ = nullptr;
}

// The meaning of the two numbers depends on the response. In a welcome, first is the handle given
// to the local station, and second is the host's station, also used as the connection ID. In a
// refusal, first is the result code for the caller.
void JobJoinSession::OnJoinResponse(uint8_t response, uint32_t first, uint32_t second) {
  MainLockHold hold;
  if (response == kWelcome) {
    if (DOCore* core = DOCore::GetInstance()) core->SetLocalStation(DOHandle(first));
    if (endPoint_ != nullptr) {
      endPoint_->SetConnectionID(second);
      if (GetConnectionMode() == kConnectionModeRouted) RouteThroughHost();
      stations_.SetIncomingEndPoint(DOHandle(second), endPoint_);
    }
    response_ = kWelcome;
    return;
  }
  response_ = response;
  outcome_ = Result(response == kRedirect ? 0 : first);
}

// Needs endPoint_ to be set, which OnJoinResponse checks before the call.
void JobJoinSession::RouteThroughHost() {
  // Every other station is reached through the host; the host's own link carries the
  // whole session, so silence does not end it.
  if (StationConnectionManager* connections = stations_.GetConnectionManager()) {
    connections->SetRoutingAddress(endPoint_->GetURL().GetInetAddress());
  }
  endPoint_->SetMaxSilence(PRUDPEndPoint::kDisabled);
}

void JobJoinSession::RedirectTo(const String& url) {
  MainLockHold hold;
  urls_.clear();
  urls_.emplace_back(url, InetAddress::Lookup::kDottedOnly);
  Normalise(urls_);
  // The flag keeps InitiateDisconnect from marking the join as aborted and makes
  // CompleteDisconnect connect again instead of ending the job.
  redirect_ = true;
}

void JobJoinSession::OnParticipantsResponse(ByteStream& message, bool participating) {
  MainLockHold hold;
  participants_.clear();
  // Refused is assumed first, so each early return below leaves a failure behind. The value
  // becomes kParticipants once the whole list has been read.
  response_ = kParticipantsRefused;
  if (!participating) return;
  uint32_t count = 0;
  if (!message.ExtractValue(count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    URLTexts texts;
    if (!ReadURLList(message, texts)) {
      // A list read halfway is dropped. A count larger than the message holds also ends here, at
      // the first list that cannot be read.
      participants_.clear();
      return;
    }
    ConnectivityTestRecord record;
    record.id = i;
    for (const String& text : texts) record.urls.Add(StationURL(text, InetAddress::Lookup::kDottedOnly));
    participants_.push_back(std::move(record));
  }
  response_ = kParticipants;
}

void JobJoinSession::InitiateConnection() {
  MainLockHold hold;
  StationConnectionManager* connections = stations_.GetConnectionManager();
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  // Without a started protocol there is no transport to connect through.
  if (connections == nullptr || protocol == nullptr || !protocol->IsStarted()) return SetNextStep(JOIN_STEP(JoinFailed));
  if (CallContext::IsTerminal(call_->GetState())) call_->Reset();
  Buffer* data = StationConnectionManager::MakeConnectionData(DOCore::GetLocalStation(), DOHandle());
  // Connect receives the address of endPoint_, so the result can be stored there after this step
  // has returned.
  const bool started = connections->Connect(*call_, data, nullptr, urls_, &endPoint_, GetConnectionTimeout());
  data->Release();
  if (!started) return SetNextStep(JOIN_STEP(JoinFailed));
  if (call_->GetState() == CallContext::kCallInProgress) {
    // Waits for the connection: run again meanwhile, the step would start a second one.
    ContinueWhenDone(call_, JOIN_STEP(ProcessConnectionResult));
    return Suspend();
  }
  // The call has already ended, so the result is handled next. Suspending would leave the job
  // waiting for a completion that is past.
  SetNextStep(JOIN_STEP(ProcessConnectionResult));
}

void JobJoinSession::ProcessConnectionResult() {
  MainLockHold hold;
  const bool succeeded = call_->GetState() == CallContext::kSucceeded && endPoint_ != nullptr;
  // The state is read before the reset clears it. The context must be idle again because
  // TestConnection starts its test from kIdle.
  call_->Reset();
  if (!succeeded) return SetNextStep(JOIN_STEP(JoinFailed));
  Network* network = Network::GetInstance();
  // The tests need both a tester and direct mode. In routed mode the other stations are reached
  // through the host, so the join request follows at once.
  const bool tester = network != nullptr && network->GetConnectivityManager().GetTester() != nullptr;
  SetNextStep(tester && GetConnectionMode() == kConnectionModeDirect ? JOIN_STEP(InitiateConnectivityTests)
                                                                      : JOIN_STEP(SendJoinRequest));
}

void JobJoinSession::InitiateConnectivityTests() {
  MainLockHold hold;
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  Network* network = Network::GetInstance();
  if (protocol == nullptr || network == nullptr || endPoint_ == nullptr) return SetNextStep(JOIN_STEP(JoinFailed));
  auto message = NewParticipantsRequest();
  const StationURLList local = network->GetLocalURLs();
  message->AppendValue(static_cast<uint32_t>(local.size()));
  for (const StationURL& url : local) message->AppendString(url.GetURL());
  response_ = kNone;
  const Result sent = protocol->SendToEndPoint(*endPoint_, *message, PRUDPEndPoint::kSendReliable);
  SetNextStep(sent.IsSuccess() ? JOIN_STEP(WaitForResponse) : JOIN_STEP(JoinFailed));
}

// Runs repeatedly and takes its position from the call state: idle starts the test, in progress
// polls again, and an ended call is reset and leads on. An empty participant list, as from a count
// of 0, needs no test.
void JobJoinSession::TestConnection() {
  MainLockHold hold;
  if (participants_.empty()) return SetNextStep(JOIN_STEP(SendJoinRequest));
  switch (call_->GetState()) {
    case CallContext::kIdle: {
      Network* network = Network::GetInstance();
      if (network == nullptr || !network->GetConnectivityManager().RunTest(*call_, participants_, kTestLimitMs)) {
        return SetNextStep(JOIN_STEP(ConnectivityTestFailed));
      }
      return Delay(kTestPollMs);
    }
    case CallContext::kCallInProgress: return Delay(kTestPollMs);
    case CallContext::kSucceeded:
      call_->Reset();
      return SetNextStep(JOIN_STEP(SendJoinRequest));
    default:
      // Failed, and a cancelled test too: it can no longer pass.
      call_->Reset();
      return SetNextStep(JOIN_STEP(ConnectivityTestFailed));
  }
}

void JobJoinSession::SendJoinRequest() {
  MainLockHold hold;
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  DOCore* core = DOCore::GetInstance();
  if (protocol == nullptr || core == nullptr || endPoint_ == nullptr) return SetNextStep(JOIN_STEP(JoinFailed));
  // After the tests response_ still holds kParticipants. Left so, WaitForResponse would go back to
  // TestConnection instead of waiting for the answer to the join.
  response_ = kNone;
  AuthenticationInfo authentication = AuthenticationInfo::MakeLocal(kKitVersion, kKitBuild);
  auto message = NewJoinRequest(authentication, core->GetJoinData());
  const Result sent = protocol->SendToEndPoint(*endPoint_, *message, PRUDPEndPoint::kSendReliable);
  SetNextStep(sent.IsSuccess() ? JOIN_STEP(WaitForResponse) : JOIN_STEP(JoinFailed));
}

void JobJoinSession::WaitForResponse() {
  MainLockHold hold;
  switch (response_) {
    case kNone: {
      const bool connected = endPoint_ != nullptr && endPoint_->IsConnected();
      // The time runs from the start of this step, so the wait for participants and the wait for
      // the join answer each have their own limit. A lost connection ends the wait sooner.
      const bool late = GetKitTime() - GetStepStartTime().value > kResponseLimitMs;
      if (!connected || late) return SetNextStep(JOIN_STEP(JoinFailed));
      return Delay(kPollMs);
    }
    case kWelcome: return SetNextStep(JOIN_STEP(ProcessWelcome));
    case kRedirect:
      // Counted before the comparison: if the maximum were 3, three redirects would be followed
      // and the fourth would fail the join.
      if (++redirects_ > kMaxRedirects) {
        // Without this, the disconnection after JoinFailed would connect once more instead of
        // ending the job.
        redirect_ = false;
        return SetNextStep(JOIN_STEP(JoinFailed));
      }
      return SetNextStep(JOIN_STEP(InitiateDisconnect));
    case kDenied: return SetNextStep(JOIN_STEP(JoinDenied));
    case kParticipants: return SetNextStep(JOIN_STEP(TestConnection));
    default: return SetNextStep(JOIN_STEP(JoinFailed));
  }
}

void JobJoinSession::ProcessWelcome() {
  // Taken in a step of its own because the next step runs again at each poll and would otherwise
  // restart its time limit.
  welcomedAt_ = GetKitTime();
  SetNextStep(JOIN_STEP(WaitForJoinTermination));
}

void JobJoinSession::WaitForJoinTermination() {
  MainLockHold hold;
  if (endPoint_ == nullptr || !endPoint_->IsConnected()) return SetNextStep(JOIN_STEP(JoinFailed));
  // Bounded: a host that stays connected but never becomes usable would keep the join open.
  if (GetKitTime() - welcomedAt_ > GetJoinCompletionTimeout()) return SetNextStep(JOIN_STEP(JoinFailed));
  if (Session::GetLocalRole() == Session::kRoleNone) return Delay(kPollMs);
  SystemComponents* components = Core::GetInstance() != nullptr ? Core::GetInstance()->GetSystemComponents() : nullptr;
  if (SystemComponentGroup* group = components != nullptr ? components->GetSessionGroup() : nullptr) {
    // Called at each poll until the group is ready or in use. A faulty group ends the join at
    // once.
    const SystemComponent::State state = group->Initialize();
    if (state == SystemComponent::kFaulty) return SetNextStep(JOIN_STEP(JoinFailed));
    if ((state & (SystemComponent::kReady | SystemComponent::kInUse)) == 0) return Delay(kPollMs);
  }
  // Connect does more than ask: it can start the connection to the host's station and answers
  // kConnecting until that is usable, so the polling also drives it.
  bool complete = WellKnownObjects::AllPublished() && Station::GetLocalStation() != nullptr &&
                  stations_.Connect(stations_.GetIncomingStation()) == StationManager::kUsable;
  // Each registered class must have its ID generator before the join counts as complete. Unused
  // class IDs are passed over, and the first class without a generator ends the loop.
  for (uint32_t classId = DOClass::kFirstClassId; complete && classId <= DOClass::GetHighestClassID(); ++classId) {
    if (DOClass::FromClassID(classId) != nullptr && IDGenerator::Find(classId) == nullptr) complete = false;
  }
  if (!complete) return Delay(kPollMs);
  SetNextStep(JOIN_STEP(JoinSuccess));
}

void JobJoinSession::JoinSuccess() {
  MainLockHold hold;
  outcome_ = Result(kOutcomeCallSuccess);
  if (Station* local = Station::GetLocalStation()) {
    // Set before UpdateDataSet so that the update includes the flag.
    local->m_dsConnectionInfo.m_bURLInitialized = true;
    local->UpdateDataSet(&local->m_dsConnectionInfo, GetDataSetUpdateTime());
  }
  SetNextStep(JOIN_STEP(CompleteJob));
}

void JobJoinSession::JoinFailed() {
  outcome_ = Result(kJoinFailed);
  // With no end point there is nothing to disconnect, so the job ends directly.
  SetNextStep(endPoint_ != nullptr ? JOIN_STEP(InitiateDisconnect) : JOIN_STEP(CompleteJob));
}

void JobJoinSession::ConnectivityTestFailed() {
  outcome_ = Result(kConnectivityTestFailed);
  SetNextStep(endPoint_ != nullptr ? JOIN_STEP(InitiateDisconnect) : JOIN_STEP(CompleteJob));
}

void JobJoinSession::JoinDenied() {
  // A reason sent by the host is already in outcome_ and goes to the caller unchanged. The general
  // code is used when there is none.
  if (outcome_.GetCode() == kNoOutcome) outcome_ = Result(kJoinDenied);
  SetNextStep(JOIN_STEP(InitiateDisconnect));
}

void JobJoinSession::InitiateDisconnect() {
  MainLockHold hold;
  StationConnectionManager* connections = stations_.GetConnectionManager();
  if (connections != nullptr && !redirect_) connections->SetJoinAborted(true);
  if (CallContext::IsTerminal(call_->GetState())) call_->Reset();
  PRUDPEndPoint* endPoint = endPoint_;
  // Taken out of the member before Disconnect, so that the destructor cannot release a reference
  // the disconnection now owns.
  endPoint_ = nullptr;
  const bool started = connections != nullptr && endPoint != nullptr && connections->Disconnect(*call_, endPoint);
  // A started disconnection takes the job's reference over: its completion releases it.
  if (endPoint != nullptr && !started) endPoint->GetStream()->ReleaseEndPoint(endPoint);
  if (started && call_->GetState() == CallContext::kCallInProgress) {
    ContinueWhenDone(call_, JOIN_STEP(CompleteDisconnect));
    return Suspend();
  }
  SetNextStep(JOIN_STEP(CompleteDisconnect));
}

void JobJoinSession::CompleteDisconnect() {
  call_->Reset();
  if (!redirect_) return SetNextStep(JOIN_STEP(CompleteJob));
  // Clears what the last round left, so the new connection starts fresh with the URLs from
  // RedirectTo. redirects_ is kept, so its limit covers the whole job.
  redirect_ = false;
  response_ = kNone;
  outcome_ = Result(kNoOutcome);
  SetNextStep(JOIN_STEP(InitiateConnection));
}

void JobJoinSession::CompleteJob() {
  MainLockHold hold;
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  if (protocol != nullptr && protocol->GetJoinJob() == this) protocol->SetJoinJob(nullptr);
  const bool succeeded = outcome_.GetCode() == kOutcomeCallSuccess;
  if (succeeded) {
    // The local station becomes participating before the core state is initialized and before the
    // caller hears of the success.
    if (Station* local = Station::GetLocalStation()) local->SetState(Station::kParticipating);
    if (DOCore* core = DOCore::GetInstance()) core->GetCoreState().Initialize();
  } else if (protocol != nullptr) {
    // A failed join stops the protocol too. InitiateConnection refuses to run without a started
    // one, so it must be started again before another join.
    protocol->Stop();
  }
  CallContextRegister* calls = Core::GetInstance() != nullptr ? Core::GetInstance()->GetCallContextRegister() : nullptr;
  // The caller's context may be gone by now. The job then finishes without reporting to anyone.
  if (CallContext* caller = calls != nullptr ? calls->Find(callerKey_) : nullptr) {
    if (succeeded) {
      caller->SetSuccess(Result(kOutcomeCallSuccess));
    } else {
      caller->SetFailure(outcome_);
    }
  }
  Finish();
}

}  // namespace Corvane
