#pragma once
// The library's registry of data services: one ZDataService per service root, made on the
// runtime's request manager and notice queue, shared by count, and the metadata lookup of
// the data objects. Callers that ask for a service hear it once it has opened, or null when
// it could not; every service goes with DestroyAll at shutdown.
//
//   Feldra::ZDataService* service = Feldra::GetServiceRegistry().GetDataService(url, handler);

#include "online/feldra/core/IServiceRegistry.h"
#include "online/feldra/core/containers/TList.h"
#include "online/feldra/odata/ZServiceRegistry.h"
#include "online/feldra/service/ZDataService.h"

namespace Feldra {

class ZDataServiceRegistry final : public IServiceRegistry, public IDataServiceFactory {
 public:
  /// `environment` gives the services' requests, notices and game interface; the default
  /// takes the running library's.
  explicit ZDataServiceRegistry(ZDataServiceEnvironment (*environment)() = nullptr);
  ~ZDataServiceRegistry() override { DestroyAll(); }
  ZDataServiceRegistry(const ZDataServiceRegistry&) = delete;
  ZDataServiceRegistry& operator=(const ZDataServiceRegistry&) = delete;

  /// The service of the URL's root, made and opened when missing; the handler hears it once
  /// it is ready (at once, through the notices, when it already is) or null when it failed.
  ZDataService* GetDataService(const ZString& url, const ZDataServiceHandler& handler) override;
  void ReleaseDataService(ZDataService* service) override;
  ZDataService* FindDataService(const ZString& url) override;
  void DestroyAll() override;

  /// A new service for the root; null while the library has no request manager or notices.
  IDataService* CreateDataService(const ZUrl& root) override;
  ZServiceRegistry& GetRegistry() { return registry_; }

 private:
  struct Waiting {
    IDataService* service = nullptr;
    ZDataServiceHandler handler;
  };
  void OnOpened(const ZRequestStatus& status, IDataService* service);

  ZDataServiceEnvironment (*environment_)();
  ZServiceRegistry registry_{*this};
  ZCriticalSection lock_;
  TList<Waiting> waiting_;
};

/// The runtime's environment for data services: its request manager, the service thread's
/// notice queue, the game interface and the status-check clock; null members while the
/// library is not running.
ZDataServiceEnvironment RuntimeServiceEnvironment();
/// Tests: the seconds clock of the data services made later for the runtime (null: the
/// system's).
void SetRuntimeServiceClock(int64_t (*clock)());

}  // namespace Feldra
