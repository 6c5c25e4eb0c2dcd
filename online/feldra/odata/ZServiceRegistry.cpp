#include "online/feldra/odata/ZServiceRegistry.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/odata/ODataNames.h"

namespace Feldra {
namespace {

constexpr int32_t kHttpOk = 200;

}  // namespace

ZString ZServiceRegistry::RootKey(const ZUrl& url) {
  ZString key = url.ToString(false);
  if (key.IsEmpty()) return ZString("");
  if (!key.EndsWith("/")) key = key.Concat("/");
  return key;
}

ZServiceRegistry::Entry* ZServiceRegistry::FindEntry(const ZString& printedUrl) const {
  if (printedUrl.IsEmpty()) return nullptr;
  for (Entry* entry : entries_)
    if (printedUrl.StartsWith(entry->key)) return entry;
  return nullptr;
}

ZServiceRegistry::Entry* ZServiceRegistry::FindEntryOf(const IDataService* service) const {
  for (Entry* entry : entries_)
    if (entry->service == service) return entry;
  return nullptr;
}

IDataService* ZServiceRegistry::GetOrCreateService(const ZString& rootText, const ZPathListener& listener) {
  const ZString key = RootKey(ZUrl(rootText));
  if (key.IsEmpty()) return nullptr;
  ZLockGuard guard(lock_);
  Entry* entry = FindEntry(key);
  if (!entry) {
    IDataService* service = factory_.CreateDataService(ZUrl(key));
    if (!service) return nullptr;
    entry = New<Entry>();
    if (!entry) {
      Delete(service);
      return nullptr;
    }
    entry->key = key;
    entry->service = service;
    entries_.Add(entry);
    service->Open(listener);
  } else if (entry->service->GetState() == IDataService::kReady) {
    // A ready service has its metadata: the new user hears so at once, as if it had been
    // downloaded for it.
    entry->service->AddPathListener(kODataMetadataPath, listener);
    ZRequestStatus status;
    status.httpStatus = kHttpOk;
    status.serverError = 0;
    status.state = ZRequestStatus::kDone;
    status.url = ZUrl(entry->key.Concat(kODataMetadataPath));  // the root the service has, not the caller's URL
    entry->service->NotifyPathListeners(status);
  } else {
    entry->service->SetState(IDataService::kOpening);
    entry->service->Open(listener);
  }
  // Raised under the lock, so a forced release on another thread cannot delete the entry
  // between the lookup and the count.
  entry->count.fetch_add(1, std::memory_order_relaxed);
  return entry->service;
}

// A released service is destroyed outside the lock, as in Clear().
void ZServiceRegistry::ReleaseService(IDataService* service, bool force) {
  Entry* released = nullptr;
  {
    ZLockGuard guard(lock_);
    Entry* entry = FindEntryOf(service);
    if (!entry) return;
    const int32_t left = entry->count.fetch_sub(1, std::memory_order_relaxed) - 1;
    if (force || (service->GetState() == IDataService::kFailed && left == 0)) {
      entries_.Remove(entry);
      released = entry;
    }
  }
  if (released) {
    Delete(released->service);
    Delete(released);
  }
}

IDataService* ZServiceRegistry::FindService(const ZUrl& url) {
  ZLockGuard guard(lock_);
  Entry* entry = FindEntry(url.ToString(false));
  return entry && entry->count.load(std::memory_order_relaxed) > 0 ? entry->service : nullptr;
}

int32_t ZServiceRegistry::ReferenceCount(const IDataService* service) {
  ZLockGuard guard(lock_);
  const Entry* entry = FindEntryOf(service);
  return entry ? entry->count.load(std::memory_order_relaxed) : 0;
}

// The services are destroyed outside the lock: a service's cache takes its own lock, which
// the service thread holds while it looks metadata up here.
void ZServiceRegistry::Clear() {
  TList<Entry*> taken;
  {
    ZLockGuard guard(lock_);
    for (Entry* entry : entries_) taken.Add(entry);
    entries_.Reset(0);
  }
  for (Entry* entry : taken) {
    Delete(entry->service);
    Delete(entry);
  }
}

ZServiceMetadata* ZServiceRegistry::FindMetadata(const ZString& serviceRoot) {
  IDataService* service = FindService(ZUrl(serviceRoot));
  return service ? service->GetMetadata() : nullptr;
}

}  // namespace Feldra
