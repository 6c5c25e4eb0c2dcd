/*
 * Keeps one cached object per URL in a map guarded by lock_, and routes the typed loads and gets
 * through two shared helpers. Load finds or makes the entry, then adds the listener and starts the
 * download; GetFinished hands out an entry's object once its state is kDone and its class fits. An
 * entry stays in the map after a get, so later gets find it again until ReleaseObject or the
 * destructor takes it out. Both of these unhook entries under the lock and delete them after
 * letting go of it.
 */
#include "online/feldra/service/ZObjectCache.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/odata/ZServiceOperationResult.h"
#include "online/feldra/service/CachedObjectKinds.h"

namespace Feldra {

ZObjectCache::~ZObjectCache() {
  // Collected first: a cached object's destructor cancels its request, which needs the lock.
  TList<ZCachedObject*> doomed(objects_.Count());
  {
    ZLockGuard guard(lock_);
    for (auto at = objects_.Iterate(); !at.AtEnd(); at.Next()) doomed.Add(at.Value());
    objects_.Clear();
  }
  for (uint32_t i = 0; i < doomed.Count(); ++i) Delete(doomed[i]);
}

// Kind, contentType and method count only for the first load of a URL. If LoadFeed made the entry,
// a later LoadEntry of the same URL joins that ZCachedFeed, and GetEntry then gives null unless
// the finished object passes the entity class test.
template <typename Kind>
void ZObjectCache::Load(const ZUrl& url, const ZCachedObjectListener& listener, const ZString& contentType,
                        const ZString& method) {
  if (!url.IsValid()) return;
  ZCachedObject* object = nullptr;
  {
    ZLockGuard guard(lock_);
    auto found = objects_.Find(url);
    if (found.AtEnd()) {
      object = New<Kind>(url, contentType, method, requests_, lock_);
      // Nothing has been stored at this point, so a failed allocation leaves the map as it was and
      // the listener is not called.
      if (!object) return;
      objects_.Set(url, object);
    } else {
      object = found.Value();  // whatever kind it was made as
    }
  }
  // The listener goes in before the load starts, so even a download that ends at once finds it
  // registered.
  object->AddListener(listener);
  object->Load();
}

void ZObjectCache::LoadMetadata(const ZUrl& url, const ZCachedObjectListener& listener,
                                const ZString& contentType, const ZString& method) {
  Load<ZCachedMetadata>(url, listener, contentType, method);
}

void ZObjectCache::LoadFeed(const ZUrl& url, const ZCachedObjectListener& listener, const ZString& contentType,
                            const ZString& method) {
  Load<ZCachedFeed>(url, listener, contentType, method);
}

void ZObjectCache::LoadEntry(const ZUrl& url, const ZCachedObjectListener& listener, const ZString& contentType,
                             const ZString& method) {
  Load<ZCachedEntry>(url, listener, contentType, method);
}

void ZObjectCache::LoadServiceOperationResult(const ZUrl& url, const ZCachedObjectListener& listener,
                                              const ZString& contentType, const ZString& method) {
  Load<ZCachedOperationResult>(url, listener, contentType, method);
}

// An invalid, unknown or unfinished URL returns before statusOut is touched. The class test comes
// after TakeObject, so an object of the wrong kind yields null although its status was already
// asked for.
ZDataObject* ZObjectCache::GetFinished(const ZUrl& url, ZRequestStatus* statusOut, int32_t classNumber) {
  if (!url.IsValid()) return nullptr;
  ZLockGuard guard(lock_);
  auto found = objects_.Find(url);
  if (found.AtEnd() || found.Value()->GetStatus().state != ZRequestStatus::kDone) return nullptr;
  ZDataObject* object = found.Value()->TakeObject(statusOut);
  return object && object->IsKindOf(classNumber) ? object : nullptr;
}

ZServiceMetadata* ZObjectCache::GetMetadata(const ZUrl& url, ZRequestStatus* statusOut) {
  // The cast relies on GetFinished having tested this same class number, so the number and the
  // cast type must change together.
  return static_cast<ZServiceMetadata*>(GetFinished(url, statusOut, GetDataObjectClasses().metadata));
}

ZEntityFeed* ZObjectCache::GetFeed(const ZUrl& url, ZRequestStatus* statusOut) {
  return static_cast<ZEntityFeed*>(GetFinished(url, statusOut, GetDataObjectClasses().entityFeed));
}

ZEntity* ZObjectCache::GetEntry(const ZUrl& url, ZRequestStatus* statusOut) {
  return static_cast<ZEntity*>(GetFinished(url, statusOut, GetDataObjectClasses().entity));
}

ZServiceOperationResult* ZObjectCache::GetServiceOperationResult(const ZUrl& url, ZRequestStatus* statusOut) {
  return static_cast<ZServiceOperationResult*>(GetFinished(url, statusOut, GetDataObjectClasses().operationResult));
}

void ZObjectCache::ReleaseObject(const ZDataObject* object) {
  // Without this test, null could match an entry that has no object yet and cancel its download.
  if (!object) return;
  ZCachedObject* doomed = nullptr;
  {
    ZLockGuard guard(lock_);
    // The map is keyed by URL, so finding an entry by its object takes a walk over the entries.
    for (auto at = objects_.Iterate(); !at.AtEnd(); at.Next()) {
      if (at.Value()->TakeObject(nullptr) != object) continue;
      doomed = at.Value();
      objects_.Remove(at);
      // Stopping here means the iterator is not advanced after its entry was removed.
      break;
    }
  }
  Delete(doomed);  // cancels its download on its way
}

// The lock covers the lookup only; the returned pointer lasts until ReleaseObject or the
// destructor deletes the entry.
ZCachedObject* ZObjectCache::Find(const ZUrl& url) {
  ZLockGuard guard(lock_);
  auto found = objects_.Find(url);
  return found.AtEnd() ? nullptr : found.Value();
}

// Entries count whatever their state, including downloads still under way.
uint32_t ZObjectCache::Count() {
  ZLockGuard guard(lock_);
  return objects_.Count();
}

}  // namespace Feldra
