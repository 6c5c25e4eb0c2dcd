// The installed data-service registry and metadata lookup: the library's own unless a
// scoped replacement stands in.

#include <atomic>

#include "online/feldra/core/IServiceRegistry.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/service/ZDataServiceRegistry.h"

namespace Feldra {
namespace {

ZDataServiceRegistry& LibraryRegistry() {
  // Leaked on purpose: it holds no memory between the library's runs (shutdown destroys
  // every service), and at exit nothing it would reach is left to be called.
  static ZDataServiceRegistry* registry = new ZDataServiceRegistry();
  return *registry;
}

std::atomic<IServiceRegistry*> replacedRegistry{nullptr};
std::atomic<IMetadataLookup*> replacedLookup{nullptr};

}  // namespace

IServiceRegistry& GetServiceRegistry() {
  IServiceRegistry* replaced = replacedRegistry.load();
  return replaced ? *replaced : LibraryRegistry();
}

ScopedServiceRegistry::ScopedServiceRegistry(IServiceRegistry& registry)
    : previous_(replacedRegistry.exchange(&registry)) {}

ScopedServiceRegistry::~ScopedServiceRegistry() { replacedRegistry.store(previous_); }

IMetadataLookup& GetMetadataLookup() {
  IMetadataLookup* replaced = replacedLookup.load();
  return replaced ? *replaced : LibraryRegistry().GetRegistry();
}

ScopedMetadataLookup::ScopedMetadataLookup(IMetadataLookup& lookup) : previous_(replacedLookup.exchange(&lookup)) {}

ScopedMetadataLookup::~ScopedMetadataLookup() { replacedLookup.store(previous_); }

}  // namespace Feldra
