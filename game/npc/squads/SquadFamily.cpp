/*
 * Ties a squad's life to its squad object: birth checks the tuning block, makes the squad and
 * hangs it on the object's user data, where the update, message and data routines find it again.
 * One callback serves both birth and removal and tells them apart by the object's state flags. If
 * the block is refused the object simply has no squad, and the other routines then do nothing. The
 * data record comes in a separate call after birth, since it needs the squad to exist. The
 * counters here are shared with the squad code, which raises them too, and are logged in one
 * summary line.
 */
#include "game/npc/squads/SquadFamily.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/npc/squads/SquadDataRecord.h"

namespace {

// The squad's step takes seconds: a 30 Hz frame counts as this many.
constexpr float kSecondsPerFrameStep = 0.033f;

// Messages of the squad object's state handler.
constexpr uint32_t kSpawnedAtUseRecord = 0x2100004;
constexpr uint32_t kAssignInstance = 0x210000C;
constexpr uint32_t kSetSpawnTag = 0x2100014;
constexpr uint32_t kTranslated = 0x5B564205;

SquadFamilyCounts g_squadFamilyCounts;  // main thread only

// Serves both refusals, so the count can include an object that does have a squad but whose data
// record was turned down.
void RefuseSquadObject(const zyn::Instance& instance, const char* what, const char* why) {
  ++g_squadFamilyCounts.refused;
  zyn::Log("[NPC] Squad object %u: %s (%s)", instance.handle.uniqueId, what, why);
}

// Undoes what the squad holds while it is still whole, then unlinks and deletes it. An object
// without a squad is left alone, so objects refused at birth need no special case.
void DestroySquad(zyn::Instance& instance) {
  Squad* squad = GetSquadOfInstance(&instance);
  if (squad == nullptr) return;
  // What the squad held opens again: its place among its target's claimants, its hold point
  // after its re-use delay, its cover now, and a usable object it still claims after the
  // markups' re-use delay. Its pending spawn records and layer areas go with it.
  if (squad->engaged || squad->Target() != nullptr) squad->Disengage();
  // Must follow Disengage, which releases the conductor's claim only while the squad still has a
  // target.
  squad->SetTarget(nullptr, false);
  squad->ReleaseReservation(kSquadReleaseForced);
  squad->ReleaseSquadCover();
  if (zyn::UsableObject* object = zyn::ResolveUsableObject(squad->usableObject))
    zyn::ClaimUsableObject(*object, instance, false);
  // Unlinked before the delete, so the user data is not left pointing at freed memory.
  instance.userData->Unlink(squad);
  delete squad;
  // The conductor is given the instance, not the squad, so this can come after the delete.
  BattleConductor::Get().RemoveSquad(&instance);
}

// The settings are read into a local first, so a refused block leaves the object unchanged: no
// squad, no new handler, and its physics still in place.
void MakeSquad(zyn::Instance& instance) {
  SquadSettings settings;
  const char* why = nullptr;
  if (!SquadSettings::Read(zyn::FamilyRecordBytes(instance), &settings, &why)) {
    RefuseSquadObject(instance, "no squad", why);
    return;
  }
  // The user data chain holds this pointer from here on; DestroySquad is what unlinks and deletes
  // it.
  auto* squad = new Squad(instance, settings);
  zyn::GetOrCreateUserDataComponent(instance).Push(squad);
  if (zyn::ObjectComponent* object = zyn::GetObjectComponent(&instance)) object->stateFlags |= zyn::ObjectComponent::kHeld;
  zyn::SetStateHandler(instance, &SquadMessageHandler, 0);
  zyn::GetMultibodyClient().RemoveInstance(instance);  // a squad object has no physics
  ++g_squadFamilyCounts.made;
}

// A use record's spots: the first that would be free only after a fresh spot delay is freed.
void TakeUseRecord(Squad& squad, zyn::UseRecord* record) {
  // Stored before the checks, so a null record clears the one held.
  squad.useRecord = record;
  if (record == nullptr || record->spotCount == 0) return;
  record->nextUse = 0;
  // At time 10000 with a delay of 5 seconds the limit is 15000: a spot free from 15000 or later is
  // opened, one free from 12000 keeps its wait. The loop stops after one spot, so the others stay
  // closed.
  const uint32_t late = NpcNow() + NpcMsOf(record->spotDelay);
  for (uint32_t i = 0; i < record->spotCount; ++i) {
    zyn::UseSpot& spot = record->spots.Get()[i];
    if (spot.freeFrom >= late) {
      spot.freeFrom = 0;
      return;
    }
  }
}

}  // namespace

void SquadFamilyInit(zyn::Instance* instance, void*) {
  if (instance == nullptr) return;
  // An object without an object component is treated as being born, because the removal flag can
  // only be read from that component.
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & zyn::ObjectComponent::kBeingRemoved) != 0)
    DestroySquad(*instance);
  else
    MakeSquad(*instance);
}

void SquadFamilyUpdate(zyn::Instance* instance, void*) {
  if (Squad* squad = GetSquadOfInstance(instance))
    squad->Update(zyn::GetShellNeighbour().FrameTime() * kSecondsPerFrameStep);
}

uintptr_t SquadFamilyQuery(zyn::Instance*, uint32_t) { return 0; }

// The argument's meaning depends on the id: a pointer for the record, instance and offset
// messages, a plain number for the spawn tag. Other ids are ignored.
uintptr_t SquadMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message) {
  Squad* squad = GetSquadOfInstance(instance);
  if (squad == nullptr) return 0;
  switch (message.id) {
    case kSpawnedAtUseRecord:
      TakeUseRecord(*squad, reinterpret_cast<zyn::UseRecord*>(message.argument));
      break;
    case kAssignInstance: {
      const auto* assigned = reinterpret_cast<const zyn::Instance*>(message.argument);
      // The handle is kept rather than the pointer, so the instance is looked up again when
      // needed. A null argument clears the assignment.
      squad->assignedInstance = assigned != nullptr ? assigned->handle : zyn::InstanceHandle{0, 0};
      break;
    }
    case kSetSpawnTag:
      squad->spawnTag = static_cast<uint32_t>(message.argument);
      break;
    case kTranslated:
      if (const auto* offset = reinterpret_cast<const zyn::Vector3*>(message.argument)) squad->Translate(*offset);
      break;
    default:
      break;
  }
  return 0;
}

void AttachSquadData(zyn::Instance& instance, const void* afterKind) {
  Squad* squad = GetSquadOfInstance(&instance);
  if (squad == nullptr || afterKind == nullptr) return;
  // The caller passes the address just past the kind word, while the record type begins with that
  // word, hence the step back of four bytes.
  const auto* record = reinterpret_cast<const SquadDataRecord*>(static_cast<const uint8_t*>(afterKind) - sizeof(uint32_t));
  const zyn::StreamComponent* stream = zyn::GetStreamComponent(&instance);
  const zyn::StreamUnit* unit = stream != nullptr ? zyn::FindStreamUnit(stream->placementUnitId) : nullptr;
  // The reason logged when the unit or its data is absent; the record check receives the same
  // variable for its own reason.
  const char* why = "its unit's data is not loaded";
  if (unit == nullptr || unit->unitData == nullptr ||
      !CheckSquadDataRecord(record, unit->unitData, unit->unitDataSize, &why)) {
    RefuseSquadObject(instance, "its squad data record is refused", why);
    return;
  }
  // The stream component cannot be null here: without one there is no unit, and that has already
  // returned.
  squad->AttachData(*record, stream->placementUnitId);
  squad->ResetFromPlacement();
}

void RegisterSquadFamily() {
  zyn::ObjectFamilyHandlers handlers;
  // Starts from the handlers already registered, so callbacks not set below are kept.
  if (const zyn::ObjectFamilyHandlers* current = zyn::FindObjectFamily(kSquadFamily)) handlers = *current;
  handlers.birth = &SquadFamilyInit;
  handlers.removal = &SquadFamilyInit;
  handlers.update = &SquadFamilyUpdate;
  handlers.query = &SquadFamilyQuery;
  zyn::RegisterObjectFamily(kSquadFamily, handlers);
}

SquadFamilyCounts& GetSquadFamilyCounts() { return g_squadFamilyCounts; }

void LogSquadSummary() {
  BattleConductor& conductor = BattleConductor::Get();
  uint32_t squads = 0, members = 0;
  for (uint32_t i = 0; i < conductor.SquadCount(); ++i)
    if (const Squad* squad = GetSquadOfInstance(conductor.GetSquadInstanceAt(i))) {
      // Counts squads that exist now, whereas `made` is a running total that removals do not
      // lower.
      ++squads;
      members += static_cast<uint32_t>(squad->memberCount);
    }
  const NpcSquadPassCounts& pass = GetNpcSquadPassCounts();
  const SquadFamilyCounts& counts = g_squadFamilyCounts;
  zyn::Log("[NPC] squads %u (made %u, refused %u), members %u (joined %u, founded %u), targets %u, engagements %u, "
           "attacks granted %u / refused %u, squad components %u",
           squads, counts.made, counts.refused, members, pass.joined, pass.founded, counts.targets,
           counts.engagements, counts.attacksGranted, counts.attacksRefused, SquadComponentArray().Count());
}
