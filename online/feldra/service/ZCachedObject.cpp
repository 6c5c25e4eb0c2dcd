#include "online/feldra/service/ZCachedObject.h"

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/net/ZHttpRequest.h"
#include "online/feldra/net/ZRequestManager.h"

namespace Feldra {
namespace {

constexpr int32_t kFirstSuccessStatus = 200;
constexpr int32_t kFirstNonSuccessStatus = 300;
// The result code of an answer whose body did not decode into a valid object.
constexpr int32_t kUndecodedAnswer = 3;

bool OnCachedObjectResponse(void* object, ZHttpRequest* request, int32_t requestError) {
  static_cast<ZCachedObject*>(object)->OnResponse(request, requestError);
  return true;
}

}  // namespace

ZCachedObject::ZCachedObject(const ZUrl& url, const ZString& contentType, const ZString& method,
                             ZRequestManager& requests, ZCriticalSection& lock)
    : requests_(requests), lock_(lock), contentType_(contentType), method_(method) {
  status_.url = url;
}

ZCachedObject::~ZCachedObject() {
  CancelRequest();
  Delete(current_);
  Delete(pending_);
}

void ZCachedObject::AddListener(const ZCachedObjectListener& listener) {
  ZLockGuard guard(lock_);
  listeners_.Add(listener);
}

void ZCachedObject::Load() {
  {
    ZLockGuard guard(lock_);
    if (request_) return;
    status_.httpStatus = -1;
    status_.serverError = 0;
    status_.result = 0;
    status_.state = ZRequestStatus::kPending;
  }
  ZHttpRequest* request = requests_.CreateRequest(status_.url, this, true, kTimeoutSeconds);
  if (!request) return;
  request->SetMethod(method_);
  request->SetContentType(contentType_);
  request->SetAccept(contentType_);
  request->SetContext(this);
  ZRequestCallbacks callbacks;
  callbacks.completed = {this, &OnCachedObjectResponse};
  {
    ZLockGuard guard(lock_);
    request_ = request;
  }
  requests_.Submit(request, callbacks);
}

void ZCachedObject::OnResponse(ZHttpRequest* request, int32_t requestError) {
  TList<ZCachedObjectListener> listeners;
  ZRequestStatus status;
  {
    ZLockGuard guard(lock_);
    if (!request_ || request != request_) return;
    request->SetContext(nullptr);
    FillStatus(&status_, *request, requestError);
    const int32_t http = status_.httpStatus;
    const bool success = http >= kFirstSuccessStatus && http < kFirstNonSuccessStatus;
    IInputStream& body = request->GetResponseBody();
    // An error document is decoded as well, so the caller can read the service's reason.
    if (status_.result == 0 && status_.state == ZRequestStatus::kDone && (!success || body.Available() > 0))
      Decode(body);
    listeners = listeners_;
    listeners_ = TList<ZCachedObjectListener>(kInitialListeners);
    status = status_;
    request_ = nullptr;
  }
  // Listeners run outside the lock: they queue notices and may ask the cache again.
  for (uint32_t i = 0; i < listeners.Count(); ++i) listeners[i](status);
  requests_.Release(request);
}

void ZCachedObject::Decode(IInputStream& body) {
  ZDataObject* object = CreateObject(body);
  if (object && object->IsValid()) {
    Delete(pending_);
    pending_ = object;
    return;
  }
  Delete(object);
  status_.result = kUndecodedAnswer;
  ZErrorContext::Get().SetLastError(ResultFromRequestStatus(kUndecodedAnswer));
}

ZDataObject* ZCachedObject::TakeObject(ZRequestStatus* statusOut) {
  ZLockGuard guard(lock_);
  if (statusOut) *statusOut = status_;
  if (pending_) {
    Delete(current_);
    current_ = pending_;
    pending_ = nullptr;
  }
  return current_;
}

void ZCachedObject::CancelRequest() {
  ZHttpRequest* request = nullptr;
  {
    ZLockGuard guard(lock_);
    request = request_;
    request_ = nullptr;
  }
  if (request) requests_.Cancel(request);
}

}  // namespace Feldra
