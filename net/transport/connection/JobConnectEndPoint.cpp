/*
 * Runs as a chain of steps in which each step names the next one before it returns, delays or
 * suspends. The outer loop takes techniques from the front of a list, the inner one moves url_
 * through the job's own copy of the URLs: test, resolve, connect, then success or the next URL.
 * When URLs and techniques are used up, the call fails. At most one end point is held at a time,
 * in current_, and it must be released or handed over before the next attempt. Each pending end
 * point callback owns one reference to the job.
 */
#include "net/transport/connection/JobConnectEndPoint.h"

#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/connection/ConnectionManager.h"
#include "net/transport/nat/NATTraversalEngine.h"
#include "net/transport/network/Network.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/udp/UDPTransport.h"

namespace Corvane {

namespace {

constexpr uint32_t kNoDeadline = 0xFFFFFFFFu;

NATTraversalEngine* GetNATEngine() {
  Network* network = Network::GetInstance();
  return network != nullptr ? network->GetNATTraversalEngine() : nullptr;
}

/// Whether the routing stream already relays datagrams for the URL's address (the lookup
/// renews the entry).
bool IsRelayed(const StationURL& url) {
  // Answers false when there is no network, transport or routing table, so the URL is then treated
  // as one not yet relayed.
  Network* network = Network::GetInstance();
  if (network == nullptr || network->GetTransport() == nullptr) return false;
  RoutingTable* routing = network->GetTransport()->GetRoutingTable();
  InetAddress relay;
  return routing != nullptr && routing->GetStream().GetRelays().Lookup(url.GetInetAddress(), relay);
}

}  // namespace

// Pairs a step's member function with its printable name, so the two cannot drift apart.
#define STEP(name) Step(&JobConnectEndPoint::name, u"JobConnectEndPoint::" #name)

JobConnectEndPoint::JobConnectEndPoint(ConnectionManager& manager, uint32_t callId, Buffer* payload, Buffer* reply,
                                       const StationURLList& urls, PRUDPEndPoint** resultSlot, Time deadline)
    : StepSequenceJob(u"JobConnectEndPoint", kJobFlags),
      manager_(manager),
      deadline_(deadline),
      callId_(callId),
      payload_(payload),
      reply_(reply),
      resultSlot_(resultSlot),
      urls_(urls),
      url_(urls_.begin()) {
  // The job outlives the caller's Connect, so it takes its own references here and gives them back
  // in the destructor.
  if (payload_ != nullptr) payload_->AddRef();
  if (reply_ != nullptr) reply_->AddRef();
  if (manager.AllowsDirectConnections()) techniques_.push_back(STEP(TryDirectConnect));
  if (manager.AllowsRoutedConnections()) techniques_.push_back(STEP(TryConnectViaRouting));
  const uint64_t now = GetKitTime();
  // A zero deadline means none, and one already past leaves 0 ms. The rest is shared evenly over
  // every URL and technique pair: 10000 ms with 4 URLs and 2 techniques makes 8 attempts of 1250
  // ms each.
  const uint32_t left = deadline.value == 0 ? kNoDeadline
                        : deadline.value > now ? static_cast<uint32_t>(deadline.value - now)
                                               : 0;
  const auto attempts = static_cast<uint32_t>(urls_.size() * techniques_.size());
  // With no URLs or no techniques there are no attempts, and the test avoids a division by zero.
  perURLTimeOut_ = attempts != 0 ? left / attempts : 0;
  SetNextStep(STEP(SortURLs));
}

JobConnectEndPoint::~JobConnectEndPoint() {
  ReleaseCurrent();
  if (payload_ != nullptr) payload_->Release();
  if (reply_ != nullptr) reply_->Release();
}

void JobConnectEndPoint::Cancel() {
  Core* core = Core::GetInstance();
  CallContextRegister* calls = core != nullptr ? core->GetCallContextRegister() : nullptr;
  // While the call is still registered this does nothing and the job carries on.
  if (calls == nullptr || calls->Find(callId_) == nullptr) SetNextStep(STEP(ConnectionCancelled));
}

void JobConnectEndPoint::SortURLs() {
  if (Network* network = Network::GetInstance()) network->SortPeerURLs(urls_);
  // Sorting may change which URL is first, so the iterator is taken again.
  url_ = urls_.begin();
  SetNextStep(STEP(SelectConnectionTechnique));
}

void JobConnectEndPoint::SelectConnectionTechnique() {
  if (techniques_.empty()) {
    SetNextStep(STEP(ConnectionFailed));
    return;
  }
  // Each technique is removed as it is chosen, so it runs once, and an empty list is what ends the
  // search in failure.
  SetNextStep(techniques_.front());
  techniques_.pop_front();
}

void JobConnectEndPoint::TryDirectConnect() {
  routing_ = 0;
  url_ = urls_.begin();
  SetNextStep(urls_.empty() ? STEP(SelectConnectionTechnique) : STEP(TestCurrentURL));
}

void JobConnectEndPoint::TryConnectViaRouting() {
  // Starts over at the first URL; an empty list is caught by the end test in TestCurrentURL. The
  // flag makes TryCurrentURL route each new end point through the relay.
  routing_ = 1;
  url_ = urls_.begin();
  SetNextStep(STEP(TestCurrentURL));
}

void JobConnectEndPoint::TestCurrentURL() {
  if (url_ == urls_.end()) {
    SetNextStep(STEP(SelectConnectionTechnique));
    return;
  }
  // Traversal is pointless without an engine, or when datagrams for this address already go
  // through the relay.
  if (GetNATEngine() == nullptr || IsRelayed(*url_)) {
    SetNextStep(STEP(ResolveCurrentURL));
    return;
  }
  const uint32_t type = url_->GetURLType();
  // Both bits are needed: type 3 asks for traversal, while type 1 or 2 alone goes straight to
  // resolution.
  const bool traverse = (type & kURLBehindNAT) != 0 && (type & kURLNeedsTraversal) != 0;
  SetNextStep(traverse ? STEP(PrepareNATTraversal) : STEP(ResolveCurrentURL));
}

void JobConnectEndPoint::PrepareNATTraversal() {
  GetNATEngine()->RequestTraversal(*url_);
  SetNextStep(STEP(ResolveCurrentURL));
}

void JobConnectEndPoint::ResolveCurrentURL() {
  resolution_.SetDeadline(GetKitTime() + perURLTimeOut_);
  StationURL probed;
  // If probing has seen the peer at another port, that port replaces the listed one. The change is
  // made in the job's list, so a later technique starts with it too.
  if (NATTraversalEngine* nat = GetNATEngine(); nat != nullptr && nat->GetProbedURL(*url_, probed) &&
                                                probed.GetPortNumber() != url_->GetPortNumber()) {
    url_->SetPortNumber(probed.GetPortNumber());
  }
  GetTransportAdapter().ResolveURL(resolution_, *url_);
  SetNextStep(STEP(WaitForURLResolution));
}

void JobConnectEndPoint::WaitForURLResolution() {
  const CallContext::State state = resolution_.GetState();
  if (state == CallContext::kCallInProgress) {
    // No next step is set, so this same step runs again after the delay.
    Delay(kResolutionPollMs);
    return;
  }
  // The state was read first because the context is reused for the next URL and has to be reset
  // whatever the outcome.
  resolution_.Reset();
  if (state == CallContext::kSucceeded) {
    SetNextStep(STEP(TryCurrentURL));
    return;
  }
  NextURL();
  SetNextStep(STEP(TestCurrentURL));
}

void JobConnectEndPoint::TryCurrentURL() {
  current_ = manager_.CreateEndPointForURL(*url_);
  if (current_ == nullptr) {
    NextURL();
    SetNextStep(STEP(TestCurrentURL));
    return;
  }
  if (routing_ != 0) manager_.RouteEndPoint(current_);
  // The end point gets a bare pointer to the job, so this reference keeps the job alive until
  // Connected drops it.
  AddRef();  // the connection callback's
  Result result;
  current_->Connect(result, payload_, reply_, &JobConnectEndPoint::Connected, this, perURLTimeOut_);
  if (!result.IsSuccess()) {
    // A connect that failed to start will not call back, so the callback's reference is returned
    // here.
    Release();
    ReleaseCurrent();
    NextURL();
    SetNextStep(STEP(TestCurrentURL));
    return;
  }
  // The next step is set before suspending, as that is where the job resumes once Connected makes
  // it ready.
  SetNextStep(STEP(ProcessConnectionResult));
  Suspend();
}

// Serves both the connect and the disconnect of an end point. The result is taken only if the job
// is still waiting, and the reference is dropped last because that may destroy the job.
void JobConnectEndPoint::Connected(PRUDPEndPoint*, const Result& result, void* context) {
  MainLockHold hold;
  auto* job = static_cast<JobConnectEndPoint*>(context);
  if (job->GetState() == kWaiting) {
    job->result_ = result;
    job->MakeReady();
  }
  job->Release();
}

void JobConnectEndPoint::ProcessConnectionResult() {
  if (result_.IsSuccess()) {
    SetNextStep(STEP(ConnectionSucceeded));
    return;
  }
  // Set first so that all paths below lead to the failure step. An end point that is still
  // connected despite the failed result is disconnected before its release, and the job waits for
  // that unless the disconnect cannot start.
  SetNextStep(STEP(ProcessConnectionFailure));
  if (current_ != nullptr && current_->IsConnected()) {
    AddRef();
    Result result;
    current_->Disconnect(result, &JobConnectEndPoint::Connected, this, perURLTimeOut_);
    if (result.IsSuccess()) {
      Suspend();
    } else {
      Release();
    }
  }
}

void JobConnectEndPoint::ProcessConnectionFailure() {
  ReleaseCurrent();
  if (GetNATEngine() != nullptr) {
    SetNextStep(STEP(CheckForUpdatedURL));
    return;
  }
  NextURL();
  SetNextStep(STEP(TestCurrentURL));
}

void JobConnectEndPoint::CheckForUpdatedURL() {
  StationURL probed;
  // ResolveCurrentURL has already applied the port known at that time, so a difference here was
  // learned during the attempt. If the port went from 50000 to 50012, the URL is tried again at
  // 50012; if it is unchanged, the next URL follows.
  if (GetNATEngine()->GetProbedURL(*url_, probed) && probed.GetPortNumber() != url_->GetPortNumber()) {
    url_->SetPortNumber(probed.GetPortNumber());  // the same URL again, at its new port
  } else {
    NextURL();
  }
  SetNextStep(STEP(TestCurrentURL));
}

void JobConnectEndPoint::ConnectionSucceeded() {
  if (const uint32_t cid = url_->GetConnectionID(); cid != 0) current_->SetConnectionID(cid);
  if (resultSlot_ != nullptr) *resultSlot_ = current_;
  // Clearing the pointer keeps the destructor's ReleaseCurrent from releasing the end point just
  // handed over.
  current_ = nullptr;  // the caller holds it now
  CompleteCall(CallContext::kSucceeded, kOutcomeSuccess);
}

void JobConnectEndPoint::ConnectionFailed() { CompleteCall(CallContext::kFailed, kConnectionFailed); }

void JobConnectEndPoint::ConnectionCancelled() { CompleteCall(CallContext::kCancelled, kCancelled); }

void JobConnectEndPoint::NextURL() {
  if (url_ != urls_.end()) ++url_;
}

// Clears the pointer after the release, so a second call, such as the destructor's, does nothing.
void JobConnectEndPoint::ReleaseCurrent() {
  if (current_ == nullptr) return;
  current_->GetStream()->ReleaseEndPoint(current_);
  current_ = nullptr;
}

void JobConnectEndPoint::CompleteCall(CallContext::State state, uint32_t result) {
  result_ = Result(result);
  Core* core = Core::GetInstance();
  CallContextRegister* calls = core != nullptr ? core->GetCallContextRegister() : nullptr;
  // The call is looked up by key at this moment because it may have left the register while the
  // job ran; the job finishes in either case.
  if (CallContext* call = calls != nullptr ? calls->Find(callId_) : nullptr) call->SetState(state, result_, true);
  Finish();
}

#undef STEP

}  // namespace Corvane
