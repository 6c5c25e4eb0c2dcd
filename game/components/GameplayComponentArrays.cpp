/*
 * Holds the arrays for seven kinds of gameplay component and the functions that add, find and
 * remove an instance's entry in them. Each array is a function-local static reached through its
 * accessor, so it is built on first use. The creators check their input before taking a slot and
 * then fill in the new component. Only the consumable and net-sync arrays are given an updater
 * here, which steps their components one slot at a time in the update pass.
 */
#include "game/components/GameplayComponentArrays.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/sensible/SensibleQueries.h"

namespace zyn {

namespace gameplay_arrays {

// The spatial-awareness data follows the definition's first two words.
constexpr size_t kSpatialAwarenessDataOffset = 2 * sizeof(uint32_t);

// The frame's consumable pass: each amount stepped at the game clock.
class ConsumableUpdater final : public ComponentUpdater {
 public:
  // The clock is stored in the component before Update runs, so that Update sees this frame's
  // time. The pass's own float argument is not used.
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    ConsumableComponentStore& array = ConsumableComponentArray();
    if (ConsumableComponent* consumable = array.Find(slot, array.OwnerOf(slot))) {
      consumable->now = GetShellNeighbour().GameClockMs();
      consumable->Update();
    }
  }
};

// The frame's network-sync pass: in a session each owner's replicated object is kept in step
// (offline there is nothing to keep).
class NetSyncUpdater final : public ComponentUpdater {
 public:
  // Outside a session this returns before any lookup. A component whose owner is not yet set is
  // skipped, because SyncInstance needs an instance to work on.
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float frameTime, void*) override {
    if (pass != ComponentPass::kUpdate || !GetNetworkNeighbour().InSession()) return;
    NetSyncComponentStore& array = NetSyncComponentArray();
    NetSyncComponent* sync = array.Find(slot, array.OwnerOf(slot));
    if (sync != nullptr && sync->owner != nullptr) GetNetComponentNeighbour().SyncInstance(*sync->owner, frameTime);
  }
};

}  // namespace gameplay_arrays

SensibleComponentStore& SensibleComponentArray() {
  static SensibleComponentStore array;
  return array;
}
SpatialAwarenessComponentStore& SpatialAwarenessComponentArray() {
  static SpatialAwarenessComponentStore array;
  return array;
}
StatsComponentStore& StatsComponentArray() {
  static StatsComponentStore array;
  return array;
}
TeamComponentStore& TeamComponentArray() {
  static TeamComponentStore array;
  return array;
}
// The updater is declared before the array, so it is destroyed after it. The assignment repeats on
// each call but always stores the same address.
NetSyncComponentStore& NetSyncComponentArray() {
  static gameplay_arrays::NetSyncUpdater updater;
  static NetSyncComponentStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}
ConsumableComponentStore& ConsumableComponentArray() {
  static gameplay_arrays::ConsumableUpdater updater;
  static ConsumableComponentStore array;
  array.updater = &updater;  // the frame's pass finds the array by name and runs this
  return array;
}
CapabilitiesComponentStore& CapabilitiesComponentArray() {
  static CapabilitiesComponentStore array;
  return array;
}

// A null definition is turned away before a slot is taken. Registration comes last, once the owner
// and definition are in place, and is skipped when no component could be added.
SensibleComponent* CreateSensibleComponent(Instance& instance, const void* definition) {
  if (definition == nullptr) return nullptr;
  SensibleComponent* component = AddFor(SensibleComponentArray(), instance);
  if (component != nullptr) {
    component->owner = &instance;
    component->definition = definition;
    RegisterSensible(instance);
  }
  return component;
}

// Both pointers must be given. The assignment replaces the whole component, so no field keeps an
// earlier value.
SpatialAwarenessComponent* CreateSpatialAwarenessComponentWithData(Instance& instance, const void* definition,
                                                                   const void* data) {
  if (definition == nullptr || data == nullptr) return nullptr;
  SpatialAwarenessComponent* component = AddFor(SpatialAwarenessComponentArray(), instance);
  if (component != nullptr) *component = {&instance, definition, data};
  return component;
}

// The data starts 8 bytes in: a definition at 0x1000 gives data at 0x1008. Null has to be caught
// before the addition, since null plus 8 would pass the data check in the function called next.
SpatialAwarenessComponent* CreateSpatialAwarenessComponent(Instance& instance, const void* definition) {
  if (definition == nullptr) return nullptr;
  const void* data = static_cast<const uint8_t*>(definition) + gameplay_arrays::kSpatialAwarenessDataOffset;
  return CreateSpatialAwarenessComponentWithData(instance, definition, data);
}

StatsComponent* CreateStatsComponent(Instance& instance) {
  StatsComponent* component = AddFor(StatsComponentArray(), instance);
  if (component != nullptr) component->Init(&instance);
  return component;
}

// The team is copied out of the definition, which must hold at least that many bytes. Copying by
// bytes puts no demand on the alignment of the untyped pointer.
TeamComponent* CreateTeamComponent(Instance& instance, const void* definition) {
  if (definition == nullptr) return nullptr;
  TeamComponent* component = AddFor(TeamComponentArray(), instance);
  if (component != nullptr) {
    component->owner = &instance;
    std::memcpy(&component->team, definition, sizeof(component->team));
  }
  return component;
}

// A value of 0 means the instance gets no component. Value and owner are set before the host
// queues the callback, because the component is handed over with it.
NetSyncComponent* CreateNetSyncComponent(Instance& instance, uint32_t value) {
  if (value == 0) return nullptr;
  NetSyncComponent* component = AddFor(NetSyncComponentArray(), instance);
  if (component == nullptr) return nullptr;
  component->value = value;
  component->owner = &instance;
  NetworkNeighbour& network = GetNetworkNeighbour();
  if (network.IsHost()) network.QueueInstanceCallback(instance, *component);
  return component;
}

// The untyped block is read as a ConsumableRecord, so the caller must pass exactly that.
ConsumableComponent* CreateConsumableComponent(Instance& instance, const void* block) {
  if (block == nullptr) return nullptr;
  ConsumableComponent* component = AddFor(ConsumableComponentArray(), instance);
  if (component != nullptr) component->Init(instance, *static_cast<const ConsumableRecord*>(block));
  return component;
}

// Owner and settings travel through AddFor instead of being set afterwards, and settings is not
// tested for null here.
CapabilitiesComponent* CreateCapabilitiesComponent(Instance& instance, const void* settings) {
  return AddFor(CapabilitiesComponentArray(), instance, &instance, settings);
}

SensibleComponent* FindSensibleComponent(const Instance* instance) { return FindFor(SensibleComponentArray(), instance); }
SpatialAwarenessComponent* FindSpatialAwarenessComponent(const Instance* instance) {
  return FindFor(SpatialAwarenessComponentArray(), instance);
}
StatsComponent* FindStatsComponent(const Instance* instance) { return FindFor(StatsComponentArray(), instance); }
TeamComponent* FindTeamComponent(const Instance* instance) { return FindFor(TeamComponentArray(), instance); }
NetSyncComponent* FindNetSyncComponent(const Instance* instance) { return FindFor(NetSyncComponentArray(), instance); }
ConsumableComponent* FindConsumableComponent(const Instance* instance) {
  return FindFor(ConsumableComponentArray(), instance);
}
CapabilitiesComponent* FindCapabilitiesComponent(const Instance* instance) {
  return FindFor(CapabilitiesComponentArray(), instance);
}

// The result is inverted against the name: a match gives 0 and no match passes the value through.
// With value 5, an instance that has the component yields 0 and one without it yields 5.
uint32_t HasConsumableFilter(uint32_t slot, uint32_t id, uint32_t value) {
  return ConsumableComponentArray().Find(slot, id) != nullptr ? 0 : value;
}
uint32_t HasNetSyncFilter(uint32_t slot, uint32_t id, uint32_t value) {
  return NetSyncComponentArray().Find(slot, id) != nullptr ? 0 : value;
}

// The unchecked lookup relies on the slot coming from the used list. The next slot is read only
// after the visit returns, so a visitor must not remove the component being visited. A null own
// excludes nobody, and components without an owner are passed over.
void ForEachOtherSensibleOwner(const Instance* own, SensibleOwnerVisit visit, void* user) {
  SensibleComponentStore& array = SensibleComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    Instance* owner = array.FindUnchecked(slot)->owner;
    if (owner != nullptr && owner != own) visit(user, *owner);
  }
}

void RemoveSensibleComponent(const Instance& instance) { RemoveFor(SensibleComponentArray(), instance); }
void RemoveSpatialAwarenessComponent(const Instance& instance) { RemoveFor(SpatialAwarenessComponentArray(), instance); }
void RemoveStatsComponent(const Instance& instance) { RemoveFor(StatsComponentArray(), instance); }
void RemoveTeamComponent(const Instance& instance) { RemoveFor(TeamComponentArray(), instance); }
void RemoveNetSyncComponent(const Instance& instance) { RemoveFor(NetSyncComponentArray(), instance); }
void RemoveConsumableComponent(const Instance& instance) { RemoveFor(ConsumableComponentArray(), instance); }
void RemoveCapabilitiesComponent(const Instance& instance) { RemoveFor(CapabilitiesComponentArray(), instance); }

// Several of these components keep a pointer to the instance, which the sensible walk and the
// net-sync pass follow, so they must be removed before the instance goes. A new component kind
// with its own array needs a line here too.
void RemoveGameplayComponents(const Instance& instance) {
  RemoveSensibleComponent(instance);
  RemoveSpatialAwarenessComponent(instance);
  RemoveStatsComponent(instance);
  RemoveTeamComponent(instance);
  RemoveConsumableComponent(instance);
  RemoveNetSyncComponent(instance);
  RemoveCapabilitiesComponent(instance);
}

}  // namespace zyn
