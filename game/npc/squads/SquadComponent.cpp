/*
 * Makes, finds and removes the squad components of NPC instances, kept in one array by instance
 * slot and unique id. A birth passes the suppression flag, then the check of its data against the
 * object's section, and only then adds a component. The component keeps a pointer to that data,
 * not a copy, and reads it without checking again.
 */
#include "game/npc/squads/SquadComponent.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/LoadedSpan.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/NpcClock.h"
#include "game/npc/squads/NpcSquads.h"

namespace {

// A new component waits this long before its first try.
constexpr uint32_t kFirstTryDelayMs = 100;

bool g_squadComponentsSuppressed = false;  // main thread only

// An instance without object data, or whose object has no record or no section data, is refused,
// since there is nothing to check the pointer against.
bool SquadComponentDataFits(const zyn::Instance& instance, const SquadComponentData* data) {
  const zyn::ObjectRecord* record =
      instance.objectData != nullptr ? zyn::FindObjectRecord(instance.objectData->objectId) : nullptr;
  return record != nullptr && record->data != nullptr &&
         zyn::ElementsInsideSection(data, 1, record->data, record->dataSize);
}

}  // namespace

SquadComponent::SquadComponent(zyn::Instance& owner, const SquadComponentData& componentData)
    : data(&componentData), instance(owner.handle), nextJoinTime(NpcNow() + kFirstTryDelayMs) {}

float SquadComponent::PositionTolerance() const {
  const float tolerance = data != nullptr ? data->positionTolerance : 0.0f;
  // Written as a test for above zero, so a NaN falls back to the default along with zero and
  // negative values.
  return tolerance > 0.0f ? tolerance : kSquadDefaultPositionTolerance;
}

SquadComponentStore& SquadComponentArray() {
  static SquadComponentStore& array = []() -> SquadComponentStore& {
    static SquadComponentStore store;
    // Set inside the static's initialiser, so no caller gets the array before it has its updater.
    store.updater = &SquadComponentFrameUpdater();
    return store;
  }();
  return array;
}

SquadComponent* CreateSquadComponentAtBirth(zyn::Instance& instance, const void* definition) {
  if (g_squadComponentsSuppressed || definition == nullptr) return nullptr;
  const auto* data = static_cast<const SquadComponentData*>(definition);
  if (!SquadComponentDataFits(instance, data)) {
    zyn::Log("[NPC] Instance %u: its squad-component data lies outside its object's section", instance.uniqueId);
    return nullptr;
  }
  return SquadComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId, instance, *data);
}

SquadComponent* GetSquadComponent(const zyn::Instance* instance) {
  if (instance == nullptr) return nullptr;
  return SquadComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveSquadComponent(zyn::Instance& instance) {
  // Remove takes the slot alone; the lookup by unique id first keeps a stale instance from
  // removing the component of the slot's newer owner.
  if (GetSquadComponent(&instance) != nullptr) SquadComponentArray().Remove(instance.handle.slotIndex);
}

void SuppressSquadComponents(bool suppress) { g_squadComponentsSuppressed = suppress; }
