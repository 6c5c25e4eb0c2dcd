#pragma once
// A data service's downloads, one cached object per URL in URL order. A load adds the
// caller as one-shot listener and refreshes the download unless one is on its way; a get
// hands out the finished object of a URL when it is of the kind asked for. Nothing leaves
// the cache but what the game releases, and everything goes with the cache.
//
//   cache.LoadFeed(url, listener, "application/json", "GET");
//   Feldra::ZEntityFeed* feed = cache.GetFeed(url, &status);   // after the listener heard
//   cache.ReleaseObject(feed);

#include "online/feldra/core/containers/TOrderedMap.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/service/ZCachedObject.h"

namespace Feldra {

class ZEntity;
class ZEntityFeed;
class ZRequestManager;
class ZServiceMetadata;
class ZServiceOperationResult;

class ZObjectCache : public ZObject {
 public:
  explicit ZObjectCache(ZRequestManager& requests) : requests_(requests) {}
  /// Cancels every download on its way and destroys every cached object.
  ~ZObjectCache() override;
  ZObjectCache(const ZObjectCache&) = delete;
  ZObjectCache& operator=(const ZObjectCache&) = delete;

  /// A URL that is not valid starts nothing, and its listener is never called.
  void LoadMetadata(const ZUrl& url, const ZCachedObjectListener& listener, const ZString& contentType,
                    const ZString& method);
  void LoadFeed(const ZUrl& url, const ZCachedObjectListener& listener, const ZString& contentType,
                const ZString& method);
  void LoadEntry(const ZUrl& url, const ZCachedObjectListener& listener, const ZString& contentType,
                 const ZString& method);
  void LoadServiceOperationResult(const ZUrl& url, const ZCachedObjectListener& listener,
                                  const ZString& contentType, const ZString& method);

  /// The finished object of the URL when it is of the kind; else null. `statusOut` gets
  /// the object's status when one was found and finished.
  ZServiceMetadata* GetMetadata(const ZUrl& url, ZRequestStatus* statusOut);
  ZEntityFeed* GetFeed(const ZUrl& url, ZRequestStatus* statusOut);
  ZEntity* GetEntry(const ZUrl& url, ZRequestStatus* statusOut);
  ZServiceOperationResult* GetServiceOperationResult(const ZUrl& url, ZRequestStatus* statusOut);

  /// Cancels and destroys the cached object whose current object is the given one.
  void ReleaseObject(const ZDataObject* object);
  uint32_t Count();
  /// The cached object of the URL; null when there is none.
  ZCachedObject* Find(const ZUrl& url);

 private:
  template <typename Kind>
  void Load(const ZUrl& url, const ZCachedObjectListener& listener, const ZString& contentType,
            const ZString& method);
  ZDataObject* GetFinished(const ZUrl& url, ZRequestStatus* statusOut, int32_t classNumber);

  ZRequestManager& requests_;
  ZCriticalSection lock_;
  TOrderedMap<ZUrl, ZCachedObject*> objects_;
};

}  // namespace Feldra
