/*
 * Sends an entry's create, update, replace and delete as HTTP requests, one at a time per entry.
 * The four public writes meet in StartWrite, which cancels an earlier write, prepares the body,
 * hangs a WriteData on the request as its context and submits it. The request manager calls back
 * through the free functions below into SendBody and a completion method, and completion ends in
 * FinishWrite, which frees the WriteData, releases the request and queues the listener's notice.
 * The request_ field ties these steps together: a callback for a request other than the one it
 * holds changes nothing.
 */
#include "online/feldra/odata/ZAtomEntry.h"

#include <atomic>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZNoticeQueue.h"
#include "online/feldra/core/ZObjectLockRegistry.h"
#include "online/feldra/core/ZServiceThread.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/net/ZHttpRequest.h"
#include "online/feldra/net/ZHttpRequestErrors.h"
#include "online/feldra/net/ZHttpService.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/odata/JsonTextWriter.h"
#include "online/feldra/odata/ODataNames.h"
#include "online/feldra/odata/ODataRead.h"
#include "online/feldra/odata/ZProperty.h"

namespace Feldra {

/// What one write carries until it completes; the request's context.
struct ZAtomEntry::WriteData {
  // Deleting the WriteData also frees a caller's stream, whether the write completed, was
  // cancelled or got no request.
  ~WriteData() { Feldra::Delete(body); }
  ZRequestStatus status;
  ZWriteListener listener;
  ZRequestStatus* statusOut = nullptr;
  IInputStream* body = nullptr;  // owned
  ZStringBuilder text{kInitialBodyRoom};
  static constexpr uint32_t kInitialBodyRoom = 1024;
};

namespace {

constexpr const char* kJsonType = "application/json";
constexpr int32_t kCreatedStatus = 201;
constexpr int32_t kNoContentStatus = 204;
constexpr int32_t kCreateMode = 2;
constexpr int32_t kUpdateMode = 4;

// Null means that no scope is active and the running library's context is used.
std::atomic<const ZEntryWriteContext*> installedContext{nullptr};

// Holds copies of the status and listener, because the WriteData is deleted without waiting for
// the notice to run.
class WriteNotice final : public ZNotice {
 public:
  WriteNotice(const ZRequestStatus& status, const ZWriteListener& listener) : status_(status), listener_(listener) {}
  void Run() override { listener_(status_); }

 private:
  ZRequestStatus status_;
  ZWriteListener listener_;
};

void Queue(ZNoticeQueue* notices, const ZRequestStatus& status, const ZWriteListener& listener) {
  if (listener.IsEmpty() || !notices) return;
  notices->Enqueue(New<WriteNotice>(status, listener));
}

ZString RootOf(const ZString& urlText) {
  const int32_t slash = urlText.LastIndexOf('/');
  return slash >= 0 ? urlText.Substring(0, slash + 1) : ZString("");
}

bool SendEntryBody(void* entry, ZHttpRequest* request, int64_t) { return static_cast<ZAtomEntry*>(entry)->SendBody(request); }
bool OnEntryCreated(void* entry, ZHttpRequest* request, int32_t error) {
  static_cast<ZAtomEntry*>(entry)->OnCreated(request, error);
  return true;
}
bool OnEntryUpdated(void* entry, ZHttpRequest* request, int32_t error) {
  static_cast<ZAtomEntry*>(entry)->OnUpdated(request, error);
  return true;
}
bool OnEntryReplaced(void* entry, ZHttpRequest* request, int32_t error) {
  static_cast<ZAtomEntry*>(entry)->OnReplaced(request, error);
  return true;
}
bool OnEntryFinished(void* entry, ZHttpRequest* request, int32_t error) {
  static_cast<ZAtomEntry*>(entry)->FinishWrite(request, error);
  return true;
}

}  // namespace

// An installed context wins outright, even if its members are null. Otherwise both members are
// filled in or both stay null.
ZEntryWriteContext GetEntryWriteContext() {
  if (const ZEntryWriteContext* installed = installedContext.load()) return *installed;
  ZEntryWriteContext context;
  ZServiceThread* thread = GetServiceThread();
  ZHttpService* http = thread ? ZHttpService::Get() : nullptr;
  if (!http) return context;
  context.requests = &http->GetRequestManager();
  context.notices = &thread->GetNoticeQueue();
  return context;
}

ScopedEntryWriteContext::ScopedEntryWriteContext(const ZEntryWriteContext& context)
    : previous_(nullptr), context_(context) {
  // The exchange waits for the constructor body because previous_ is declared before context_; in
  // the initializer list it would publish the address of a context not yet built.
  previous_ = installedContext.exchange(&context_);
}

ScopedEntryWriteContext::~ScopedEntryWriteContext() { installedContext.store(previous_); }

ZAtomEntry::ZAtomEntry(const ZString& urlText) : ZDataObject(RootOf(urlText)), urlText_(urlText) {}

// The request's callbacks carry this entry's address, so the write has to be detached before the
// entry goes.
ZAtomEntry::~ZAtomEntry() { CancelInFlight(false); }

bool ZAtomEntry::IsKindOf(int32_t classNumber) const { return classNumber == GetDataObjectClasses().entity; }

bool ZAtomEntry::Create(const ZWriteListener& listener, ZRequestStatus* statusOut, IInputStream* body) {
  return StartWrite(Write::kCreate, nullptr, listener, statusOut, body);
}

bool ZAtomEntry::Update(const TList<ZProperty*>& properties, const ZWriteListener& listener, ZRequestStatus* statusOut) {
  return StartWrite(Write::kUpdate, &properties, listener, statusOut, nullptr);
}

bool ZAtomEntry::Replace(const ZWriteListener& listener, ZRequestStatus* statusOut, IInputStream* body) {
  return StartWrite(Write::kReplace, nullptr, listener, statusOut, body);
}

bool ZAtomEntry::Delete(const ZWriteListener& listener, ZRequestStatus* statusOut) {
  return StartWrite(Write::kDelete, nullptr, listener, statusOut, nullptr);
}

bool ZAtomEntry::FillBody(Write write, const TList<ZProperty*>* properties, WriteData& data) {
  ZJsonObject object;
  bool written = true;
  if (write == Write::kUpdate) {
    // WriteJson stands left of the && so that each property is still written after one has failed;
    // a single failure makes the result false.
    for (ZProperty* property : *properties) written = property->WriteJson(object, kUpdateMode) && written;
    object.Remove(kODataMetadataMember);
  } else {
    written = WriteJson(object, write == Write::kCreate ? kCreateMode : kUpdateMode);
  }
  // An entry with nothing to write sends no body at all.
  if (written && object.Count() != 0) written = WriteJsonText(&data.text, object);
  return written;
}

bool ZAtomEntry::StartWrite(Write write, const TList<ZProperty*>* properties, const ZWriteListener& listener,
                            ZRequestStatus* statusOut, IInputStream* body) {
  // This comes before every check, so a write that then fails to start has still ended the earlier
  // one.
  CancelInFlight(true);
  const ZEntryWriteContext context = GetEntryWriteContext();
  auto* data = New<WriteData>();
  if (!data || !context.requests) {
    Feldra::Delete(data);
    // The stream is not yet in data here and needs its own delete; once data->body is set,
    // deleting data covers it.
    Feldra::Delete(body);
    return false;
  }
  data->listener = listener;
  data->statusOut = statusOut;
  data->body = body;
  // A delete never sends JSON, a create does so only when CreatesWithJson says so, and update and
  // replace always do. A stream from the caller takes the place of the printed text.
  const bool json = write != Write::kDelete && (write != Write::kCreate || CreatesWithJson());
  if (json && !body && !FillBody(write, properties, *data)) {
    Feldra::Delete(data);
    return false;
  }
  // The state changes only after the body is built, so a failed FillBody leaves it as it was.
  switch (write) {
    case Write::kCreate: state_ = kCreating; break;
    case Write::kUpdate:
    case Write::kReplace: state_ = kUpdating; break;
    case Write::kDelete: state_ = kDeleting; break;
  }
  const ZUrl url = write == Write::kCreate ? ZUrl(urlText_) : GetUrl();
  ZHttpRequest* request = context.requests->CreateRequest(url, this, true, kWriteTimeoutSeconds);
  if (!request) {
    Feldra::Delete(data);
    state_ = kNew;
    return false;
  }
  // Both request_ and the request's context must be set before Submit, because SendBody and the
  // completions rely on them.
  request_ = request;
  ZHeaderMap& headers = request->GetUserHeaders();
  if (write == Write::kUpdate) {
    request->SetMethod("POST");
    headers.Set("X-HTTP-Method", "MERGE");
  } else if (write == Write::kReplace) {
    request->SetMethod("PUT");
    headers.Set("X-HTTP-Method-Override", "PUT");
  } else if (write == Write::kDelete) {
    request->SetMethod("DELETE");
    headers.Set("X-HTTP-Method-Override", "DELETE");
  } else {
    request->SetMethod("POST");
  }
  // With If-Match the service can refuse the write when the entry has changed since the tag was
  // given. A create has no earlier version to match.
  if (write != Write::kCreate && HasEntityTag()) headers.Set("If-Match", GetEntityTag());
  request->SetAccept(kJsonType);
  if (write != Write::kDelete) request->SetContentType(kJsonType);
  request->SetContentLength(body ? body->Size() : data->text.Length());
  request->SetContext(data);
  if (write != Write::kUpdate) data->status.url = request->GetUrl();
  ZRequestCallbacks callbacks;
  if (json) callbacks.readyForBody = {this, &SendEntryBody};
  switch (write) {
    case Write::kCreate: callbacks.completed = {this, CreatesWithJson() ? &OnEntryCreated : &OnEntryFinished}; break;
    case Write::kUpdate: callbacks.completed = {this, &OnEntryUpdated}; break;
    case Write::kReplace: callbacks.completed = {this, &OnEntryReplaced}; break;
    case Write::kDelete: callbacks.completed = {this, &OnEntryFinished}; break;
  }
  context.requests->Submit(request, callbacks);
  return true;
}

bool ZAtomEntry::SendBody(ZHttpRequest* request) {
  if (!request_ || request != request_) return false;
  auto* data = static_cast<WriteData*>(request->GetContext());
  if (!data) return false;
  if (data->body) return request->SendBodyFrom(*data->body);
  // An entry that wrote no members leaves the text empty; its announced length is then 0 and
  // nothing is sent.
  if (data->text.Length() == 0) return false;
  return request->WriteBody(data->text.Data(), data->text.Length());
}

void ZAtomEntry::TakeEntityTag(ZHttpRequest* request) {
  SetEntityTag(request->GetResponse().GetHeader("etag"));
}

void ZAtomEntry::OnUpdated(ZHttpRequest* request, int32_t requestError) {
  if (request_ && request == request_ && request->GetResponse().GetStatus() == kCreatedStatus) TakeEntityTag(request);
  FinishWrite(request, requestError);
}

void ZAtomEntry::OnReplaced(ZHttpRequest* request, int32_t requestError) {
  if (request_ && request == request_ && request->GetResponse().GetStatus() == kNoContentStatus) TakeEntityTag(request);
  FinishWrite(request, requestError);
}

void ZAtomEntry::OnCreated(ZHttpRequest* request, int32_t requestError) {
  if (request_ && request == request_ && request->GetResponse().GetStatus() == kCreatedStatus) {
    TakeEntityTag(request);
    IInputStream& body = request->GetResponseBody();
    if (body.Available() > 0) {
      // The service's copy of the new entry, with its URI, replaces the local one.
      ClearContent();
      const ZJsonDocument document(body);
      // The flag is set before reading because ReadObject clears it again when a member turns out
      // malformed.
      SetValid(document.ok);
      if (document.ok) ReadObject(*this, document);
    }
  }
  // FinishWrite has to come last, since it releases the request whose response is read above.
  FinishWrite(request, requestError);
}

bool ZAtomEntry::FinishWrite(ZHttpRequest* request, int32_t requestError) {
  if (!request_ || request != request_) return false;
  auto* data = static_cast<WriteData*>(request->GetContext());
  ZRequestStatus status;
  ZNoticeQueue* notices = GetEntryWriteContext().notices;
  if (data) {
    // A status of -1 tells the listener that no response head arrived.
    data->status.httpStatus = request->GetResponse().IsHeadRead() ? request->GetResponse().GetStatus() : -1;
    data->status.result = requestError;
    data->status.serverError = 0;
    data->status.state = 0;
    status = data->status;
    if (data->statusOut) {
      data->statusOut->httpStatus = status.httpStatus;
      data->statusOut->serverError = status.serverError;
      data->statusOut->result = status.result;
    }
  }
  // Only the request error decides the state and the return value; the HTTP status is just
  // reported.
  state_ = requestError == kRequestOk ? kIdle : kNew;
  // The listener is copied out because the next line deletes the WriteData that holds it.
  const ZWriteListener listener = data ? data->listener : ZWriteListener();
  Feldra::Delete(data);
  request->SetContext(nullptr);
  request_ = nullptr;
  GetEntryWriteContext().requests->Release(request);
  Queue(notices, status, listener);
  return requestError == kRequestOk;
}

void ZAtomEntry::CancelRequest() { CancelInFlight(false); }

// Detaches the write under the entry's lock, then cancels it at the manager after the lock is
// released. With request_ already null, a late callback fails its comparison and cannot touch the
// WriteData deleted at the end.
void ZAtomEntry::CancelInFlight(bool tell) {
  ZHttpRequest* request = nullptr;
  WriteData* data = nullptr;
  {
    // A completion running on the service thread ends first; one that runs later finds
    // no request in flight.
    ZObjectLockGuard owner(this);
    request = request_;
    if (!request) return;
    data = static_cast<WriteData*>(request->GetContext());
    request->SetContext(nullptr);
    request_ = nullptr;
    state_ = kIdle;
  }
  const ZEntryWriteContext context = GetEntryWriteContext();
  const ZUrl url = request->GetUrl();  // the manager may destroy the request once cancelled
  if (context.requests) context.requests->Cancel(request);
  // The aborted result goes to the listener only; the caller's statusOut is not written on this
  // path.
  if (tell && data) {
    ZRequestStatus status = data->status;
    status.url = url;
    status.result = kRequestAborted;
    status.state = ZRequestStatus::kCancelled;
    Queue(context.notices, status, data->listener);
  }
  Feldra::Delete(data);
}

}  // namespace Feldra
