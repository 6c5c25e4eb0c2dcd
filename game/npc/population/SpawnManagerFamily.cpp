/*
 * Ties spawn managers to the life of their objects: birth creates one in the object's user data,
 * and the update, query and message callbacks look it up there again and do without it when there
 * is none. Birth and removal share one function, which tells them apart by the object's
 * being-removed flag. Settings can come twice, first from the object's own record at birth and
 * later from a placement record, which replaces them. A refused record leaves the settings as they
 * were.
 */
#include "game/npc/population/SpawnManagerFamily.h"

#include <cstddef>
#include <cstring>
#include <span>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/population/PlacementSection.h"
#include "game/npc/population/SpawnManager.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace {

// The object's own record, when its data carries one; a placement's record replaces it.
void ReadManagerObjectRecord(zyn::Instance& instance, SpawnManager& manager) {
  const std::span<const std::byte> record = zyn::FamilyRecordBytes(instance);
  // A record with nothing after its type word counts as none and passes silently. A longer one
  // that is still too short is logged: 40 bytes pass here but fail the check, which needs 4 + 76 =
  // 80.
  if (record.size() <= kSpawnManagerRecordAt) return;
  const char* why = nullptr;
  const SpawnManagerPlacement* placement =
      AsCheckedSpawnManagerPlacement(record.data() + kSpawnManagerRecordAt, record.data(), record.size(), &why);
  // The manager then keeps its starting state, suspended with a maximum of 0, until a placement
  // record comes.
  if (placement == nullptr) {
    zyn::Log("[NPC] Spawn manager %u: its object's record is refused (%s)", instance.handle.uniqueId, why);
    return;
  }
  manager.ReadPlacement(placement);
}

// The user-data list holds the manager by raw pointer; DestroyManager is the counterpart that
// unlinks and deletes it.
void MakeManager(zyn::Instance& instance) {
  auto* manager = new SpawnManager(instance);
  zyn::GetOrCreateUserDataComponent(instance).Push(manager);
  zyn::SetStateHandler(instance, &SpawnManagerMessageHandler, 0);
  if (zyn::ObjectComponent* object = zyn::GetObjectComponent(&instance)) object->stateFlags |= zyn::ObjectComponent::kHeld;
  zyn::GetMultibodyClient().RemoveInstance(instance);  // a spawn-manager object has no physics
  ReadManagerObjectRecord(instance, *manager);
}

// Unlinking must come before the delete, or the list would keep a dangling pointer. The held
// instances are not asked to despawn.
void DestroyManager(zyn::Instance& instance) {
  SpawnManager* manager = GetSpawnManagerOfInstance(&instance);
  if (manager == nullptr) return;
  instance.userData->Unlink(manager);
  delete manager;
}

}  // namespace

void SpawnManagerFamilyInit(zyn::Instance* instance, void*) {
  if (instance == nullptr) return;
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  // Tested first so that a removal does not create a manager. The flag must already be set when
  // the removal handler runs, or nothing is deleted. A repeated birth finds the existing manager
  // and adds no second one.
  if (object != nullptr && (object->stateFlags & zyn::ObjectComponent::kBeingRemoved) != 0)
    DestroyManager(*instance);
  else if (GetSpawnManagerOfInstance(instance) == nullptr)
    MakeManager(*instance);
}

void SpawnManagerFamilyUpdate(zyn::Instance* instance, void*) {
  // The manager still exists on a client, so lookups and queries work there, but it neither culls
  // nor spawns on its own.
  if (GetNpcNetwork().Role() == NpcNetRole::kClient) return;
  if (SpawnManager* manager = GetSpawnManagerOfInstance(instance)) manager->Update();
}

uintptr_t SpawnManagerFamilyQuery(zyn::Instance* instance, uint32_t queryId) {
  const SpawnManager* manager = GetSpawnManagerOfInstance(instance);
  // Held() includes instances that died since the last cull.
  if (manager != nullptr && queryId == kSpawnedCountQuery) return manager->Held();
  return zyn::ObjectFamilyBaseQuery(instance, queryId);
}

// The result is 0 whether or not the message was handled.
uintptr_t SpawnManagerMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message) {
  SpawnManager* manager = GetSpawnManagerOfInstance(instance);
  if (manager == nullptr) return 0;
  if (message.id == kSpawnManagerResume) {
    manager->SetSuspended(false);
  } else if (message.id == kSpawnManagerSuspend) {
    manager->SetSuspended(true);
  } else if (message.id == kSpawnManagerSpawnNow && message.argument != 0) {
    int32_t count;
    // The argument is the address of the count, not the count itself; copying the bytes asks no
    // alignment of it.
    std::memcpy(&count, reinterpret_cast<const void*>(message.argument), sizeof count);
    // A full manager culls first, and a spawn message works even while the manager is suspended or
    // cooling down. A count of 0 or less makes nothing.
    manager->Spawn(count, true);
  }
  return 0;
}

void ApplySpawnManagerRecord(zyn::Instance& instance, const void* afterKind) {
  SpawnManager* manager = GetSpawnManagerOfInstance(&instance);
  if (manager == nullptr || afterKind == nullptr) return;
  PlacementSection section;
  // Stands as the reason when the section lookup fails and the check, which would set its own,
  // does not run.
  const char* why = "its unit's data is not loaded";
  const SpawnManagerPlacement* record =
      PlacementSectionOf(instance, &section)
          ? AsCheckedSpawnManagerPlacement(afterKind, section.data, section.size, &why)
          : nullptr;
  if (record == nullptr) {
    zyn::Log("[NPC] Spawn manager %u: its record is refused (%s)", instance.handle.uniqueId, why);
    return;
  }
  // The manager keeps pointing into the unit's data, so that data must stay loaded while the
  // record is in use.
  manager->ReadPlacement(record);
}

void RegisterSpawnManagerFamily() {
  zyn::ObjectFamilyHandlers handlers;
  // Starts from the handlers already registered, so that those not set below are carried over into
  // the new registration.
  if (const zyn::ObjectFamilyHandlers* current = zyn::FindObjectFamily(kSpawnManagerFamily)) handlers = *current;
  handlers.birth = &SpawnManagerFamilyInit;
  handlers.removal = &SpawnManagerFamilyInit;
  handlers.update = &SpawnManagerFamilyUpdate;
  handlers.query = &SpawnManagerFamilyQuery;
  zyn::RegisterObjectFamily(kSpawnManagerFamily, handlers);
}
