/*
 * Connects hunt objects to the engine's object family callbacks: a HuntManager is made for the
 * instance at birth, driven by the frame update, messages and queries, and deleted at removal. The
 * callbacks find the manager through GetHuntManagerOfInstance, so it has to be in the instance's
 * user data before a message or record can reach it. A settings record comes either from the
 * object's own data at birth or later through ApplyHuntRecord, and both ways check it before
 * ReadPlacement takes it.
 */
#include "game/npc/population/HuntFamily.h"

#include <cstddef>
#include <cstring>
#include <span>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/population/HuntManager.h"
#include "game/npc/population/PlacementSection.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace {

// The object's own record, when its data carries one; a placement's record replaces it.
void ReadHuntObjectRecord(zyn::Instance& instance, HuntManager& hunt) {
  const std::span<const std::byte> record = zyn::FamilyRecordBytes(instance);
  // A record that ends at or before kHuntRecordAt holds no hunt settings; that is no error, so
  // nothing is logged.
  if (record.size() <= kHuntRecordAt) return;
  const char* why = nullptr;
  const HuntPlacement* placement =
      AsCheckedHuntPlacement(record.data() + kHuntRecordAt, record.data(), record.size(), &why);
  if (placement == nullptr) {
    zyn::Log("[NPC] Hunt %u: its object's record is refused (%s)", instance.handle.uniqueId, why);
    return;
  }
  hunt.ReadPlacement(placement);
}

void MakeHunt(zyn::Instance& instance) {
  auto* hunt = new HuntManager(instance);
  zyn::GetOrCreateUserDataComponent(instance).Push(hunt);
  zyn::SetStateHandler(instance, &HuntMessageHandler, 0);
  if (zyn::ObjectComponent* object = zyn::GetObjectComponent(&instance)) object->stateFlags |= zyn::ObjectComponent::kHeld;
  zyn::GetMultibodyClient().RemoveInstance(instance);  // a hunt object has no physics
  ReadHuntObjectRecord(instance, *hunt);
}

void DestroyHunt(zyn::Instance& instance) {
  HuntManager* hunt = GetHuntManagerOfInstance(&instance);
  if (hunt == nullptr) return;
  // Taken out of the user data first, so the list never points at a freed manager.
  instance.userData->Unlink(hunt);
  delete hunt;
}

}  // namespace

// Serves as both the birth and the removal handler; the kBeingRemoved flag tells which is meant. A
// repeated birth finds the manager and leaves it as it is.
void HuntFamilyInit(zyn::Instance* instance, void*) {
  if (instance == nullptr) return;
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & zyn::ObjectComponent::kBeingRemoved) != 0)
    DestroyHunt(*instance);
  else if (GetHuntManagerOfInstance(instance) == nullptr)
    MakeHunt(*instance);
}

void HuntFamilyUpdate(zyn::Instance* instance, void*) {
  // Clients don't step the hunt; HuntManager::Spawn turns them away as well.
  if (GetNpcNetwork().Role() == NpcNetRole::kClient) return;
  if (HuntManager* hunt = GetHuntManagerOfInstance(instance)) hunt->Update();
}

uintptr_t HuntFamilyQuery(zyn::Instance* instance, uint32_t queryId) {
  const HuntManager* hunt = GetHuntManagerOfInstance(instance);
  if (hunt != nullptr) {
    if (queryId == kHuntActiveQuery) {
      // The saved state: one byte, 1 while switched on; read before the next query.
      static uint8_t active;
      // The blob and its byte are static because the caller gets their address and reads them
      // after the return.
      static zyn::StateBlob blob;
      active = hunt->Active() ? 1 : 0;
      blob = {sizeof active, &active};
      return reinterpret_cast<uintptr_t>(&blob);
    }
    if (queryId == kHuntObjectQuery) return 1;
    if (queryId == kHuntAliveQuery) return static_cast<uintptr_t>(hunt->SumAlive());
  }
  return zyn::ObjectFamilyBaseQuery(instance, queryId);
}

uintptr_t HuntMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message) {
  HuntManager* hunt = GetHuntManagerOfInstance(instance);
  if (hunt == nullptr) return 0;
  if (message.id == kHuntSwitchOn) {
    hunt->SetActive(true);
  } else if (message.id == kHuntSwitchOff) {
    hunt->SetActive(false);
  } else if (message.id == kHuntSwitchByByte && message.argument != 0) {
    uint8_t on;
    std::memcpy(&on, reinterpret_cast<const void*>(message.argument), sizeof on);
    // The tier is refreshed for a switch-off too; SetActive by itself does that just when
    // switching on.
    hunt->UpdateTier();
    hunt->SetActive(on != 0);
  }
  return 0;
}

void ApplyHuntRecord(zyn::Instance& instance, const void* afterKind) {
  HuntManager* hunt = GetHuntManagerOfInstance(&instance);
  if (hunt == nullptr || afterKind == nullptr) return;
  PlacementSection section;
  // Stands as the reason when PlacementSectionOf fails, since the check that would set `why` is
  // then skipped.
  const char* why = "its unit's data is not loaded";
  const HuntPlacement* record =
      PlacementSectionOf(instance, &section) ? AsCheckedHuntPlacement(afterKind, section.data, section.size, &why)
                                             : nullptr;
  if (record == nullptr) {
    zyn::Log("[NPC] Hunt %u: its record is refused (%s)", instance.handle.uniqueId, why);
    return;
  }
  hunt->ReadPlacement(record);
}

void RegisterHuntFamily() {
  zyn::ObjectFamilyHandlers handlers;
  // Starts from the handlers already registered, so callbacks not set here keep their values.
  if (const zyn::ObjectFamilyHandlers* current = zyn::FindObjectFamily(kHuntFamily)) handlers = *current;
  handlers.birth = &HuntFamilyInit;
  handlers.removal = &HuntFamilyInit;
  handlers.update = &HuntFamilyUpdate;
  handlers.query = &HuntFamilyQuery;
  zyn::RegisterObjectFamily(kHuntFamily, handlers);
}
