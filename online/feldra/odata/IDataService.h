#pragma once
// What the service registry needs of a data service, so the registry stands before the
// data service is built: opening for a listener, the state, the root URL, the path
// listeners and the metadata document. The data service implements it, tests fake it.
//
//   Feldra::IDataService* service = registry.GetOrCreateService("https://h/svc", listener);
//   if (service->GetState() == Feldra::IDataService::kReady) ...

#include <cstdint>

#include "online/feldra/core/ZCallback.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/data/ZUrl.h"
#include "online/feldra/net/ZRequestStatus.h"

namespace Feldra {

class IDataService;
class ZServiceMetadata;

/// Hears the completion of a request under a path: its status and the service.
using ZPathListener = ZCallback<const ZRequestStatus&, IDataService*>;

class IDataService : public ZObject {
 public:
  enum State : int32_t { kOpening = 0, kReady = 1, kFailed = 2, kClosing = 3 };

  /// Starts the status check and the metadata download for the listener; true when the
  /// metadata is there already.
  virtual bool Open(const ZPathListener& listener) = 0;
  virtual int32_t GetState() const = 0;
  virtual void SetState(int32_t state) = 0;
  /// The root URL the service was made for.
  virtual const ZUrl& GetRootUrl() const = 0;
  /// Registers the listener under the path (relative to the root), replacing an older one.
  virtual void AddPathListener(const ZString& path, const ZPathListener& listener) = 0;
  /// Hands the status to the listener of its URL's path and removes that listener.
  virtual void NotifyPathListeners(const ZRequestStatus& status) = 0;
  /// The metadata document; null until the service is ready.
  virtual ZServiceMetadata* GetMetadata() = 0;
};

/// Makes the data services the registry keeps.
class IDataServiceFactory {
 public:
  virtual ~IDataServiceFactory() = default;
  /// A new service for the root (made with New, deleted with Delete), or null.
  virtual IDataService* CreateDataService(const ZUrl& root) = 0;
};

}  // namespace Feldra
