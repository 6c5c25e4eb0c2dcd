// Grants of items by object id, the pending list they wait in, and the starting items, game-mode
// items and class kits that grant them.
#include "game/components/inventory/InventoryGrants.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"

namespace zyn {

namespace inventory_grants {

// The load priority of a grant's object.
constexpr int kGrantLoadMode = 3;
// The game mode whose class kits also give their second item list.
constexpr int32_t kGameModeWithSecondKitList = 11;

// The engine's object table and births.
class EngineGrantObjects final : public InventoryGrantObjects {
 public:
  const ObjectData* LoadedObject(uint32_t objectId) override {
    ObjectRecord* record = FindObjectRecord(objectId);
    // Both the table record and the loaded data must exist, though the pointer returned is to the
    // record's facts. A record alone does not count as resident.
    return record != nullptr && GetLoadedObjectData(objectId) != nullptr ? &record->facts : nullptr;
  }
  void HoldLoaded(uint32_t objectId) override { LoadObject(objectId); }
  bool RequestLoad(uint32_t objectId) override {
    char path[kObjectDataPathSize];
    // The path serves only as a test that the id can be named; the request below goes by id.
    // OnResolve is passed as the callback that later marks the waiting grants of this id.
    if (!FormObjectSectionPath(objectId, path, sizeof path)) return false;
    RequestObjectLoad(objectId, &InventoryNodeRegistry::OnResolve, objectId, 0, kGrantLoadMode, false);
    return true;
  }
  Instance* BirthAttached(Instance& owner, const ObjectData& object) override {
    return BirthObjectInstanceAttached(&owner, &object, 0, true, true, nullptr);
  }
  uint32_t FindObjectIdByName(const char* name) override { return zyn::FindObjectIDByName(name); }
};

// The registry can hold nodes of other kinds, so the kind tag decides whether the cast is valid.
// The cast itself relies on the registration being the grant's first member, which the assertion
// below enforces.
InventoryGrant* AsGrant(InventoryNodeRegistration* registration) {
  return registration != nullptr && registration->kind == kInventoryNodeGrant
             ? reinterpret_cast<InventoryGrant*>(registration)
             : nullptr;
}
static_assert(offsetof(InventoryGrant, registration) == 0, "a grant is reached from its registration");

// Calls visit(grant) for every pending grant in order; visit may unlink the grant it is given.
template <class Visit>
void ForEachPending(Visit visit) {
  for (InventoryNodeRegistration* at = InventoryNodeRegistry::First(); at != nullptr;) {
    // The link is read before the visit because visit may delete the grant that contains it.
    InventoryNodeRegistration* next = at->next;
    if (InventoryGrant* grant = AsGrant(at)) visit(*grant);
    at = next;
  }
}

// For grants in the registry only. Unlinking comes before the delete, or the list would still
// point at freed memory.
void Free(InventoryGrant* grant) {
  InventoryNodeRegistry::Remove(grant->registration);
  delete grant;
}

// Grants each non-zero id of a list once.
template <class Ids>
void GrantEach(InventoryComponent& inventory, const Ids& ids, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    // Zero marks an empty entry, and repeats are not merged: {41, 0, 41} makes two grants of
    // object 41.
    if (ids[i] != 0) inventory.GrantItem(ids[i], 1, 0, false);
  }
}

// Outside a session births are allowed; inside one only the host may make them. On other machines
// SpawnGrant therefore ends with kGrantRefused.
bool SpawnAllowed() {
  NetworkNeighbour& network = GetNetworkNeighbour();
  return !network.InSession() || network.IsHost();
}

}  // namespace inventory_grants

ServiceSlot<InventoryGrantObjects>& InventoryGrantObjectsSlot() {
  // Declared ahead of the slot so that it is already constructed when the slot is given it.
  static inventory_grants::EngineGrantObjects engine;
  static ServiceSlot<InventoryGrantObjects> slot(engine, ServiceDefault::kReal);
  return slot;
}

uint32_t PendingInventoryGrantCount() {
  uint32_t count = 0;
  inventory_grants::ForEachPending([&count](InventoryGrant&) { ++count; });
  return count;
}

void ProcessLoadedInventoryGrants() {
  inventory_grants::ForEachPending([](InventoryGrant& grant) {
    if (grant.registration.state != kGrantLoaded) return;
    if (grant.inventory != nullptr) grant.inventory->SpawnGrant(grant);
    // The grant is freed whatever SpawnGrant returned, so a refused one is not tried again on the
    // next frame. A grant without an inventory is dropped without births.
    inventory_grants::Free(&grant);
  });
}

// Pending grants hold a plain pointer to their inventory, so they have to go before that inventory
// does. Their listeners are told nothing.
void DropPendingInventoryGrants(const InventoryComponent& inventory) {
  inventory_grants::ForEachPending([&inventory](InventoryGrant& grant) {
    if (grant.inventory == &inventory) inventory_grants::Free(&grant);
  });
}

// Returns true only when the births ran during this call. False covers both a grant still waiting
// for its load and a refused one, so a caller that must tell them apart needs a listener. The new
// grant belongs to this method until it is added to the registry, after which Free releases it.
bool InventoryComponent::Grant(const ItemGrantRequest& request) {
  slots.FindOrInsert(request.objectId).keepResident = 1;
  auto* grant = new InventoryGrant;
  grant->registration.resourceId = request.objectId;
  grant->registration.watchedObject = request.listener;
  grant->registration.kind = kInventoryNodeGrant;
  grant->count = static_cast<int32_t>(request.count);
  grant->inventory = this;
  grant->loadoutValue = request.loadoutValue;
  grant->restore = request.restore;
  grant->savedWeaponValue = request.savedWeaponValue;
  grant->notify = request.notify;
  InventoryGrantObjects& objects = GetInventoryGrantObjects();
  if (objects.LoadedObject(request.objectId) != nullptr) {
    objects.HoldLoaded(request.objectId);
    const bool result = SpawnGrant(*grant);
    // A plain delete, since this grant never entered the registry and has nothing to unlink.
    delete grant;
    return result;
  }
  // The grant is marked and listed before the load is requested, so the resolve callback can find
  // it however early it comes.
  grant->registration.state = kGrantWaiting;
  InventoryNodeRegistry::Add(grant->registration);
  if (!objects.RequestLoad(request.objectId)) {
    // An object no list names never loads: waiting for it would hold back every later frame's
    // pending-grant steps, so the grant is refused now.
    Log("Grant of object %u refused: the object list has no such object", request.objectId);
    if (InventoryGrantListener* listener = grant->Listener()) listener->OnGrantResult(kGrantRefused, nullptr);
    inventory_grants::Free(grant);
  }
  return false;
}

bool InventoryComponent::GrantItem(uint32_t objectId, int32_t count, int32_t loadoutValue, bool notify) {
  ItemGrantRequest request;
  request.objectId = objectId;
  request.count = static_cast<uint32_t>(count);
  request.loadoutValue = loadoutValue;
  request.notify = notify ? 1 : 0;
  return Grant(request);
}

bool InventoryComponent::GrantItemForNode(uint32_t objectId, InventoryGrantListener* node) {
  ItemGrantRequest request;
  request.objectId = objectId;
  request.listener = node;
  request.notify = 1;
  return Grant(request);
}

bool InventoryComponent::GrantItemByName(const char* objectName, int32_t count, int32_t loadoutValue, bool notify) {
  return GrantItem(GetInventoryGrantObjects().FindObjectIdByName(objectName), count, loadoutValue, notify);
}

// Reached from Grant for a resident object and from ProcessLoadedInventoryGrants after a load. It
// does not free the grant; the caller does that afterwards, so the listener is called while the
// grant still exists.
bool InventoryComponent::SpawnGrant(InventoryGrant& grant) {
  InventoryGrantObjects& objects = GetInventoryGrantObjects();
  const ObjectData* object = objects.LoadedObject(grant.ObjectId());
  if (object == nullptr) return false;
  uint32_t code = kGrantRefused;
  Instance* last = nullptr;
  if (inventory_grants::SpawnAllowed() && owner != nullptr) {
    NetInventoryNeighbour& net = GetNetInventoryNeighbour();
    for (int32_t i = 0; i < grant.count; ++i) {
      Instance* born = objects.BirthAttached(*owner, *object);
      if (born != nullptr) {
        Instance::SendMessage(born, kMsgTopUpClip, nullptr);
        if (ObjectComponent* state = GetObjectComponent(born)) state->stateFlags |= ObjectComponent::kKeepsState;
      }
      // With a net handle the item is reported to the net inventory and AddItem is not called
      // here; without one, AddItem places it in the slots directly and the loadout is selected
      // only if it returned an item.
      if (netHandle != 0) {
        if (born != nullptr && FindNetInventory()) net.ItemAdded(netHandle, *born, grant.notify != 0);
        const UberObjectComposite* composite = UberObjectComposite::FromInstance(born);
        // A composite stands for several section instances, so the first section is what the
        // listener receives as the item, or null if there are no sections.
        if (composite != nullptr) born = composite->sections.empty() ? nullptr : GetInstance(composite->sections[0]);
      } else {
        born = AddItem(born, grant.notify != 0);
        if (born != nullptr) SelectSlotLoadout(grant.ObjectId(), grant.loadoutValue);
      }
      last = born;
    }
    // Runs once after all births, because it looks up the slot and the representative item that
    // they fill.
    if (grant.restore != 0) RestoreWeaponValue(grant);
    // Done means that births were permitted and the loop ran. A count of 0 also ends here, with a
    // null last item.
    code = kGrantDone;
  }
  if (InventoryGrantListener* listener = grant.Listener()) listener->OnGrantResult(code, last);
  return code == kGrantDone;
}

void InventoryComponent::RestoreWeaponValue(const InventoryGrant& grant) {
  const InventorySlotItems* slot = FindSlot(grant.ObjectId());
  if (slot == nullptr) return;
  Instance* representative = slot->Representative();
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  if (representative != nullptr && weapons.HasWeapon(*representative))
    weapons.SetLoadedCount(*representative, grant.savedWeaponValue);
  // The switch is repeated only when the restored slot is the selected one; restoring another slot
  // leaves the selection alone.
  if (grant.ObjectId() == selectedSlotKey) SwitchSlots(previousSelectedSlotKey, selectedSlotKey, false, true, true);
}

// The order is second items, ammunition, first items. The result reflects only the ammunition
// step: it is false for null items and on a session machine that is not the host, where both item
// lists are still passed to GrantItem.
bool InventoryComponent::ApplyStartingItems(const StartingItems* items) {
  if (items == nullptr) return false;
  inventory_grants::GrantEach(*this, items->secondItems.ids, items->secondItems.count);
  NetworkNeighbour& network = GetNetworkNeighbour();
  bool result = true;
  // Alone, each ammunition entry is requested from this inventory in turn; a host hands the whole
  // list to SendItemGrants instead.
  if (!network.InSession()) {
    for (uint32_t i = 0; i < items->ammoGrants.count; ++i) {
      const InventoryGrantEntry& entry = items->ammoGrants.entries[i];
      RequestAddAmmo(static_cast<uint32_t>(entry.key), entry.count, false, 0);
    }
  } else if (network.IsHost()) {
    SendItemGrants(items->ammoGrants.entries.Get(), items->ammoGrants.count);
  } else {
    result = false;
  }
  inventory_grants::GrantEach(*this, items->firstItems.ids, items->firstItems.count);
  return result;
}

void InventoryComponent::ApplyGameModeItems(const GameModeItemEntry* entries, uint32_t count) {
  // Leaving here keeps startState as it was. Past this point it is set even when no entry matches
  // the owner.
  if (!GetInventoryGameServices().GameModeGivesStartingItems()) return;
  const uint32_t ownerObject = owner != nullptr ? ObjectIdOf(*owner) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const GameModeItemEntry& entry = entries[i];
    if (entry.objectId != ownerObject) continue;
    ApplyStartingItems(&entry.items);
    const void* listener = entry.listener.Get();
    const void* defaultListener = inventoryData != nullptr ? inventoryData->defaultListener.Get() : nullptr;
    // A listener equal to the inventory's own default is not activated again.
    if (listener != nullptr && listener != defaultListener) ActivateSlots(listener, true, false, false);
    // The first entry for the owner's object wins; later ones for the same object are ignored.
    break;
  }
  startState = kStartGameModeItems;
}

void InventoryComponent::GrantClassKit(const ClassKitTable* table, uint16_t chosenA, uint16_t chosenB,
                                       uint16_t chosenC) {
  InventoryGameServices& game = GetInventoryGameServices();
  int32_t classId = 0;
  if (owner == nullptr || !IsPlayerInstance(owner) || !game.PlayerClass(*owner, classId)) return;
  uint16_t chosen[3] = {chosenA, chosenB, chosenC};
  // A null table or a class without a kit skips the kit's lists and defaults, but the chosen items
  // are still granted below.
  if (const ClassKitEntry* kit = table != nullptr ? FindClassKit(*table, classId) : nullptr) {
    inventory_grants::GrantEach(*this, kit->items1.ids, kit->items1.count);
    if (game.GameMode() == inventory_grants::kGameModeWithSecondKitList)
      inventory_grants::GrantEach(*this, kit->items2.ids, kit->items2.count);
    SendItemGrants(kit->ammoGrants.entries.Get(), kit->ammoGrants.count);
    inventory_grants::GrantEach(*this, kit->items3.ids, kit->items3.count);
    for (uint32_t i = 0; i < 3; ++i) {
      // The kit fills only the choices left at zero: choices 0, 812, 0 with defaults 5, 6, 7
      // become 5, 812, 7. Any still zero are skipped by GrantEach.
      if (chosen[i] == 0) chosen[i] = kit->defaultChosen[i];
    }
  }
  inventory_grants::GrantEach(*this, chosen, 3);
}

}  // namespace zyn
