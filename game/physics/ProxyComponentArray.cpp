/*
 * Keeps the proxies in one function-local store, ties it to an updater that forwards the update
 * pass to PreUpdate, and wraps creating, finding and removing them by an instance's handle.
 */
#include "game/physics/ProxyComponentArray.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

class ProxyUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float step, void*) override {
    if (pass == ComponentPass::kUpdate) ProxyComponentArray().FindUnchecked(slot)->PreUpdate(step);
  }
};

ProxyUpdater g_proxyUpdater;

}  // namespace

ProxyComponentStore& ProxyComponentArray() {
  static ProxyComponentStore array;
  array.updater = &g_proxyUpdater;
  return array;
}

void ConstructProxyComponentArray() { ProxyComponentArray().Construct("ProxyComponentArray"); }

ProxyComponent* CreateProxyComponent(Instance& instance, const ProxyDef* definition) {
  ProxyComponent* proxy = ProxyComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (proxy != nullptr) proxy->Create(&instance, definition);
  return proxy;
}

ProxyComponent* FindProxyComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return ProxyComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveProxyComponent(const Instance& instance) {
  // Remove takes only the slot, so the lookup by slot and unique id comes first; without it, an
  // outdated handle could remove the proxy of a later instance in the same slot.
  if (FindProxyComponent(&instance) != nullptr) ProxyComponentArray().Remove(instance.handle.slotIndex);
}

}  // namespace zyn
