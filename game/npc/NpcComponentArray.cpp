/*
 * Creates, finds and removes the NPC components attached to instances, and forwards messages and
 * target changes to them. A birth runs the definition check, then the placement check, then
 * creation; a failure in either check ends in Refuse, which counts and logs it and leaves the
 * instance without a component. Everything reaches one shared store through NpcComponentArray(),
 * addressed by slot index together with unique id. The birth counters are shared too, and other
 * code changes them through GetNpcBirthCounts.
 */
#include "game/npc/NpcComponentArray.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcSeams.h"

namespace {

NpcBirthCounts g_counts;

// Returns false in every case, so a check can count, log and fail in one return statement.
bool Refuse(const zyn::Instance& instance, const char* why) {
  ++g_counts.refused;
  zyn::Log("[NPC] Instance %u: its NPC data is refused (%s)", instance.uniqueId, why);
  return false;
}

// The object's section as the loader keeps it, for the definition's check.
bool DefinitionFits(const zyn::Instance& instance, const void* definition) {
  // The section's start and size bound every later check, so an instance without object data, or
  // whose object has no loaded record, is refused before the definition is read.
  const zyn::ObjectRecord* record =
      instance.objectData != nullptr ? zyn::FindObjectRecord(instance.objectData->objectId) : nullptr;
  if (record == nullptr || record->data == nullptr) return Refuse(instance, "its object has no section");
  const char* why = nullptr;
  if (!CheckNpcData(static_cast<const NpcData*>(definition), record->data, record->dataSize, &why))
    return Refuse(instance, why);
  return true;
}

// The checked placement record, or null (refused: `refused` set, the refusal logged).
const NpcPlacementOverride* PlacementOf(const zyn::Instance& instance, bool* refused) {
  const char* why = nullptr;
  const NpcPlacementOverride* record = CheckedNpcPlacement(instance, &why);
  // A null record has two meanings, told apart by `why`: null `why` means the instance has no
  // placement record and birth goes on, a set `why` means refusal. Refuse gives false, so the
  // negation stores true. Otherwise `refused` is left untouched, and the caller must start it at
  // false.
  if (why != nullptr) *refused = !Refuse(instance, why);
  return record;
}

}  // namespace

const NpcPlacementOverride* CheckedNpcPlacement(const zyn::Instance& instance, const char** why) {
  *why = nullptr;
  const zyn::IntroComponent* intro = zyn::GetIntroComponent(&instance);
  const NpcPlacementOverride* record = intro != nullptr ? AsNpcPlacementOverride(intro->birthParams) : nullptr;
  if (record == nullptr) return nullptr;
  const zyn::StreamComponent* stream = zyn::GetStreamComponent(&instance);
  const zyn::StreamUnit* unit = stream != nullptr ? zyn::FindStreamUnit(stream->placementUnitId) : nullptr;
  if (unit == nullptr || unit->unitData == nullptr) {
    *why = "its unit's data is not loaded";
    return nullptr;
  }
  return CheckNpcPlacementOverride(record, unit->unitData, unit->unitDataSize, why) ? record : nullptr;
}

NpcComponentStore& NpcComponentArray() {
  // The frame's pass finds the array by name and runs its updater. Set once: every component
  // look-up comes through here.
  static NpcComponentStore& array = []() -> NpcComponentStore& {
    static NpcComponentStore store;
    store.updater = &NpcFrameUpdater();
    return store;
  }();
  return array;
}

NpcBirthCounts& GetNpcBirthCounts() { return g_counts; }

NpcComponent* GetInstanceNpcComponent(const zyn::Instance* instance) {
  if (instance == nullptr || (instance->flags & zyn::Instance::kNpcFlag) == 0) return nullptr;
  return NpcComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

NpcComponent* CreateNpcComponent(uint32_t slot, uint32_t ownerId, const NpcData* npcData) {
  return CreateNpcComponentWith(slot, ownerId, npcData, nullptr);
}

NpcComponent* CreateNpcComponentWith(uint32_t slot, uint32_t ownerId, const NpcData* npcData,
                                     const NpcPlacementOverride* placement) {
  // Everything that can fail is tested before Add, so no array entry is taken for an instance that
  // does not exist.
  if (GetNpcShell().AiSuppressed() || npcData == nullptr) return nullptr;
  zyn::Instance* instance = zyn::FindInstance(slot, ownerId);
  if (instance == nullptr) return nullptr;
  NpcComponent* npc = NpcComponentArray().Add(slot, ownerId);
  if (npc == nullptr) return nullptr;
  // Stored ahead of Init, so the placement record is already in the component when Init runs.
  npc->placement = placement;
  npc->Init(npcData, instance);
  ++g_counts.made;
  return npc;
}

NpcComponent* CreateNpcComponentAtBirth(zyn::Instance& instance, const void* definition) {
  // A null definition is no refusal: it returns without a log line or a count.
  if (definition == nullptr || !DefinitionFits(instance, definition)) return nullptr;
  bool refused = false;
  const NpcPlacementOverride* placement = PlacementOf(instance, &refused);
  // A bad placement record gives up the whole birth; it does not fall back to the definition
  // alone.
  if (refused) return nullptr;
  return CreateNpcComponentWith(instance.handle.slotIndex, instance.handle.uniqueId,
                                static_cast<const NpcData*>(definition), placement);
}

void RemoveNpcComponent(zyn::Instance& instance) {
  NpcComponentStore& array = NpcComponentArray();
  // Remove takes only the slot, so this look-up by unique id first confirms that the entry belongs
  // to this instance. Without it, a late call could remove the component of another owner of the
  // same slot.
  if (array.Find(instance.handle.slotIndex, instance.handle.uniqueId) == nullptr) return;
  array.Remove(instance.handle.slotIndex);
}

void DispatchNpcMessage(uint32_t slot, uint32_t ownerId, uint32_t messageId, const void* data) {
  if (NpcComponent* npc = NpcComponentArray().Find(slot, ownerId)) npc->HandleMessage(messageId, data);
}

bool NotifyNpcTargetChanged(uint32_t slot, uint32_t ownerId) {
  NpcComponent* npc = NpcComponentArray().Find(slot, ownerId);
  if (npc == nullptr) return false;
  npc->OnTargetChanged();
  return true;
}

void InstallNpcComponentRoutines() {
  // The routine keeps no component pointer; it looks the component up again from the handle for
  // each message.
  zyn::SetDefaultMessageRoutine(zyn::DefaultMessageSlot::kNpc, [](zyn::Instance* instance, uint32_t messageId,
                                                                  const void* data) {
    if (instance != nullptr) DispatchNpcMessage(instance->handle.slotIndex, instance->handle.uniqueId, messageId, data);
  });
}
