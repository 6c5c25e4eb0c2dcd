/*
 * Births object instances for NPC population and hands them their first orders. SpawnAtMarkup
 * settles a slot and a place, calls SpawnObjectInstance to do the birth, and after a success
 * stamps the markup as used, announces it to the instance and passes the orders on through
 * HandOrders. The birth goes through the service held by SpawnBirthsSlot, so another SpawnBirths
 * can stand in for the landed one. Births and failures are tallied in the shared population
 * counts. ResolveIntroHandle works apart from this path and renews a stored handle from an intro
 * id.
 */
#include "game/npc/population/SpawnServices.h"

#include "engine/core/variables/VariableRecords.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/markers/UseRecordChoice.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/SpawnBirths.h"

namespace {

// The landed birth path.
class LandedSpawnBirths final : public SpawnBirths {
 public:
  zyn::Instance* Birth(const zyn::ObjectData& definition, uint16_t unitId, const zyn::Vector3& position,
                       const zyn::Euler& rotation, const void* placement, bool replicated) override {
    // The net record lives on this stack frame and is handed over by address only for a replicated
    // birth; otherwise the birth gets null.
    zyn::NetBirthRecord net;
    net.mode = zyn::NetBirthRecord::kCreateReplica;
    return zyn::BirthObjectInstanceAt(unitId, position, rotation, placement, &definition, 0, true, true,
                                      replicated ? &net : nullptr);
  }
  // Unit activation takes no instances yet: the instance is woken.
  void Activate(zyn::Instance& instance, int32_t, int32_t) override { instance.Enable(true); }
};

void ApplyAssignments(const zyn::StoredVariableAssignment* records, uint32_t count, const zyn::Instance& instance) {
  // A null array is skipped whatever the count says.
  if (records == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) zyn::ApplyStoredVariableAssignment(records[i], &instance, false);
}

// The live instance born from the intro in the loaded units, or null (0: none).
zyn::Instance* IntroInstance(uint32_t introId) {
  if (introId == 0) return nullptr;
  zyn::Instance* instance = zyn::FindInstanceByIntroID(introId);
  // An instance that is already dying counts as absent, so no orders or handles are tied to it.
  return instance != nullptr && !instance->IsDying() ? instance : nullptr;
}

// The orders of the markup (or its slot) for what was spawned there.
void HandOrders(zyn::Instance& instance, const SpawnMarkup& markup, const SpawnSlot* slot) {
  uint32_t order = markup.useValue;
  // Order word and assignments are taken as a pair from one source. With markup order 7, a slot
  // order of 9 gives 9 and the slot's assignments; a slot order of 0 gives 7 and the markup's
  // assignments, and the slot's own are not applied.
  if (slot != nullptr && slot->useValue != 0) {
    order = slot->useValue;
    ApplyAssignments(slot->assignments.Get(), slot->assignmentCount, instance);
  } else {
    ApplyAssignments(markup.assignments.Get(), markup.assignmentCount, instance);
  }
  zyn::Instance* object = IntroInstance(markup.useIntroId);
  const bool hasWaypoints = markup.waypointSetNumber != 0;
  // The assignments above have already been applied by now, so a markup that carries nothing else
  // still has its effect.
  if (order == 0 && object == nullptr && !hasWaypoints) return;
  NpcComponent* npc = GetInstanceNpcComponent(&instance);
  if (npc == nullptr) {
    // The order word itself travels in the pointer argument, so the receiver must read it as a
    // number and not follow it. The object to use and the waypoint set are not passed on this way.
    zyn::Instance::SendMessage(&instance, kSpawnOrderMessage, reinterpret_cast<const void*>(uintptr_t{order}));
    return;
  }
  // Reached with order 0 too, when the markup names just an object or a waypoint set.
  npc->IssueStateOrder(order);
  if (object != nullptr) npc->AddUsedObject(object, -1, true, false, -1, -1, false, false);
  if (hasWaypoints) {
    // The set number is one-based so that 0 can mean no set: number 3 becomes index 2.
    const zyn::UnitMarkerRef set = {static_cast<int16_t>(markup.waypointSetUnit),
                                    static_cast<int16_t>(markup.waypointSetNumber - 1)};
    npc->SetWaypointSet(set, 0.0f, -1, false, (markup.flags & SpawnMarkup::kWaypointsPassedOn) != 0);
  }
}

}  // namespace

zyn::ServiceSlot<SpawnBirths>& SpawnBirthsSlot() {
  // The landed births are declared before the slot built on them, so they are constructed first
  // and destroyed last.
  static LandedSpawnBirths landed;
  static zyn::ServiceSlot<SpawnBirths> slot(landed, zyn::ServiceDefault::kReal);
  return slot;
}

const zyn::ObjectData* LoadedSpawnDefinition(uint32_t objectId) {
  // The result points into the object record rather than to a copy, so it is tied to that record
  // and should be looked up again instead of kept.
  const zyn::ObjectRecord* record = zyn::FindObjectRecord(objectId);
  return record != nullptr && record->state == zyn::kObjectResident ? &record->facts : nullptr;
}

zyn::Instance* SpawnObjectInstance(const zyn::ObjectData* definition, const void* placement, zyn::Instance* attachTo,
                                   uint16_t unitId, const zyn::Vector3& position, const zyn::Euler& rotation,
                                   int32_t spawnGroup) {
  // The role decides two things: a client gets no instance at all, and only a host's birth is
  // replicated. A refusal here changes no counter, while a birth that returns null counts as
  // failed.
  const NpcNetRole role = GetNpcNetwork().Role();
  if (role == NpcNetRole::kClient || definition == nullptr) return nullptr;
  zyn::Instance* instance =
      GetSpawnBirths().Birth(*definition, unitId, position, rotation, placement, role == NpcNetRole::kHost);
  if (instance == nullptr) {
    ++GetPopulationCounts().birthsFailed;
    return nullptr;
  }
  instance->position = position;
  // A checkpoint leaves population spawns out: after a restore their spawners make them anew
  // (a generator keeps its own children: NpcGenerator::Spawn).
  if (zyn::ObjectComponent* object = zyn::GetObjectComponent(instance))
    object->stateFlags |= zyn::ObjectComponent::kKeepsState;
  // Group 0 means no group. The message carries the signed group number in its pointer argument,
  // not an address.
  if (spawnGroup != 0) {
    if (NpcComponent* npc = GetInstanceNpcComponent(instance))
      npc->spawnGroupId = spawnGroup;
    else
      zyn::Instance::SendMessage(instance, kSpawnGroupMessage, reinterpret_cast<const void*>(intptr_t{spawnGroup}));
  }
  // If no hierarchy component can be made, the instance stays unattached but is still counted and
  // returned.
  if (attachTo != nullptr)
    if (zyn::HierarchyComponent* link = zyn::HierarchyComponent::Create(*instance))
      link->AttachKeepingOffset(attachTo, zyn::kSegmentBone, 0, zyn::kSegmentBone, 0);
  ++GetPopulationCounts().spawned;
  return instance;
}

zyn::Instance* SpawnAtMarkup(const zyn::ObjectData* definition, const void* placement, zyn::Instance* attachTo,
                             uint16_t unitId, SpawnMarkup& markup, SpawnSlot* slot, int32_t spawnGroup) {
  // A slot given by the caller is kept; picking happens only when none was given and the markup
  // has some.
  if (slot == nullptr && markup.spotCount != 0) slot = zyn::PickFreeSpot(markup);
  zyn::Vector3 position;
  zyn::Euler rotation;
  SpawnPlace(markup, slot, &position, &rotation);
  zyn::Instance* instance = SpawnObjectInstance(definition, placement, attachTo, unitId, position, rotation, spawnGroup);
  if (instance == nullptr) return nullptr;
  // Stamped only after a successful birth, so a failed one does not use up the markup or its slot.
  // The instance then hears of its markup before its orders arrive.
  MarkSpawnMarkupUsed(markup, slot);
  zyn::Instance::SendMessage(instance, kSpawnedAtMarkupMessage, &markup);
  HandOrders(*instance, markup, slot);
  return instance;
}

// A handle to a live instance is left alone even if the intro id would lead to a different one. A
// dying instance is treated like a missing one and looked up again.
void ResolveIntroHandle(zyn::InstanceHandle* handle, uint32_t introId) {
  const zyn::Instance* live = zyn::GetInstance(*handle);
  if (live != nullptr && !live->IsDying()) return;
  if (introId == 0) return;
  const zyn::Instance* born = IntroInstance(introId);
  *handle = born != nullptr ? born->handle : zyn::InstanceHandle{0, 0};
}
