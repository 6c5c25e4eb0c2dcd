/*
 * Keeps one process-wide registry pointer, starting at a registry that hands out no data services,
 * and lets a scope replace it for its lifetime.
 */
#include "online/feldra/core/IServiceRegistry.h"

#include <atomic>

namespace Feldra {
namespace {

class LeastServiceRegistry final : public IServiceRegistry {
 public:
  ZDataService* GetDataService(const ZString&, const ZDataServiceHandler&) override { return nullptr; }
  void ReleaseDataService(ZDataService*) override {}
  ZDataService* FindDataService(const ZString&) override { return nullptr; }
  void DestroyAll() override {}
};

LeastServiceRegistry leastRegistry;
std::atomic<IServiceRegistry*> installedRegistry{&leastRegistry};

}  // namespace

IServiceRegistry& GetServiceRegistry() { return *installedRegistry.load(); }

ScopedServiceRegistry::ScopedServiceRegistry(IServiceRegistry& registry)
    : previous_(installedRegistry.exchange(&registry)) {}

// Puts back the registry found at construction, so nested scopes must end in reverse order, and
// each registry must outlive its scope.
ScopedServiceRegistry::~ScopedServiceRegistry() { installedRegistry.store(previous_); }

}  // namespace Feldra
