/*
 * Keeps the collide components in one table keyed by slot and id, and lets the game reach a
 * component through its instance. Creation adds the entry first and initialises it only when the
 * instance and its object data are found. The per-frame pass applies queued rules, then moves
 * obstacles. Switching primitives bypasses that queue: it edits the current variant's enable bits
 * at once and has the component wake its geometries.
 */
#include "engine/collision/components/CollideComponentArray.h"

#include "engine/collision/components/CollideBodies.h"
#include "engine/collision/components/CollideDefinition.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/PlannerObstacles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

constexpr const char* kArrayName = "CollideComponentArray";

// An excluded surface of -1 ends the test early, so the entry's surface type is not looked up.
bool Considered(const CollisionPrimRef& entry, int32_t excludedSurface) {
  return excludedSurface == -1 || CollisionPrimRef::GetSurfaceType(entry) != excludedSurface;
}

bool InSegment(const CollisionPrimRef& entry, int32_t segment) { return segment == -1 || entry.segment == segment; }

}  // namespace

ComponentTable<CollideComponent>& CollideComponentArray() {
  static ComponentTable<CollideComponent> table;
  return table;
}

void InitCollideComponentArray() {
  CollideComponentArray().Construct(kArrayName);
  InstallCollideDefinitionHooks();
}

CollideComponent* CreateCollideComponent(uint32_t slot, uint32_t id, const CollideSettings* settings) {
  CollideComponent* component = CollideComponentArray().Add(slot, id);
  if (component == nullptr) return nullptr;
  Instance* instance = FindInstance(slot, id);
  // The slot stays taken here. While the component's owner is null, the frame pass moves no
  // obstacle for it.
  if (instance == nullptr || instance->objectData == nullptr) return component;
  component->Init(settings, *instance);
  // Settings, when given, decide alone: with kAddsTrigger clear there is no trigger, even if the
  // object's flag word has kObjectAddsTrigger.
  const bool trigger = settings != nullptr ? (settings->flags & CollideSettings::kAddsTrigger) != 0
                                           : (instance->objectData->flagWord & kObjectAddsTrigger) != 0;
  if (trigger) GetCollideInstanceParts().CreateTriggerComponent(*instance);
  return component;
}

CollideComponent* FindCollideComponent(const Instance* instance) {
  return instance != nullptr ? CollideComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId)
                             : nullptr;
}

CollideComponent* FindCollideComponent(uint32_t slot, uint32_t id) { return CollideComponentArray().Find(slot, id); }

void RemoveCollideComponent(uint32_t slot, uint32_t id) {
  CollideComponent* component = CollideComponentArray().Find(slot, id);
  if (component == nullptr) return;
  component->DestroyObstacle();
  CollideComponentArray().Remove(component);
}

void UpdateCollideComponents() {
  ComponentTable<CollideComponent>& table = CollideComponentArray();
  // The next slot is read after the body has run, so the body must not remove the component it is
  // visiting.
  for (uint16_t slot = table.FirstUsedSlot(); slot != kNoLink; slot = table.NextUsedSlot(slot)) {
    CollideComponent& component = *table.ComponentAt(slot);
    if (component.ruleCount != 0) component.ApplyPrimRules();
    if (component.obstacle != nullptr && component.owner != nullptr) {
      GetPlannerObstacles().UpdateObstacle(*component.obstacle, *component.owner);
    }
  }
}

void RefreshCollideObstacle(uint32_t slot, uint32_t id) {
  if (CollideComponent* component = FindCollideComponent(slot, id)) component->CreateObstacle();
}

void EnableCollidePrims(Instance& instance, int32_t segment, int32_t excludedSurface) {
  CollideComponent* component = FindCollideComponent(&instance);
  CollisionSet* set = component != nullptr ? component->GetCurrentCollisionSet() : nullptr;
  if (set == nullptr) return;
  for (uint32_t i = 0; i < set->count; ++i) {
    CollisionPrimRef& entry = set->entries[i];
    // Both tests must hold. With segment 2 and excluded surface 5, an entry of segment 2 with
    // surface 4 is enabled, while one with surface 5 keeps its bit.
    if (Considered(entry, excludedSurface) && InSegment(entry, segment)) entry.SetEnabled(true);
  }
  // Contact generation treats the instance as absent while kNoEnabledPrims is set, so enabled
  // entries would have no effect there without this.
  component->ClearNoPrimsAndWake();
}

void DisableCollidePrims(Instance& instance, int32_t segment, int32_t excludedSurface) {
  CollideComponent* component = FindCollideComponent(&instance);
  CollisionSet* set = component != nullptr ? component->GetCurrentCollisionSet() : nullptr;
  if (set == nullptr) return;
  bool anyEnabled = false;
  for (uint32_t i = 0; i < set->count; ++i) {
    CollisionPrimRef& entry = set->entries[i];
    if (!Considered(entry, excludedSurface)) continue;
    if (InSegment(entry, segment)) entry.SetEnabled(false);
    // Read after the switch and across all segments, not just the requested one. If segments 1 and
    // 2 are enabled, disabling 2 still finds 1 enabled and returns below; disabling 1 next finds
    // none and sets the flag. Entries of the excluded surface never reach this line, so they don't
    // hold the flag back.
    anyEnabled = anyEnabled || entry.IsEnabled();
  }
  if (segment != -1 && anyEnabled) return;
  component->flags |= CollideComponent::kNoEnabledPrims;
  // Must follow the flag change, because Wake picks the broad-phase state from the flags.
  component->Wake();
}

CollisionGeomEntry* FindInstanceCollisionGeom(Instance* instance, const CollisionPrimRef& primitive) {
  CollideComponent* component = FindCollideComponent(instance);
  // A null instance also ends here, since the lookup returns null for it; the dereference below
  // relies on that.
  if (component == nullptr) return nullptr;
  return GetCollideBodies().FindGeometry(*instance, *component, primitive);
}

// The pointer leads into the component itself, so it must not outlive it, and a write through it
// does not run Wake.
uint32_t* NoEntryInstances::CollideFlags(Instance& instance) {
  CollideComponent* component = FindCollideComponent(&instance);
  return component != nullptr ? &component->flags : nullptr;
}

ServiceSlot<CollideInstanceParts>& CollideInstancePartsSlot() {
  // Declared before the slot because the slot's constructor takes it.
  static InstanceCollideParts instanceParts;
  static ServiceSlot<CollideInstanceParts> slot(instanceParts, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<CollideBodies>& CollideBodiesSlot() {
  static NoCollideBodies least;
  static ServiceSlot<CollideBodies> slot(least);
  return slot;
}

ServiceSlot<PlannerObstacles>& PlannerObstaclesSlot() {
  static NoPlannerObstacles least;
  static ServiceSlot<PlannerObstacles> slot(least);
  return slot;
}

}  // namespace zyn
