/*
 * Carries a request from submission through sending and response to its completed state. Submit
 * hands it to the web-service client, which stamps it with an id, an operation and a data service;
 * one of the send methods then starts the library call. The library answers through
 * OnCallCompletion or OnPlainCompletion, which record the response and complete the request.
 * SetState keeps the send timer, retry expiry and operation in step with the state. While the
 * library owes an answer the request holds a reference to itself, because the listeners only carry
 * a plain pointer.
 */
#include "online/OLRequest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log/Log.h"
#include "online/OLAPI.h"
#include "online/OLRequestNames.h"
#include "online/OLWebServiceClient.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/net/ZRequestStatus.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZMetadataFunctionImport.h"
#include "online/feldra/odata/ZProperty.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/odata/ZServiceOperationResult.h"
#include "online/feldra/service/ZDataService.h"
#include "online/feldra/service/ZQuery.h"

namespace zyn {

OLRequest::OLRequest(int32_t kind, OLRequestCallback* completion) : kind_(kind), completion_(completion) {}

// Cached results go back through dataService_, so the service must outlive any request that still
// holds some.
OLRequest::~OLRequest() { ReleaseResults(); }

bool OLRequest::Submit(OLRequest* request, int32_t operation, Feldra::ZEntity* entity,
                       const OLPropertyList* properties) {
  if (request == nullptr) return false;
  // Relies on the numeric order of the states: 1 to 4 are refused, while idle (0) and finished (5)
  // pass, so a finished request can be submitted again.
  if (request->state_ >= kWaiting && request->state_ <= kCompleted) {
    Log("The request %d is already being processed.", static_cast<int32_t>(request->id_));
    return false;
  }
  if (!GetOLAPI().GetWebServiceClient().Enqueue(request, operation, entity, properties)) return false;
  // These two operations produce new results, so those of an earlier run are dropped; the others
  // leave them held. A submission refused by Enqueue has already returned and keeps what it had.
  if (operation == kCallServiceOperation || operation == kCreateEntity) request->ReleaseResults();
  request->SetState(kQueued);
  return true;
}

void OLRequest::TakeQueueStamp(uint32_t id, int32_t operation, Feldra::ZDataService* service) {
  id_ = id;
  operation_ = operation;
  dataService_ = service;
}

void OLRequest::SetState(int32_t state) {
  // Re-entering kInProgress must not restart the send timer, or the time-out would move further
  // away.
  if (state == state_) return;
  // With nobody to call, the request skips kCompleted and is finished at once.
  if (state == kCompleted && completion_ == nullptr) state = kFinished;
  // The timer runs only in kInProgress, so time spent queued does not count towards the time-out.
  sendTimer_.Clear();
  if (state == kInProgress) sendTimer_.Restart();
  // An old retry delay must not hold back the next submission.
  if (state == kCompleted || state == kFinished) retryExpiry_ = kNoRetryExpiry;
  if (state == kFinished) operation_ = kNoOperation;
  state_ = state;
}

// Cleared as it is handed out, so one completion cannot be called twice.
OLRequestCallback* OLRequest::TakeCompletion() {
  OLRequestCallback* completion = completion_;
  completion_ = nullptr;
  return completion;
}

// An answer may arrive after a time-out. If the completion has been taken by then, SetState turns
// kCompleted into kFinished again, and the requester hears nothing more.
void OLRequest::CompleteUnlessCompleted() {
  if (state_ != kCompleted) SetState(kCompleted);
}

// A library call still under way keeps its reference; its later answer ends that wait.
void OLRequest::Discard() {
  Log("The request (%s) [Id:%u] has been discarded.", DisplayName(), id_);
  result_ = zynOL::kResultDiscarded;
  CompleteUnlessCompleted();
}

void OLRequest::CheckTimeout() {
  if (!sendTimer_.IsRunning() || sendTimer_.ElapsedSeconds() < kTimeoutSeconds) return;
  Log("The request (%s) [Id:%u] has timeout.", DisplayName(), id_);
  // Completing clears the timer, so a request times out once per send. The result is set first, so
  // that it is in place when the state changes.
  result_ = zynOL::kResultTimedOut;
  CompleteUnlessCompleted();
}

void OLRequest::DelayRetry(float seconds) {
  // 1.5 seconds become 1500 milliseconds; zero or a negative delay makes the request due at once.
  const float milliseconds = seconds > 0.0f ? seconds * 1000.0f : 0.0f;
  retryExpiry_ = OnlineClockMilliseconds() + static_cast<uint32_t>(milliseconds);
}

// The no-expiry mark is the largest 32-bit value, which the clock comparison alone would treat as
// far in the future, hence the separate test.
bool OLRequest::IsRetryDue() const { return retryExpiry_ == kNoRetryExpiry || OnlineClockMilliseconds() >= retryExpiry_; }

// newEntity_ belongs to the request and is deleted; the other three belong to the service's cache
// and are given back. The pointers are cleared in either case, so a repeated call does nothing.
void OLRequest::ReleaseResults() {
  Feldra::Delete(newEntity_);
  newEntity_ = nullptr;
  if (dataService_ != nullptr) {
    if (entitySetResult_) dataService_->ReleaseObject(entitySetResult_);
    if (valueResult_) dataService_->ReleaseObject(valueResult_);
    if (entityResult_) dataService_->ReleaseObject(entityResult_);
  }
  entitySetResult_ = nullptr;
  valueResult_ = nullptr;
  entityResult_ = nullptr;
}

// Never returns null, so the result can go straight into a %s.
const char* OLRequest::DisplayName() const {
  const char* entitySet = GetEntitySetName();
  if (entitySet != nullptr && entitySet[0] != '\0') return entitySet;
  const char* operation = GetServiceOperationName();
  if (operation != nullptr && operation[0] != '\0') return operation;
  return kUnknownRequestName;
}

void OLRequest::ResetResponse() {
  httpStatus_ = -1;
  serverError_ = 0;
  resultCode_ = 0;
}

void OLRequest::AwaitLibrary() {
  if (awaitingLibrary_) return;
  // The flag limits the wait to one reference, however often this is called.
  awaitingLibrary_ = true;
  AddRef();
}

void OLRequest::EndLibraryWait() {
  if (!awaitingLibrary_) return;
  // Lowered before Release, since no member may be touched once the request may be gone.
  awaitingLibrary_ = false;
  Release();  // may delete this: callers return at once
}

void OLRequest::CallServiceOperation() {
  Feldra::ZQuery query;
  if (dataService_ == nullptr) {
    Log("No web service available for request (%s) [Id:%u].", DisplayName(), id_);
    result_ = zynOL::kResultNoService;
    CompleteUnlessCompleted();
    return;
  }
  if (!SetupCall(&query)) {
    Log("The request (%s) [Id:%u] hasn't been setup properly.", DisplayName(), id_);
    // Set before completing, because the completion reports result_.
    result_ = zynOL::kResultNotSetUp;
    SetState(kCompleted);
    return;
  }
  // The reference must be taken before the query starts, since the answer can come before
  // ExecuteQuery returns.
  AwaitLibrary();
  // A query the service cannot make is answered at once, so the completion has run.
  if (!dataService_->ExecuteQuery(query, Feldra::ZPathListener::Of<&OLRequest::OnCallCompletion>(this))) {
    // Unlike the writes, this branch does not end the wait, because OnCallCompletion has already
    // done so. Reading members here therefore needs another reference to the request, such as the
    // queue's.
    Log("The request (%s) [Id:%u] hasn't been executed.", DisplayName(), id_);
  }
}

void OLRequest::CreateEntity() {
  const char* entitySet = GetEntitySetName();
  if (dataService_ != nullptr && entitySet != nullptr && entitySet[0] != '\0') {
    // A new entity left from an earlier run is freed before its pointer is overwritten.
    Feldra::Delete(newEntity_);
    newEntity_ = dataService_->NewEntity(entitySet);
    // The base FillNewEntity returns false, so a request that creates entities must override it or
    // it ends with kResultNoService.
    if (newEntity_ != nullptr && FillNewEntity(newEntity_)) {
      AwaitLibrary();
      if (!newEntity_->Create(Feldra::ZWriteListener::Of<&OLRequest::OnPlainCompletion>(this))) EndLibraryWait();
      return;
    }
  }
  result_ = zynOL::kResultNoService;
  CompleteUnlessCompleted();
}

// A write the library cannot start leaves the request in progress: the time-out ends it.
void OLRequest::ReplaceEntity(Feldra::ZEntity* entity) {
  // A null entity starts nothing and sets no result, so a request in progress ends by its
  // time-out.
  if (entity == nullptr) return;
  AwaitLibrary();
  if (!entity->Replace(Feldra::ZWriteListener::Of<&OLRequest::OnPlainCompletion>(this))) EndLibraryWait();
}

void OLRequest::UpdateEntity(Feldra::ZEntity* entity, const OLPropertyList* properties) {
  if (entity == nullptr || properties == nullptr) return;
  AwaitLibrary();
  if (!entity->Update(*properties, Feldra::ZWriteListener::Of<&OLRequest::OnPlainCompletion>(this))) EndLibraryWait();
}

// Asks the service to delete the entity and is answered like the other writes; Feldra::Delete, by
// contrast, frees the object in memory.
void OLRequest::DeleteEntity(Feldra::ZEntity* entity) {
  if (entity == nullptr) return;
  AwaitLibrary();
  if (!entity->Delete(Feldra::ZWriteListener::Of<&OLRequest::OnPlainCompletion>(this))) EndLibraryWait();
}

void OLRequest::RecordResponse(const Feldra::ZRequestStatus& status) {
  // Only the library's code decides: a code of 6 gives kResultFailed and is logged as "Socket
  // Connection Failed". The HTTP status is just stored, for derived classes to judge.
  result_ = status.result != 0 ? zynOL::kResultFailed : zynOL::kResultSuccess;
  httpStatus_ = status.httpStatus;
  serverError_ = status.serverError;
  resultCode_ = status.result;
  if (status.result != 0) {
    Log("Request (%s) [Id:%u] failed ! [Status:%d] [DownloadEvent:%s] [HttpError:%s] [ServerError:%s]", DisplayName(),
        id_, status.httpStatus, CompletionStateName(status.state), RequestErrorName(status.result),
        ServerErrorName(status.serverError));
  }
  // The client is told of successes as well as failures.
  GetOLAPI().GetWebServiceClient().OnResponse(status.result);
}

void OLRequest::OnPlainCompletion(const Feldra::ZRequestStatus& status) {
  RecordResponse(status);
  CompleteUnlessCompleted();
  // Comes last, because it may delete the request.
  EndLibraryWait();
}

void OLRequest::TakeCallResult(const Feldra::ZRequestStatus& status) {
  if (dataService_ == nullptr) return;
  // Only a finished object of this service's root and of the expected kind is taken.
  const Feldra::ZString& root = dataService_->GetPrintedRoot();
  if (!status.url.ToString(false).StartsWith(root)) return;
  Feldra::ZObjectCache& cache = dataService_->GetCache();
  const char* entitySet = GetEntitySetName();
  if (entitySet != nullptr && entitySet[0] != '\0') {
    // A request with an entity set always expects a feed, so the metadata is not consulted.
    entitySetResult_ = cache.GetFeed(status.url, nullptr);
    return;
  }
  const char* operation = GetServiceOperationName();
  if (operation == nullptr || operation[0] == '\0') return;
  Feldra::ZServiceMetadata* metadata = dataService_->GetMetadata();
  const Feldra::ZMetadataFunctionImport* import = metadata ? metadata->FindFunctionImport(operation) : nullptr;
  if (import == nullptr) return;
  // The declared return kind decides which single result is filled; for other kinds all stay null,
  // and readers must expect that.
  switch (import->GetReturnKind()) {
    case Feldra::ZMetadataFunctionImport::kEntityCollection: entitySetResult_ = cache.GetFeed(status.url, nullptr); break;
    case Feldra::ZMetadataFunctionImport::kEntity: entityResult_ = cache.GetEntry(status.url, nullptr); break;
    case Feldra::ZMetadataFunctionImport::kValue:
      valueResult_ = cache.GetServiceOperationResult(status.url, nullptr);
      break;
    default: break;
  }
}

void OLRequest::OnCallCompletion(const Feldra::ZRequestStatus& status, Feldra::IDataService*) {
  RecordResponse(status);
  if (result_ == zynOL::kResultSuccess) TakeCallResult(status);
  // Derived classes read their results here and may still replace result_, because the request is
  // completed only below.
  OnCompleted();
  const char* operation = GetServiceOperationName();
  // A service operation's results are gone before the requester is called, so OnCompleted must
  // copy what is needed. An entity-set feed stays until ReleaseResults.
  if (operation != nullptr && operation[0] != '\0') ReleaseResults();
  CompleteUnlessCompleted();
  EndLibraryWait();
}

// Finds something only while valueResult_ is held, which for a service operation means during
// OnCompleted.
const Feldra::ZServiceOperationValue* OLRequest::FindResultValue() const {
  if (valueResult_ == nullptr) return nullptr;
  const Feldra::TList<Feldra::ZServiceOperationValue*>& values = valueResult_->GetValues();
  for (uint32_t i = 0; i < values.Count(); ++i) {
    if (const Feldra::ZServiceOperationValue* found = FindValue(values[i], GetServiceOperationName())) return found;
  }
  return nullptr;
}

bool OLRequest::GetPropertyText(const Feldra::ZEntity* entity, const char* name, char* destination, uint32_t size) {
  const Feldra::ZProperty* property = entity ? entity->FindProperty(name) : nullptr;
  Feldra::ZString text;
  if (property == nullptr || destination == nullptr || size == 0 || !property->GetString(&text)) return false;
  // Text that is too long is cut and still counts as success: "abcdef" with size 4 gives "abc" and
  // true.
  const int written = std::snprintf(destination, size, "%s", text.IsNull() ? "" : text.CStr());
  return written >= 0;
}

bool OLRequest::GetPropertySByte(const Feldra::ZEntity* entity, const char* name, int8_t* destination) {
  const Feldra::ZProperty* property = entity ? entity->FindProperty(name) : nullptr;
  // Read into a local first, so the destination keeps its value when the getter fails.
  int8_t value = 0;
  if (property == nullptr || destination == nullptr || !property->GetSByte(&value)) return false;
  *destination = value;
  return true;
}

// Takes the leading decimal number: "12ab" gives 12, null or text without digits gives 0. The
// destination is not tested and must not be null.
bool OLRequest::ParseInt16(const char* text, int16_t* destination) {
  *destination = static_cast<int16_t>(std::strtol(text != nullptr ? text : "", nullptr, 10));
  return true;
}

// Cuts long text as GetPropertyText does, and an absent child leaves the destination untouched.
bool OLRequest::FindValueText(const Feldra::ZServiceOperationValue* value, const char* name, char* destination,
                              uint32_t size) {
  const Feldra::ZServiceOperationValue* child = value ? value->FindChild(name) : nullptr;
  if (child == nullptr || destination == nullptr || size == 0) return false;
  const Feldra::ZString& text = child->GetText();
  return std::snprintf(destination, size, "%s", text.IsNull() ? "" : text.CStr()) >= 0;
}

const Feldra::ZServiceOperationValue* OLRequest::FindValue(const Feldra::ZServiceOperationValue* value,
                                                           const char* name) {
  if (value == nullptr || name == nullptr) return nullptr;
  // The value itself is tested before its children, so an outer match wins over a nested one of
  // the same name.
  if (value->GetName().Equals(name)) return value;
  const Feldra::TList<Feldra::ZServiceOperationValue*>& children = value->GetChildren();
  for (uint32_t i = 0; i < children.Count(); ++i) {
    if (const Feldra::ZServiceOperationValue* found = FindValue(children[i], name)) return found;
  }
  return nullptr;
}

}  // namespace zyn
