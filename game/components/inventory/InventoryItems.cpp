/*
 * Answers small questions about a carried item and its holder from the instance's fields and
 * components, with a plain default where a piece is absent. Both SetHolderVariable forms turn
 * their key into a Symbol and meet in StoreFloat, which drops the write when there is no holder or
 * the symbol id is 0. AttachItemProxyToHolder works on physics instead: it moves the item's proxy
 * from one body to another.
 */
#include "game/components/inventory/InventoryItems.h"

#include <cstdint>

#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableSlot.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn {

uint32_t ObjectIdOf(const Instance& item) { return item.objectData != nullptr ? item.objectData->objectId : 0; }

uint32_t ObjectTypeOf(const Instance& item) { return item.objectData != nullptr ? item.objectData->objectType : 0; }

bool MemberAllowed(const Instance& item, const ItemDefinition& definition) {
  return (item.flags & Instance::kAttached) == 0 || definition.allowOnFlagged != 0;
}

// An item with no object component counts as not suspended.
bool ObjectSuspended(const Instance& item) {
  const ObjectComponent* object = GetObjectComponent(&item);
  return object != nullptr && (object->stateFlags & ObjectComponent::kSuspended) != 0;
}

bool PendingRemoval(const Instance& item) {
  const bool queued = (item.flags & Instance::kQueuedForRemoval) != 0;
  return queued || (item.parent != nullptr && (item.parent->flags & Instance::kQueuedForRemoval) != 0);
}

bool IsPlayerInstance(const Instance* instance) {
  return instance != nullptr && GetPlayerNeighbour().IsPlayer(*instance);
}

InventoryComponent* InventoryOf(const Instance* holder) { return FindInventoryComponent(holder); }

namespace inventory_items {

void StoreFloat(Instance* holder, const Symbol& name, float value) {
  if (holder == nullptr || name.Id() == 0) return;
  // The first write makes the component and the table entry where they are absent; later writes to
  // the same name replace the value.
  if (NamedValueComponent* values = FindOrAddNamedValueComponent(holder->handle.slotIndex, holder->handle.uniqueId))
    values->Table().FindOrAdd(name) = VariableSlot::Float(value);
}

}  // namespace inventory_items

void SetHolderVariable(Instance* holder, uint32_t symbolId, float value) {
  // The range is checked before the cast because narrowing would wrap: 0x10005 would become id 5
  // and overwrite another variable.
  if (symbolId != 0 && symbolId <= UINT16_MAX)
    inventory_items::StoreFloat(holder, Symbol::FromId(static_cast<uint16_t>(symbolId)), value);
}

void SetHolderVariable(Instance* holder, const char* name, float value) {
  if (holder == nullptr) return;
  Symbol symbol;
  Symbol::FromName(symbol, name, true);
  inventory_items::StoreFloat(holder, symbol, value);
}

uint32_t ListenerWord(const void* listener) {
  return listener != nullptr ? *static_cast<const uint32_t*>(listener) : 0;
}

void AttachItemProxyToHolder(Instance& item, Instance& holder, bool notify) {
  constexpr uint32_t kHeldMaskBit = 1;
  ProxyComponent* proxy = FindProxyComponent(&item);
  if (proxy == nullptr) return;
  const ProxyComponent* holderProxy = FindProxyComponent(&holder);
  // An item already on this holder's body is not moved, so a repeated call does not leave and
  // rejoin.
  if (proxy->root != holderProxy) {
    proxy->LeaveRoot();
    proxy->JoinRoot(&holder);
  }
  if (!notify) proxy->SetMaskBit(true, kHeldMaskBit);
}

// Stops at the first trait the holder lacks. With a count of 0 the list pointer is not read, so it
// may be null.
bool HolderHasTraits(const Instance* holder, const uint16_t* traits, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!CharacterHasTrait(holder, traits[i])) return false;
  }
  return true;
}

}  // namespace zyn
