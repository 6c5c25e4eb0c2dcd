/*
 * Keeps each slot's sky object in step with the unit its player activates. A choice only records
 * ids and marks the slot pending; the per-frame update then requests the object's data, waits
 * until it is resident and swaps the sky instances. The referenced bytes beside the current and
 * previous ids tell whether a release is owed for them.
 */
#include "game/components/sky/SkySlots.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"

namespace zyn {

namespace {

SkySlot g_skySlots[SkySlot::kCount];  // main thread only

SkyWorld& World() { return SkyWorldSlot().Get(); }

void ReleaseIfReferenced(uint16_t& objectId, uint8_t& referenced) {
  if (referenced != 0) World().ReleaseObject(objectId);
  objectId = 0;
  referenced = 0;
}

}  // namespace

ServiceSlot<SkyWorld>& SkyWorldSlot() {
  static LeastSkyWorld least;
  static ServiceSlot<SkyWorld> slot(least);
  return slot;
}

SkySlot* SkySlots() { return g_skySlots; }

void ResetSkySlots() {
  for (SkySlot& slot : g_skySlots) slot = {};
}

void SkySlot::ChooseForPlayer(Instance* player, uint32_t slotIndex, uint32_t unitId) {
  if (slotIndex >= kCount) return;
  SkySlot& slot = g_skySlots[slotIndex];
  UnitSkySettings settings;
  if (!World().UnitSkySettingsOf(unitId, settings)) return;
  if (settings.enabled) {
    if (settings.removeSky) {
      Remove(slot, false);
      return;
    }
    uint16_t objectId = settings.defaultId;
    float rotation = settings.defaultRotation;
    // The first entry whose condition holds wins, so entry order is priority. A winning entry with
    // object 0 also overrides the default and ends in the last Choose, which keeps the current
    // sky.
    for (uint32_t i = 0; i < settings.entryCount; ++i) {
      if (World().ConditionHolds(unitId, settings.entries[i].condition)) {
        objectId = settings.entries[i].objectId;
        rotation = settings.entries[i].rotation;
        break;
      }
    }
    if (objectId != 0) {
      Choose(slot, player, unitId, objectId, rotation);
      return;
    }
  }
  Choose(slot, player, unitId, slot.currentId, slot.rotation);
}

void SkySlot::Choose(SkySlot& slot, Instance* /*player*/, uint32_t unitId, uint16_t objectId, float rotation) {
  // A different sky while one is still loading or held: the earlier one comes back first.
  if ((slot.loadStarted != 0 || slot.newSkyHeld != 0) && objectId != slot.currentId) {
    slot.loadStarted = 0;
    slot.pending = 0;
    // With B loading over a live A, choosing C releases B and makes A current again with its
    // reference; further down A becomes the previous sky and C the current one.
    if (slot.newSkyHeld == 0 && slot.currentReferenced != 0) World().ReleaseObject(slot.currentId);
    slot.currentId = slot.previousId;
    slot.currentReferenced = slot.previousReferenced;
    slot.previousId = 0;
    slot.previousReferenced = 0;
  }
  if (rotation != slot.rotation) {
    slot.rotation = rotation;
    slot.pending = 1;
  }
  if (objectId == slot.currentId) {
    if (Instance* sky = GetInstance(slot.sky)) {
      World().MoveToUnit(*sky, unitId);
    } else if (slot.currentId != 0) {
      // The handle no longer resolves to an instance, so the same object is born again by a later
      // update.
      slot.pending = 1;
    }
    slot.unitId = unitId;
    return;
  }
  if (objectId == 0) return;
  if (slot.newSkyHeld == 0 && slot.previousReferenced != 0) World().ReleaseObject(slot.previousId);
  slot.previousId = slot.currentId;
  slot.previousReferenced = slot.currentReferenced;
  slot.currentId = objectId;
  slot.currentReferenced = 0;
  slot.pending = 1;
  slot.newSkyHeld = 1;
  slot.unitId = unitId;
}

void SkySlot::Remove(SkySlot& slot, bool keepCurrent) {
  slot.pending = 0;
  slot.loadStarted = 0;
  slot.newSkyHeld = 0;
  if (Instance* sky = GetInstance(slot.sky)) World().RemoveSky(*sky);
  slot.sky = {0, 0};
  ReleaseIfReferenced(slot.previousId, slot.previousReferenced);
  if (!keepCurrent) ReleaseIfReferenced(slot.currentId, slot.currentReferenced);
}

void SkySlot::Update(SkySlot& slot) {
  SkyWorld& world = World();
  // Read before the load is requested, so data that only now starts loading is noticed by a later
  // frame's update.
  const uint32_t state = world.ObjectState(slot.currentId);
  if (slot.loadStarted == 0) {
    // A mere rotation change keeps the reference already held, so the object is not loaded a
    // second time.
    if (slot.currentReferenced == 0) world.LoadObject(slot.currentId);
    slot.loadStarted = 1;
    slot.newSkyHeld = 0;
    slot.currentReferenced = 1;
  }
  if (state != SkyWorld::kResident) return;
  slot.pending = 0;
  slot.loadStarted = 0;
  world.ClearKeepResident(slot.currentId);
  // The old sky goes only once the new data is resident, so it stays in the world during the load.
  // The current reference is kept for the birth below.
  Remove(slot, true);
  const Euler heading = {0.0f, 0.0f, -slot.rotation * kDegreesToRadians, kEulerOrderDefault};
  Instance* sky = world.BirthSky(slot.unitId, slot.currentId, heading);
  // The slot is left without a sky and not pending; choosing the same object again marks it
  // pending and retries.
  if (sky == nullptr) return;
  if (ObjectComponent* object = GetObjectComponent(sky)) object->stateFlags |= ObjectComponent::kKeepsState;
  slot.sky = sky->handle;
}

void SkydomeUpdate() {
  for (SkySlot& slot : g_skySlots)
    if (slot.pending != 0) SkySlot::Update(slot);
}

}  // namespace zyn
