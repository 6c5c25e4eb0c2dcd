/*
 * Holds the registry in force in a function-local static slot, built on first use around the real
 * implementation.
 */
#include "game/ui/map/BaseCampRegistry.h"

#include "game/ui/map/BaseCampRegistryImpl.h"

namespace zyn {

ServiceSlot<BaseCampRegistry>& BaseCampRegistrySlot() {
  static BaseCampRegistryImpl registry;
  static ServiceSlot<BaseCampRegistry> slot(registry, ServiceDefault::kReal);
  return slot;
}

BaseCampRegistry& GetBaseCampRegistry() { return BaseCampRegistrySlot().Get(); }

}  // namespace zyn
