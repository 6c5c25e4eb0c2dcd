/*
 * Runs the queue of service requests against one data service and decides when that service may be
 * used. Enqueue stamps a request and holds a reference to it; Update then rechecks availability,
 * dispatches what is waiting and delivers what has completed. The state is atomic because a
 * library thread may mark the service unavailable, while the queue has no lock and belongs to the
 * main thread. Service callbacks settle the state after an open or a check, and a failure there
 * also discards the requests not yet sent.
 */
#include "online/OLWebServiceClient.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "online/OLAPI.h"
#include "online/OLMetricsContext.h"
#include "online/OLRequestNames.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZClient.h"
#include "online/feldra/metrics/ZMetricsChannel.h"
#include "online/feldra/service/ActiveUser.h"
#include "online/feldra/service/ZDataService.h"

namespace zyn {
namespace {

// Not a member, so ids run on across clients.
uint32_t g_nextRequestId = 0;  // main thread only

void LogServiceStatus(const Feldra::ZRequestStatus& status) {
  Log("OLWebServiceClient [Status:%d] [DownloadEvent:%s] [HttpError:%s] [ServerError:%s]", status.httpStatus,
      CompletionStateName(status.state), RequestErrorName(status.result), ServerErrorName(status.serverError));
}

const char* SigninStateText(int32_t state) {
  switch (state) {
    case OLAPI::kNotSignedIn: return "not signed in.";
    case OLAPI::kSignedInOffline: return "offline";
    case OLAPI::kSignedInOnline: return "online";
    default: return "<unknown signin state>";
  }
}

}  // namespace

uint32_t PeekNextRequestId() { return g_nextRequestId; }

OLWebServiceClient::~OLWebServiceClient() { Close(); }

bool OLWebServiceClient::IsDataServiceReady() const {
  return dataService_ != nullptr && dataService_->GetState() == Feldra::IDataService::kReady;
}

void OLWebServiceClient::OpenDataService() {
  if (dataService_ != nullptr) return;
  Feldra::ZClient* client = Feldra::GetClient();
  if (client != nullptr) {
    dataService_ = client->GetDataService(owner_.GetConfig().serviceName,
                                          Feldra::ZDataServiceHandler::Of<&OLWebServiceClient::OnOpened>(this));
  }
  // CheckAvailability acts only on kUnavailable, so after kNone the next attempt must come from a
  // direct call of OpenDataService.
  state_.store(dataService_ != nullptr ? kOpening : kNone);
}

void OLWebServiceClient::OnOpened(const Feldra::ZRequestStatus& status, Feldra::ZDataService* service) {
  const bool failed = status.result != 0 || service == nullptr;
  state_.store(failed ? kUnavailable : kAvailable);
  RestartRetryTimer();
  LogServiceStatus(status);
  RefreshActiveUser();
  if (failed) {
    // The failed service must be released as well as the requests discarded: OpenDataService
    // returns at once while dataService_ is set, so no later retry could open a new one.
    DiscardQueued();
    CloseDataService();
    DetachMetrics();
  } else {
    AttachMetrics();
  }
}

void OLWebServiceClient::AttachMetrics() {
  OLMetricsContext* metrics = owner_.GetMetricsContext();
  Feldra::ZMetricsChannel* channel = dataService_ ? dataService_->GetMetricsChannel() : nullptr;
  // Also passes on a null channel, so the context does not keep an earlier one.
  if (metrics != nullptr) metrics->SetChannel(channel);
  if (channel != nullptr) {
    channel->SetFlushInterval(kMetricsFlushSeconds);
    channel->SetByteLimit(kMetricsByteLimit);
  }
}

void OLWebServiceClient::DetachMetrics() {
  if (OLMetricsContext* metrics = owner_.GetMetricsContext()) metrics->SetChannel(nullptr);
}

void OLWebServiceClient::CloseDataService() {
  if (dataService_ == nullptr) return;
  if (Feldra::ZClient* client = Feldra::GetClient()) client->ReleaseDataService(dataService_);
  dataService_ = nullptr;
}

void OLWebServiceClient::RestartRetryTimer() {
  retryInterval_ = kRetryIntervalSeconds;
  retryTimer_.Restart();
}

// The state only becomes available with a ready service, so the hook (on a library thread)
// needs no look at the service itself, which the main thread may be closing.
void OLWebServiceClient::MarkUnavailable() {
  int32_t expected = kAvailable;
  // Changes kAvailable only. An error that arrives during an open or a check leaves that state for
  // OnOpened or OnChecked to settle.
  state_.compare_exchange_strong(expected, kUnavailable);
}

// A ready service is probed when the timer is due or forceCheck is set; a missing one is opened
// when the timer is due or forceOpen is set. Thus 30 seconds after a failure, Update's call
// (false, false) does nothing, Dispatch's (true, false) opens a missing service but does not probe
// a ready one, and ForceCheck does whichever applies.
void OLWebServiceClient::CheckAvailability(bool forceOpen, bool forceCheck) {
  if (state_.load() != kUnavailable) return;
  const bool due = !retryTimer_.IsRunning() || retryTimer_.ElapsedSeconds() >= retryInterval_;
  if (IsDataServiceReady()) {
    if (!due && !forceCheck) return;
    // Stored before the call, so a result delivered from inside it is not overwritten by
    // kChecking. A check that cannot start leaves the timer alone, so one that was due is tried
    // again on the next Update.
    state_.store(kChecking);
    if (!dataService_->CheckStatus(Feldra::ZStatusCheckListener::Of<&OLWebServiceClient::OnChecked>(this))) {
      state_.store(kUnavailable);
    }
    return;
  }
  if (due || forceOpen) OpenDataService();
}

void OLWebServiceClient::OnChecked(const Feldra::ZRequestStatus& status, const Feldra::ZString&) {
  const bool failed = status.result != 0;
  state_.store(failed ? kUnavailable : kAvailable);
  Log("ProbeAvailabilityCB: Service is %savailable.", failed ? "not " : "");
  RestartRetryTimer();
  if (failed) {
    DiscardQueued();
    LogServiceStatus(status);
  }
}

void OLWebServiceClient::OnResponse(int32_t resultCode) {
  if (IsDataServiceReady() && resultCode == 0) {
    // Only kUnavailable is lifted; a response that comes in during a check leaves kChecking in
    // place for OnChecked.
    int32_t expected = kUnavailable;
    state_.compare_exchange_strong(expected, kAvailable);
  }
  RestartRetryTimer();
}

void OLWebServiceClient::RefreshActiveUser() {
  const uint8_t active = owner_.GetActiveUserIndex();
  // A user who is signed in but offline counts as no active user for the library.
  if (active == OLAPI::kNoUser || owner_.GetSigninState(active) != OLAPI::kSignedInOnline) {
    Feldra::SetActiveUser(Feldra::kNoActiveUser);
    return;
  }
  // Does nothing when the service is already held. If there is no metrics channel yet, LogInUser
  // skips the user id, and OnOpened comes back through here to set it.
  OpenDataService();
  LogInUser(active);
}

void OLWebServiceClient::LogInUser(int32_t userIndex) {
  Feldra::SetActiveUser(userIndex < 0 ? Feldra::kNoActiveUser : userIndex);
  if (userIndex < 0 || dataService_ == nullptr) return;
  Feldra::ZMetricsChannel* channel = dataService_->GetMetricsChannel();
  if (channel == nullptr) return;
  char id[kUserIdTextSize];
  owner_.GetUserIdText(id, sizeof id, static_cast<uint8_t>(userIndex));
  channel->SetUserId(id);
}

bool OLWebServiceClient::Enqueue(OLRequest* request, int32_t operation, Feldra::ZEntity* entity,
                                 const OLPropertyList* properties) {
  auto held = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& entry) { return entry.request == request; });
  const int32_t state = request->GetState();
  // A held request in any other state may be submitted again. That happens when a completion
  // resubmits its own request, whose entry DeliverAndReap has not yet removed.
  if (held != queue_.end() && state >= OLRequest::kWaiting && state <= OLRequest::kCompleted) return false;
  request->TakeQueueStamp(g_nextRequestId++, operation, dataService_);
  ++counts_.submitted;
  // The existing entry already owns a reference, so it is updated in place; a second entry would
  // dispatch and count the request twice.
  if (held != queue_.end()) {
    held->entity = entity;
    held->properties = properties;
  } else {
    request->AddRef();
    // Only the request is counted. The entity and properties are bare pointers and must stay valid
    // for as long as the request may still be dispatched.
    queue_.push_back({request, entity, properties});
  }
  return true;
}

void OLWebServiceClient::DiscardQueued() {
  for (const Entry& entry : queue_) {
    // A request in progress is left to its response or timeout. Entries are not erased here;
    // DeliverAndReap removes them.
    const int32_t state = entry.request->GetState();
    if (state == OLRequest::kWaiting || state == OLRequest::kQueued) entry.request->Discard();
  }
}

bool OLWebServiceClient::HasRequestInProgress() const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const Entry& entry) { return entry.request->GetState() == OLRequest::kInProgress; });
}

void OLWebServiceClient::Dispatch(OLRequest* request, Feldra::ZEntity* entity, const OLPropertyList* properties) {
  request->ResetResponse();
  uint8_t active = owner_.GetActiveUserIndex();
  if (active >= OLAPI::kUserSlots) active = 0;
  const int32_t signin = owner_.GetSigninState(active);
  if (signin != OLAPI::kSignedInOnline) {
    Log("Can't create request: user is %s.", SigninStateText(signin));
    request->SetResult(zynOL::kResultUserNotSignedIn);
    request->CompleteUnlessCompleted();
    return;
  }
  CheckAvailability(true, false);
  if (!IsServiceAvailable()) {
    Feldra::ZDataService* service = request->GetDataService();
    if (service == nullptr) {
      Log("Can't create request: WebService is not there...");
      request->SetResult(zynOL::kResultDiscarded);
      request->SetState(OLRequest::kCompleted);
      return;
    }
    if (service->GetState() == Feldra::IDataService::kClosing) {
      Log("Can't create request: WebService is being shut down");
      request->SetResult(zynOL::kResultServiceShuttingDown);
      request->SetState(OLRequest::kCompleted);
      return;
    }
    if (service->GetState() == Feldra::IDataService::kOpening) {
      Log("WebService is not ready yet, retry...");
      request->SetResult(zynOL::kResultNone);
      // Unlike the refusals around it, this one is not final: kWaiting makes ProcessQueue dispatch
      // the request again on a later pass.
      request->SetState(OLRequest::kWaiting);
      return;
    }
    if (!IsDataServiceReady()) {
      Log("Can't create request: WebService failed.");
      request->SetResult(zynOL::kResultServiceFailed);
      request->SetState(OLRequest::kCompleted);
      return;
    }
    if (HasRequestInProgress()) {
      Log("WebService is unavailable, and there is already a request in progress --> discard.");
      request->Discard();
      return;
    }
    // Otherwise it goes out anyway: its response tells whether the service is back.
  }
  // Placed after the tests above, so an operation that sends nothing still fails when the user is
  // not signed in online.
  if (request->GetOperation() == OLRequest::kCompleteOnly) {
    request->SetState(OLRequest::kCompleted);
    return;
  }
  // Set before the call, because the request may complete inside it and a later store would
  // overwrite that state.
  request->SetState(OLRequest::kInProgress);
  request->SetResult(zynOL::kResultNone);
  switch (request->GetOperation()) {
    case OLRequest::kCallServiceOperation: request->CallServiceOperation(); break;
    case OLRequest::kCreateEntity: request->CreateEntity(); break;
    case OLRequest::kReplaceEntity: request->ReplaceEntity(entity); break;
    case OLRequest::kUpdateEntity: request->UpdateEntity(entity, properties); break;
    case OLRequest::kDeleteEntity: request->DeleteEntity(entity); break;
    case OLRequest::kSendCustom: request->SendCustom(); break;
    default:
      request->SetResult(zynOL::kResultServiceFailed);
      request->SetState(OLRequest::kCompleted);
      break;
  }
}

void OLWebServiceClient::ProcessQueue() {
  bool inProgress = HasRequestInProgress();
  // A dispatch may complete requests at once; the queue itself only grows from callbacks.
  for (size_t i = 0; i < queue_.size(); ++i) {
    OLRequest* request = queue_[i].request;
    // Runs before the in-progress test, so requests can time out even while another one blocks
    // sending.
    request->CheckTimeout();
    if (inProgress) continue;
    const int32_t state = request->GetState();
    if (state == OLRequest::kWaiting || (state == OLRequest::kQueued && request->IsRetryDue())) {
      Dispatch(request, queue_[i].entity, queue_[i].properties);
      // A dispatch that ended at once leaves the flag false, and the next request may go out in
      // the same pass.
      if (request->GetState() == OLRequest::kInProgress) inProgress = true;
    }
  }
}

void OLWebServiceClient::DeliverAndReap() {
  for (size_t i = 0; i < queue_.size();) {
    OLRequest* request = queue_[i].request;
    if (request->GetState() == OLRequest::kCompleted) {
      // Must come before the completion: Enqueue refuses a held request that is still kCompleted,
      // so resubmitting from the callback would fail.
      request->SetState(OLRequest::kFinished);
      if (OLRequestCallback* completion = request->TakeCompletion()) {
        completion->Call(request->GetResult(), request);  // may submit it again
      }
      // The entry is kept until the next pass. If the completion submitted the request again, its
      // state is no longer kFinished by then and it stays queued.
      ++i;
      continue;
    }
    if (request->GetState() == OLRequest::kFinished) {
      if (request->GetResult() == zynOL::kResultSuccess) ++counts_.completed;
      else ++counts_.failed;
      // The result is read and the entry erased before Release, which may drop the last reference.
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
      request->Release();
      continue;
    }
    ++i;
  }
}

void OLWebServiceClient::Update() {
  // Availability comes first so that dispatching sees the current state, and delivery last so that
  // a request completed during ProcessQueue gets its completion in the same Update.
  CheckAvailability(false, false);
  ProcessQueue();
  DeliverAndReap();
}

void OLWebServiceClient::Close() {
  CloseDataService();
  DetachMetrics();
  retryTimer_.Clear();
  state_.store(kNone);
  std::vector<Entry> queued;
  // The member queue is already empty while the references are released. No completion is called
  // for these requests. The destructor runs Close again, and after an earlier call it finds no
  // service and nothing queued.
  queued.swap(queue_);
  for (const Entry& entry : queued) entry.request->Release();
}

}  // namespace zyn
