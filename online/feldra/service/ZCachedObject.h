#pragma once
// One URL's download from a data service and the object decoded from it. Loading again
// refreshes it unless a download is on its way; every listener that asked hears the next
// completion once. The newest decoded object waits as pending until TakeObject hands it out.
//
//   object->AddListener(listener);
//   object->Load();                               // game thread
//   ... OnResponse runs in the request manager's pass ...
//   Feldra::ZDataObject* current = object->TakeObject(&status);

#include "online/feldra/core/IInputStream.h"
#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/ZCallback.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/net/ZRequestStatus.h"
#include "online/feldra/odata/ZDataObject.h"

namespace Feldra {

class ZHttpRequest;
class ZRequestManager;

/// Hears a cached object's completion status.
using ZCachedObjectListener = ZCallback<const ZRequestStatus&>;

class ZCachedObject : public ZObject {
 public:
  /// `lock` is the cache's: it guards the status, the objects and the request in flight
  /// between the game thread's gets and the service thread's completion.
  ZCachedObject(const ZUrl& url, const ZString& contentType, const ZString& method, ZRequestManager& requests,
                ZCriticalSection& lock);
  /// Cancels a download on its way and destroys both objects.
  ~ZCachedObject() override;
  ZCachedObject(const ZCachedObject&) = delete;
  ZCachedObject& operator=(const ZCachedObject&) = delete;

  void AddListener(const ZCachedObjectListener& listener);
  /// Starts a download unless one is on its way (whose completion then serves every listener).
  void Load();
  /// The download's completion, in the request manager's pass.
  void OnResponse(ZHttpRequest* request, int32_t requestError);
  /// Copies the status out when asked; makes a pending object current; the current object.
  ZDataObject* TakeObject(ZRequestStatus* statusOut);
  /// Cancels the download on its way, if any; its listeners are not called.
  void CancelRequest();

  const ZRequestStatus& GetStatus() const { return status_; }
  /// The download on its way; null when none.
  ZHttpRequest* GetRequest() const { return request_; }

 protected:
  /// Decodes the body into this kind's object (null when memory cannot be had).
  virtual ZDataObject* CreateObject(IInputStream& body) = 0;
  const ZUrl& GetUrl() const { return status_.url; }

 private:
  static constexpr uint32_t kInitialListeners = 4;
  static constexpr int32_t kTimeoutSeconds = 30;
  void Decode(IInputStream& body);

  ZRequestManager& requests_;
  ZCriticalSection& lock_;
  TList<ZCachedObjectListener> listeners_{kInitialListeners};
  ZRequestStatus status_;
  ZString contentType_;
  ZString method_;
  ZDataObject* current_ = nullptr;
  ZDataObject* pending_ = nullptr;
  ZHttpRequest* request_ = nullptr;
};

}  // namespace Feldra
