/*
 * Ties an NpcGenerator's life to its world object and routes the object's callbacks to it. Birth
 * and removal share one entry point, which makes or deletes the generator; updates, messages and
 * queries then look it up from the instance and fall back quietly when there is none. Saved state
 * goes out through a query and comes back through a message. RegisterGeneratorFamily has to run
 * before objects of the family can reach these routines.
 */
#include "game/npc/population/GeneratorFamily.h"

#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/population/GeneratorSave.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace {

constexpr zyn::EventId kSpawnEnable = zyn::MakeEventId("evSpawnEnable");
constexpr zyn::EventId kSpawnDisable = zyn::MakeEventId("evSpawnDisable");
constexpr zyn::EventId kSpawnOne = zyn::MakeEventId("evSpawn");
constexpr zyn::EventId kTakeDamage = zyn::MakeEventId("evTakeDamage");
constexpr zyn::EventId kDied = zyn::MakeEventId("evDied");
// Query 373: the number of the generator's entries.
constexpr uint32_t kChildCountQuery = 373;

// "evTakeDamage"'s data.
struct GeneratorDamage {
  // Not read here, but it keeps the damage at byte 4 of the payload, so it must stay first.
  uint32_t word;
  float damage;
};

void MakeGenerator(zyn::Instance& instance) {
  auto* generator = new NpcGenerator(instance);
  // The generator hangs on the instance's user data from here on, and DestroyGenerator has to take
  // it off again.
  zyn::GetOrCreateUserDataComponent(instance).Push(generator);
  zyn::SetStateHandler(instance, &GeneratorMessageHandler, 0);
  if (zyn::ObjectComponent* object = zyn::GetObjectComponent(&instance)) object->stateFlags |= zyn::ObjectComponent::kHeld;
  zyn::GetMultibodyClient().RemoveInstance(instance);  // a generator object has no physics
  const std::span<const std::byte> record = zyn::FamilyRecordBytes(instance);
  // This text is logged when the record is too short to reach the placement; otherwise a failed
  // check replaces it. The size test also keeps the offset pointer inside the record.
  const char* why = "the object has no generator record";
  const GeneratorPlacement* placement =
      record.size() > kGeneratorPlacementAt
          ? AsCheckedGeneratorPlacement(record.data() + kGeneratorPlacementAt, record.data(), record.size(), &why)
          : nullptr;
  if (placement == nullptr) zyn::Log("[NPC] Generator %u: spawns nothing (%s)", instance.handle.uniqueId, why);
  // Runs with null after a refusal too, so the generator still exists to answer messages and
  // queries.
  generator->ReadSettings(placement, 0.0f);
}

void DestroyGenerator(zyn::Instance& instance) {
  NpcGenerator* generator = GetGeneratorOfInstance(&instance);
  if (generator == nullptr) return;
  // Unlinked before the delete so that the user data does not keep a pointer to freed memory.
  instance.userData->Unlink(generator);
  delete generator;
}

}  // namespace

void GeneratorFamilyInit(zyn::Instance* instance, void*) {
  if (instance == nullptr) return;
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  // The same callback serves birth and removal, and this flag tells them apart. An instance
  // without an object component is treated as a birth.
  if (object != nullptr && (object->stateFlags & zyn::ObjectComponent::kBeingRemoved) != 0)
    DestroyGenerator(*instance);
  else
    MakeGenerator(*instance);
}

void GeneratorFamilyUpdate(zyn::Instance* instance, void*) {
  // A client keeps its generator object but does not step it; spawning is left to the host.
  if (GetNpcNetwork().Role() == NpcNetRole::kClient) return;
  if (NpcGenerator* generator = GetGeneratorOfInstance(instance)) generator->Update();
}

uintptr_t GeneratorMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message) {
  NpcGenerator* generator = GetGeneratorOfInstance(instance);
  if (generator == nullptr) return 0;
  if (message.id == kSpawnEnable) {
    // The flag means disabled, so enabling clears it.
    generator->flags &= static_cast<uint8_t>(~NpcGenerator::kSpawnDisabled);
  } else if (message.id == kSpawnDisable) {
    generator->flags |= NpcGenerator::kSpawnDisabled;
  } else if (message.id == kSpawnOne) {
    generator->Spawn(1, -1, -1, nullptr, false, 0, 0);
  } else if (message.id == kTakeDamage && message.argument != 0) {
    // The argument is the address of the payload, which is copied out bytewise so that its
    // alignment does not matter.
    GeneratorDamage damage;
    std::memcpy(&damage, reinterpret_cast<const void*>(message.argument), sizeof damage);
    generator->TakeDamage(damage.damage);
  } else if (message.id == kDied && message.argument != 0) {
    generator->OnChildDied(*reinterpret_cast<const zyn::Instance*>(message.argument));
  } else if (message.id == kGeneratorRestoreChildEvent && message.argument != 0) {
    generator->RestoreChild(*reinterpret_cast<zyn::Instance*>(message.argument));
  } else if (message.id == zyn::kControlSaveDataEvent && message.argument != 0) {
    const zyn::EventManager* events = zyn::GetEventManager();
    // The message carries only an address, so the length comes from the event manager's current
    // payload. Without a manager it is 0 and nothing is restored.
    const int32_t bytes = events != nullptr ? events->CurrentPayloadSize() : 0;
    if (bytes > 0)
      RestoreGeneratorSaveRecord(*generator, reinterpret_cast<const void*>(message.argument), static_cast<uint32_t>(bytes));
  }
  return 0;
}

uintptr_t GeneratorFamilyQuery(zyn::Instance* instance, uint32_t queryId) {
  const NpcGenerator* generator = GetGeneratorOfInstance(instance);
  if (generator == nullptr) return zyn::ObjectFamilyBaseQuery(instance, queryId);
  if (queryId == kChildCountQuery) return generator->children.Count();
  if (queryId != zyn::kQueryStateBlob) return zyn::ObjectFamilyBaseQuery(instance, queryId);
  // The saved data; read before the next query.
  static uint8_t record[kMostGeneratorSaveBytes];
  // The blob and its buffer are static because the answer is an address that must outlive this
  // call. They are shared by all generators, so a query to another one overwrites them too.
  static zyn::StateBlob blob;
  blob = {WriteGeneratorSaveRecord(*generator, record, sizeof record), record};
  return reinterpret_cast<uintptr_t>(&blob);
}

void RegisterGeneratorFamily() {
  zyn::ObjectFamilyHandlers handlers;
  // Starts from the handlers already registered, if any, so that callbacks not replaced below are
  // kept.
  if (const zyn::ObjectFamilyHandlers* current = zyn::FindObjectFamily(kGeneratorFamily)) handlers = *current;
  handlers.birth = &GeneratorFamilyInit;
  handlers.removal = &GeneratorFamilyInit;
  handlers.update = &GeneratorFamilyUpdate;
  handlers.query = &GeneratorFamilyQuery;
  zyn::RegisterObjectFamily(kGeneratorFamily, handlers);
}
