/*
 * Threads caller-owned registrations on one doubly linked list through their own link fields, so
 * listing allocates nothing. A resolved resource or a departing object is matched by a walk over
 * the whole list. Matching only changes fields of the registrations; they stay listed until they
 * are removed.
 */
#include "game/components/inventory/InventoryNodeRegistry.h"

#include "engine/resource/ResolveLoader.h"

namespace zyn {

namespace inventory_node_registry {

InventoryNodeRegistration* g_head = nullptr;  // main thread only

// The head has no previous link, so it is recognised by address. The test relies on Remove
// clearing both links; a stale previous link would make Add ignore the registration.
bool Listed(const InventoryNodeRegistration& registration) {
  return registration.previous != nullptr || g_head == &registration;
}

// Calls visit(registration) for every listed registration, in list order.
template <class Visit>
void ForEach(Visit visit) {
  // The next link is read after the visit, so a visitor that removed its own registration would
  // end the walk there.
  for (InventoryNodeRegistration* at = g_head; at != nullptr; at = at->next) visit(*at);
}

}  // namespace inventory_node_registry

using inventory_node_registry::g_head;

void InventoryNodeRegistry::Add(InventoryNodeRegistration& registration) {
  if (inventory_node_registry::Listed(registration)) return;
  registration.next = nullptr;
  registration.previous = nullptr;
  if (g_head == nullptr) {
    g_head = &registration;
    return;
  }
  InventoryNodeRegistration* last = g_head;
  while (last->next != nullptr) last = last->next;
  last->next = &registration;
  registration.previous = last;
}

void InventoryNodeRegistry::Remove(InventoryNodeRegistration& registration) {
  if (!inventory_node_registry::Listed(registration)) return;
  if (registration.previous != nullptr) {
    registration.previous->next = registration.next;
  } else {
    g_head = registration.next;
  }
  if (registration.next != nullptr) registration.next->previous = registration.previous;
  registration.next = registration.previous = nullptr;
}

void InventoryNodeRegistry::OnResolve(void* primaryData, uintptr_t user1, uintptr_t user2, ResolveObject* object) {
  DefaultResolveCallback(primaryData, user1, user2, object);
  inventory_node_registry::ForEach([user1](InventoryNodeRegistration& registration) {
    // Several registrations may wait for the same resource, so the walk goes on after a match.
    if (registration.resourceId == user1) registration.state = kInventoryNodeResolved;
  });
}

void InventoryNodeRegistry::ForgetObject(const void* object) {
  inventory_node_registry::ForEach([object](InventoryNodeRegistration& registration) {
    if (registration.watchedObject == object) registration.watchedObject = nullptr;
  });
}

InventoryNodeRegistration* InventoryNodeRegistry::First() { return g_head; }

uint32_t InventoryNodeRegistry::Count() {
  uint32_t count = 0;
  inventory_node_registry::ForEach([&count](InventoryNodeRegistration&) { ++count; });
  return count;
}

}  // namespace zyn
