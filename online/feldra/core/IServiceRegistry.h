#pragma once
// The registry of data services, one per service root URL, that the library's client
// holds: the library's own (service/ZDataServiceRegistry.h) unless tests replace it with
// ScopedServiceRegistry.

#include "online/feldra/core/ZCallback.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/net/ZRequestStatus.h"

namespace Feldra {

class ZDataService;

/// Hears the data service once it has opened (null when it could not), with the status of
/// the open's last step.
using ZDataServiceHandler = ZCallback<const ZRequestStatus&, ZDataService*>;

class IServiceRegistry {
 public:
  virtual ~IServiceRegistry() = default;
  /// The data service of the absolute URL, made when missing; null when none can be had.
  virtual ZDataService* GetDataService(const ZString& url, const ZDataServiceHandler& handler) = 0;
  virtual void ReleaseDataService(ZDataService* service) = 0;
  /// The data service of the URL, if there is one.
  virtual ZDataService* FindDataService(const ZString& url) = 0;
  /// Destroys every data service and empties the registry.
  virtual void DestroyAll() = 0;
};

/// The installed registry; never null.
IServiceRegistry& GetServiceRegistry();

/// Installs another registry for its lifetime, then puts back the one before.
class ScopedServiceRegistry {
 public:
  explicit ScopedServiceRegistry(IServiceRegistry& registry);
  ~ScopedServiceRegistry();
  ScopedServiceRegistry(const ScopedServiceRegistry&) = delete;
  ScopedServiceRegistry& operator=(const ScopedServiceRegistry&) = delete;

 private:
  IServiceRegistry* previous_;
};

}  // namespace Feldra
