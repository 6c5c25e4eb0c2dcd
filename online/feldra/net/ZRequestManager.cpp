#include "online/feldra/net/ZRequestManager.h"

#include <algorithm>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/core/ZObjectLockRegistry.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/net/IUsageTracker.h"

namespace Feldra {
namespace {

bool SameOrigin(const ZUrl& a, const ZUrl& b) {
  return a.Scheme().Equals(b.Scheme()) && a.Host().Equals(b.Host()) && a.Port() == b.Port();
}

}  // namespace

/// A stage handed to the service thread's queue.
class ZRequestManager::StageNotice : public ZNotice {
 public:
  StageNotice(ZRequestManager* manager, Entry* entry, Stage stage, int32_t nextStatus, int32_t failureError)
      : manager_(manager), entry_(entry), stage_(stage), nextStatus_(nextStatus), failureError_(failureError) {}
  ~StageNotice() override {
    ZLockGuard guard(manager_->lock_);
    --entry_->queuedStages;
  }
  void Run() override { manager_->RunStage(*entry_, stage_, nextStatus_, failureError_); }

 private:
  ZRequestManager* manager_;
  Entry* entry_;
  Stage stage_;
  int32_t nextStatus_;
  int32_t failureError_;
};

ZRequestManager::~ZRequestManager() {
  ZLockGuard guard(lock_);
  for (Entry* entry : active_) {
    closing_.erase(std::remove(closing_.begin(), closing_.end(), entry->request), closing_.end());
    entry->request->SetKeepAlive(false);
    Destroy(entry);
  }
  active_.clear();
  for (ZHttpRequest* request : closing_) Delete(request);
  closing_.clear();
}

ZHttpRequest* ZRequestManager::CreateRequest(const ZUrl& url, const void* owner, bool keepAlive,
                                             int32_t timeoutSeconds) {
  return New<ZHttpRequest>(url, owner, keepAlive, timeoutSeconds);
}

void ZRequestManager::Submit(ZHttpRequest* request, const ZRequestCallbacks& callbacks) {
  request->SetCallbacks(callbacks);
  Add(request);
}

void ZRequestManager::Add(ZHttpRequest* request) {
  auto* entry = New<Entry>();
  if (entry == nullptr) {
    request->SetError(kRequestInvalid);
    return;
  }
  entry->request = request;
  if (request->GetTimeout() > 0)
    entry->deadline = ZStopwatch::Now() + ZStopwatch::ToTicks(request->GetTimeout(), ZStopwatch::kSeconds);
  request->SetStatus(ZHttpRequest::kQueued);
  ZLockGuard guard(lock_);
  active_.push_back(entry);
}

ZRequestManager::Entry* ZRequestManager::Find(ZHttpRequest* request) {
  for (Entry* entry : active_)
    if (entry->request == request) return entry;
  return nullptr;
}

int32_t ZRequestManager::ActiveCount() {
  ZLockGuard guard(lock_);
  return static_cast<int32_t>(active_.size());
}

void ZRequestManager::Process() {
  if (connections_ != nullptr) connections_->Pass();
  std::vector<Entry*> pass;
  {
    ZLockGuard guard(lock_);
    DestroyClosed();
    pass = active_;
  }
  for (Entry* entry : pass) Step(*entry);
}

void ZRequestManager::DestroyClosed() {
  std::vector<ZHttpRequest*> waiting;
  for (ZHttpRequest* request : closing_) {
    Entry* entry = Find(request);
    if (entry == nullptr) {
      Delete(request);
      continue;
    }
    if (entry->queuedStages > 0) {  // a queued stage still names it
      waiting.push_back(request);
      continue;
    }
    active_.erase(std::remove(active_.begin(), active_.end(), entry), active_.end());
    Destroy(entry);
  }
  closing_ = std::move(waiting);
}

void ZRequestManager::Destroy(Entry* entry) {
  if (entry->connection != nullptr && connections_ != nullptr) connections_->Close(*entry->connection);
  Delete(entry->connection);
  Delete(entry->request);
  Delete(entry);
}

void ZRequestManager::CloseTransfer(Entry& entry) {
  if (entry.connection != nullptr && connections_ != nullptr) connections_->Close(*entry.connection);
  entry.request->GetResponseBody().SkipAll();
}

bool ZRequestManager::StopIfWanted(Entry& entry) {
  ZHttpRequest* request = entry.request;
  const int32_t status = request->GetStatus();
  if (status == ZHttpRequest::kAborted) {  // its completion comes next, in this pass
    if (request->IsCloseWanted()) CloseTransfer(entry);
    return false;
  }
  const int32_t running = ZHttpRequest::kQueued | ZHttpRequest::kConnected | ZHttpRequest::kSendingBody |
                          ZHttpRequest::kAwaitingResponse;
  if ((status & running) == 0) return false;
  int32_t error = kRequestOk;
  if (request->IsCloseWanted()) {
    error = kRequestAborted;
  } else if (entry.deadline != 0 && ZStopwatch::Now() >= entry.deadline) {
    error = kRequestTimedOut;
  } else {
    return false;
  }
  CloseTransfer(entry);
  Finish(request, error);
  return true;
}

void ZRequestManager::Step(Entry& entry) {
  ZHttpRequest* request = entry.request;
  if (StopIfWanted(entry)) return;
  switch (request->GetStatus()) {
    case ZHttpRequest::kQueued: HandStage(entry, Stage::kStarted, ZHttpRequest::kConnected, kRequestAborted); break;
    case ZHttpRequest::kConnected:
      if (entry.connection == nullptr) {
        entry.connection = New<ZHttpConnection>(request);
        request->AttachConnection(entry.connection);
      }
      if (entry.connection == nullptr || connections_ == nullptr || !connections_->Open(*entry.connection))
        Finish(request, kRequestNoConnection);
      break;
    case ZHttpRequest::kSendingBody: StepBody(entry); break;
    case ZHttpRequest::kAwaitingResponse: StepResponse(entry); break;
    case ZHttpRequest::kAborted:
      if (request->GetError() == kRequestOk) request->SetError(kRequestAborted);
      [[fallthrough]];
    case ZHttpRequest::kEnded: HandStage(entry, Stage::kCompletion, ZHttpRequest::kCompleted, kRequestOk); break;
    case ZHttpRequest::kFinished: {
      ZLockGuard guard(lock_);
      if (std::find(closing_.begin(), closing_.end(), request) == closing_.end()) closing_.push_back(request);
      break;
    }
    default: break;  // completed, or a stage waiting in the notice queue
  }
}

void ZRequestManager::StepBody(Entry& entry) {
  ZHttpRequest* request = entry.request;
  if (request->GetError() != kRequestOk) return Finish(request, request->GetError());
  if (request->BodyEnded() || entry.connection->IsDone()) {
    request->SetStatus(ZHttpRequest::kAwaitingResponse);
    return StepResponse(entry);
  }
  if (request->GetBody().Available() == 0)
    HandStage(entry, Stage::kSendBody, ZHttpRequest::kSendingBody, kRequestBodyNotSent);
}

void ZRequestManager::StepResponse(Entry& entry) {
  ZHttpRequest* request = entry.request;
  const bool done = entry.connection->IsDone();
  if (!entry.connection->IsHeadRead()) {
    if (done) Finish(request, request->GetError() != kRequestOk ? request->GetError() : kRequestNoStatusLine);
    return;
  }
  if (request->GetResponse().HasRedirect()) {
    if (done) Redirect(entry);
    return;
  }
  const bool wantsData = request->GetCallbacks().headReceived.function != nullptr;
  if (wantsData && request->GetResponseBody().Available() != 0)
    HandStage(entry, Stage::kResponseData, ZHttpRequest::kAwaitingResponse, kRequestRefused);
  if (done && request->GetStatus() == ZHttpRequest::kAwaitingResponse) Finish(request, request->GetError());
}

void ZRequestManager::Redirect(Entry& entry) {
  ZHttpRequest* request = entry.request;
  const ZUrl target = request->GetResponse().GetRedirect();
  if (!SameOrigin(target, request->GetUrl()) || entry.redirects >= kMaxRedirects)
    return Finish(request, kRequestStatus);
  ++entry.redirects;
  request->SetUrl(target);
  request->SetStatus(ZHttpRequest::kQueued);  // starts over, same callbacks, whole body again
}

void ZRequestManager::HandStage(Entry& entry, Stage stage, int32_t nextStatus, int32_t failureError) {
  if (notices_ == nullptr || !entry.request->GetWorkerCallbacks())
    return RunStage(entry, stage, nextStatus, failureError);
  auto* notice = New<StageNotice>(this, &entry, stage, nextStatus, failureError);
  if (notice == nullptr) return Finish(entry.request, kRequestInvalid);
  {
    ZLockGuard guard(lock_);
    ++entry.queuedStages;
  }
  entry.request->SetStatus(ZHttpRequest::kHandedToService);
  notices_->Enqueue(notice);
}

void ZRequestManager::RunStage(Entry& entry, Stage stage, int32_t nextStatus, int32_t failureError) {
  ZHttpRequest* request = entry.request;
  ZObjectLockGuard owner(request->GetOwner());
  if (request->GetStatus() == ZHttpRequest::kFinished) return;
  const ZRequestCallbacks& callbacks = request->GetCallbacks();
  bool goOn = true;
  switch (stage) {
    case Stage::kStarted:
      if (callbacks.connected.function) goOn = callbacks.connected.function(callbacks.connected.userData, request);
      break;
    case Stage::kResponseData:
      if (callbacks.headReceived.function)
        goOn = callbacks.headReceived.function(callbacks.headReceived.userData, request, &request->GetResponseBody());
      break;
    case Stage::kSendBody:
      if (callbacks.readyForBody.function)
        goOn = callbacks.readyForBody.function(callbacks.readyForBody.userData, request, request->BodyRemaining());
      break;
    case Stage::kCompletion:
      if (request->GetTrackUsage() && entry.connection != nullptr)
        GetUsageTracker().RecordRequest(request->GetUrl().Host(), request->GetUrl().Path(),
                                        entry.connection->BytesSent(), entry.connection->BytesReceived());
      // The completion always counts as delivered, whatever its callback answers.
      if (callbacks.completed.function) callbacks.completed.function(callbacks.completed.userData, request, request->GetError());
      break;
  }
  if (goOn) {
    request->SetStatus(nextStatus);
    return;
  }
  if (request->GetError() == kRequestOk) request->SetError(failureError);
  request->SetStatus(ZHttpRequest::kEnded);
}

void ZRequestManager::Release(ZHttpRequest* request) {
  if (request->GetStatus() != ZHttpRequest::kFinished) Remove(request);
}

void ZRequestManager::Cancel(ZHttpRequest* request) {
  // The transfer belongs to the pass's thread: it is closed when the pass destroys the request.
  request->Abort();
  Remove(request);
}

void ZRequestManager::Remove(ZHttpRequest* request) {
  {
    ZObjectLockGuard owner(request->GetOwner());
    request->SetStatus(ZHttpRequest::kFinished);
  }
  ZLockGuard guard(lock_);
  if (Find(request) == nullptr && std::find(closing_.begin(), closing_.end(), request) == closing_.end())
    closing_.push_back(request);
}

void ZRequestManager::Finish(ZHttpRequest* request, int32_t code) {
  if (request->GetError() == kRequestOk) {
    request->SetError(code);
  } else {
    ZErrorContext::Get().SetLastError(ResultFromRequestStatus(code));
  }
  request->SetStatus(ZHttpRequest::kEnded);
}

}  // namespace Feldra
