/*
 * Keeps the process-wide lists of trigger planes, volumes, named volumes and activators that a
 * per-frame pass walks by index. Planes and volumes fill fixed arrays from the front, so the valid
 * entries are 0 to count - 1. Registering also puts a query handler on the owner, and a volume
 * with a name goes into two lists, both of which its removal searches. The lists hold plain
 * pointers and own nothing, so an entry has to be unregistered before its object goes away.
 */
#include "engine/world/triggers/TriggerRegistry.h"

#include "engine/core/containers/Array.h"
#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/world/triggers/TriggerLinks.h"
#include "engine/world/triggers/TriggerVolumeTest.h"

namespace zyn {
namespace {

struct NamedVolume {
  uint32_t name;
  TriggerVolume* volume;
};

// Main thread only; they live for the whole game.
struct Registries {
  TriggerPlane* planes[kTriggerPlaneCapacity] = {};
  uint32_t planeCount = 0;
  TriggerVolume* volumes[kTriggerVolumeCapacity] = {};
  uint32_t volumeCount = 0;
  Array<NamedVolume> named;
  Array<TriggerActivator> activators;
};

Registries& Lists() {
  static Registries registries;
  return registries;
}

void InstallQueryHandler(Instance* owner) {
  if (owner == nullptr) return;
  // Replaces the query handler the object had; other queries still get an answer because the new
  // handler passes them on to the default dispatcher.
  if (ObjectComponent* object = GetObjectComponent(owner)) object->handlers.query = &TriggerQueryHandler;
}

// Swap-removes entry `at` of a fixed registry.
template <typename T>
void SwapRemove(T** entries, uint32_t& count, uint32_t at) {
  // Removing entry 1 of 4 moves entry 3 into slot 1 and leaves a count of 3, so the index handed
  // out for the last entry no longer holds. The last entry itself is copied onto itself and then
  // nulled.
  entries[at] = entries[count - 1];
  entries[--count] = nullptr;
}

}  // namespace

uintptr_t TriggerQueryHandler(Instance* instance, uint32_t queryId) {
  return queryId == kIsTriggerOwnerQuery ? 1 : DefaultQueryDispatcher(instance, queryId);
}

int32_t RegisterTriggerPlane(TriggerPlane* plane) {
  Registries& lists = Lists();
  InstallQueryHandler(plane->owner);
  // A plane already listed keeps its index and the count does not grow, so one removal is enough.
  for (uint32_t i = 0; i < lists.planeCount; ++i) {
    if (lists.planes[i] == plane) return static_cast<int32_t>(i);
  }
  if (lists.planeCount == kTriggerPlaneCapacity) return -1;
  lists.planes[lists.planeCount] = plane;
  return static_cast<int32_t>(lists.planeCount++);
}

uint32_t UnregisterTriggerPlane(TriggerPlane* plane) {
  Registries& lists = Lists();
  for (uint32_t i = 0; i < lists.planeCount; ++i) {
    if (lists.planes[i] != plane) continue;
    SwapRemove(lists.planes, lists.planeCount, i);
    return i;
  }
  return lists.planeCount;
}

int32_t RegisterTriggerVolume(TriggerVolume* volume) {
  Registries& lists = Lists();
  InstallQueryHandler(volume->owner);
  // Refused past capacity, as planes are.
  if (lists.volumeCount == kTriggerVolumeCapacity) return -1;
  lists.volumes[lists.volumeCount] = volume;
  // Name 0 means unnamed. The index returned is the one in the volume list, not the one in the
  // named list.
  if (volume->name != 0) lists.named.PushBack({volume->name, volume});
  return static_cast<int32_t>(lists.volumeCount++);
}

uint32_t UnregisterTriggerVolume(TriggerVolume* volume) {
  Registries& lists = Lists();
  // An unnamed volume is simply not found here. Filling the gap with the last entry can change
  // which of two overlapping regions FindRegionOfInstance meets first.
  for (uint32_t i = 0; i < lists.named.Count(); ++i) {
    if (lists.named[i].volume != volume) continue;
    lists.named[i] = lists.named[lists.named.Count() - 1];
    lists.named.SetCount(lists.named.Count() - 1);
    break;
  }
  for (uint32_t i = 0; i < lists.volumeCount; ++i) {
    if (lists.volumes[i] != volume) continue;
    SwapRemove(lists.volumes, lists.volumeCount, i);
    return i;
  }
  return lists.volumeCount;
}

uint32_t GetTriggerPlaneCount() { return Lists().planeCount; }
TriggerPlane* GetTriggerPlane(uint32_t index) { return index < Lists().planeCount ? Lists().planes[index] : nullptr; }
uint32_t GetTriggerVolumeCount() { return Lists().volumeCount; }
TriggerVolume* GetTriggerVolume(uint32_t index) {
  return index < Lists().volumeCount ? Lists().volumes[index] : nullptr;
}
uint32_t GetNamedTriggerVolumeCount() { return Lists().named.Count(); }

TriggerComponent* RegisterTriggerActivator(Instance& instance) {
  TriggerActivator record;
  record.instance = &instance;
  Lists().activators.PushBack(record);
  return GetOrCreateTriggerComponent(instance);
}

void UnregisterTriggerActivator(const Instance& instance) {
  Array<TriggerActivator>& activators = Lists().activators;
  for (uint32_t i = 0; i < activators.Count(); ++i) {
    if (activators[i].instance == &instance) {
      activators.EraseAt(i);
      return;
    }
  }
}

uint32_t GetTriggerActivatorCount() { return Lists().activators.Count(); }
// Not range-checked, unlike the plane and volume getters: the index must be below the count. Do
// not hold the reference across an unregistration, which shifts later records down.
TriggerActivator& GetTriggerActivator(uint32_t index) { return Lists().activators[index]; }

bool FindRegionOfInstance(uint32_t* outName, Instance& instance) {
  for (const NamedVolume& entry : Lists().named) {
    // Both flags are true, so the volume counts as on now and before and positions alone decide.
    // An instance that has just left does not match.
    const TriggerResult result = TestTriggerVolume(instance, *entry.volume, true, true);
    if (result == kTriggerInside || result == kTriggerEntered) {
      *outName = entry.name;
      return true;
    }
  }
  return false;
}

void ClearTriggerRegistries() {
  Registries& lists = Lists();
  // Dropping the counts is enough to empty the fixed arrays; the owners keep their query handler.
  lists.planeCount = 0;
  lists.volumeCount = 0;
  lists.named.Clear();
  lists.activators.Clear();
}

}  // namespace zyn
