#pragma once
// Keeps one data service per service root URL, shared by reference count among the
// library's users of that root. A URL belongs to the first entry whose root key (the
// printed root URL ending in "/") its printed form begins with.
//
//   Feldra::ZServiceRegistry registry(factory);
//   Feldra::IDataService* service = registry.GetOrCreateService("https://h/svc", listener);
//   registry.FindService(Feldra::ZUrl("https://h/svc/Things(1)"));   // the same service
//   registry.ReleaseService(service, false);

#include <atomic>
#include <cstdint>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/odata/IDataService.h"
#include "online/feldra/odata/IMetadataLookup.h"

namespace Feldra {

class ZServiceRegistry : public ZObject, public IMetadataLookup {
 public:
  explicit ZServiceRegistry(IDataServiceFactory& factory) : factory_(factory) {}
  ~ZServiceRegistry() override { Clear(); }
  ZServiceRegistry(const ZServiceRegistry&) = delete;
  ZServiceRegistry& operator=(const ZServiceRegistry&) = delete;

  /// The service of the root, made and opened for the listener when missing, opened again
  /// when it is not ready, or told at once of its metadata when it is; its count is raised
  /// by one. Null when the text is no valid URL or no service can be made.
  IDataService* GetOrCreateService(const ZString& rootText, const ZPathListener& listener);
  /// Lowers the service's count; deletes it when `force` is set, or when it failed and no
  /// user is left. A service the registry does not hold is left alone.
  void ReleaseService(IDataService* service, bool force);
  /// The service the URL belongs to while it has users; null otherwise.
  IDataService* FindService(const ZUrl& url);
  /// The users of the service; 0 for one the registry does not hold.
  int32_t ReferenceCount(const IDataService* service);
  /// Deletes every service and empties the registry.
  void Clear();

  /// The metadata of the service the root text belongs to.
  ZServiceMetadata* FindMetadata(const ZString& serviceRoot) override;

  /// The printed URL with "/" appended unless it ends with one; empty for an invalid URL.
  static ZString RootKey(const ZUrl& url);

 private:
  struct Entry {
    std::atomic<int32_t> count{0};
    ZString key;
    IDataService* service = nullptr;
  };

  Entry* FindEntry(const ZString& printedUrl) const;
  Entry* FindEntryOf(const IDataService* service) const;

  IDataServiceFactory& factory_;
  ZCriticalSection lock_;
  TList<Entry*> entries_;  // grows on the first service: an empty registry holds no memory
};

}  // namespace Feldra
