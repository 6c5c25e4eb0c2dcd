#pragma once
// The add, find and remove that every sparse component array of the gameplay components
// shares: the owner's handle {slot, id} is the sparse key.
//
//   zyn::StatsComponent* stats = zyn::AddFor(StatsComponentArray(), *player);
//   if (zyn::FindFor(StatsComponentArray(), player) != nullptr) ...
//   zyn::RemoveFor(StatsComponentArray(), *player);

#include <utility>

#include "engine/instance/Instance.h"

namespace zyn {

/// Constructs the owner's component with the arguments; null when refused (full, owned).
template <class Store, class... Args>
auto* AddFor(Store& store, Instance& instance, Args&&... args) {
  return store.Add(instance.handle.slotIndex, instance.handle.uniqueId, std::forward<Args>(args)...);
}

/// The instance's component, or null (null instance: null).
template <class Store>
auto* FindFor(Store& store, const Instance* instance) {
  return instance != nullptr ? store.Find(instance->handle.slotIndex, instance->handle.uniqueId) : nullptr;
}

/// Destroys the instance's component when it has one.
template <class Store>
void RemoveFor(Store& store, const Instance& instance) {
  if (FindFor(store, &instance) != nullptr) store.Remove(instance.handle.slotIndex);
}

}  // namespace zyn
