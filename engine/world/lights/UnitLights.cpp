/*
 * Resolves {unit id, index} references to entries of a unit's light table and animates those
 * entries through blend records in a linked list on the light manager. Setters change the blend
 * records only; AdvanceUnitLightBlends steps them and copies the results into the loaded entries,
 * where the queries read them. A change therefore shows after the next advance. Switch-driven
 * entries take their on state from the switch bits instead of the blend. Blend records are
 * allocated by CreateUnitLightBlends and freed by RemoveUnitLightBlends.
 */
#include "engine/world/lights/UnitLights.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

float OnAmount(bool on) { return on ? 1.0f : 0.0f; }

/// Lit by the entry's switch, for a switch-driven entry.
bool IsLitBySwitch(const UnitLightEntry& entry) {
  const bool set = (entry.flags & UnitLightEntry::kSwitchState) != 0;
  switch (entry.switchMode) {
    case UnitLightEntry::kLitWhileSwitchSet:
      return set;
    case UnitLightEntry::kLitWhileSwitchClear:
      return !set;
    default:
      // A mode other than the two above counts as lit, whatever the switch says.
      return true;
  }
}

bool IsSwitchDriven(const UnitLightEntry& entry) { return (entry.flags & UnitLightEntry::kSwitchDriven) != 0; }

const UnitSettings* SettingsOf(const StreamUnit& unit) {
  return unit.unitData != nullptr ? unit.unitData->settings.Get() : nullptr;
}

// Jump is used for all three values, so the blend starts from the authored state with no fade
// towards it.
void SetAuthored(UnitLightBlend& blend, const UnitLightEntry& entry) {
  blend.intensityBlend.Jump(entry.authoredIntensity);
  blend.rangeBlend.Jump(entry.authoredRange);
  blend.onBlend.Jump(OnAmount(entry.authoredOn != 0));
}

}  // namespace

UnitLightReference UnitLightReferenceOf(const LightRecord& record) {
  return {record.unitLightUnit, record.unitLightIndex};
}

LightRecord* FindPlacedLight(const StreamUnit& unit, uint32_t index) {
  const UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (contents == nullptr || index >= contents->lightCount) return nullptr;
  return reinterpret_cast<LightRecord*>(contents->lights.Get()[index].Get());
}

UnitLightEntry* FindUnitLightEntry(StreamUnit* unit, UnitLightReference reference) {
  if (reference.unitId == 0) return nullptr;
  // The caller's unit saves a lookup when its id matches; otherwise the owner is searched for, so
  // a light may refer to an entry of another unit.
  StreamUnit* owner = unit != nullptr && unit->unitId == reference.unitId ? unit : FindStreamUnit(reference.unitId);
  const UnitSettings* settings = owner != nullptr ? SettingsOf(*owner) : nullptr;
  if (settings == nullptr || reference.index >= settings->lightEntryCount) return nullptr;
  return &settings->lightEntries.Get()[reference.index];
}

bool IsUnitLightOn(StreamUnit* unit, UnitLightReference reference) {
  const UnitLightEntry* entry = FindUnitLightEntry(unit, reference);
  // A light that refers to no entry, or to one of a unit that is not loaded, is not held back by
  // it.
  if (entry == nullptr) return true;
  if (!IsSwitchDriven(*entry)) return (entry->flags & UnitLightEntry::kLitNow) != 0;
  return IsLitBySwitch(*entry);
}

float GetUnitLightOnFactor(StreamUnit* unit, UnitLightReference reference) {
  const UnitLightEntry* entry = FindUnitLightEntry(unit, reference);
  if (entry == nullptr) return 1.0f;
  // The fading amount applies to blended entries; a switch gives 0 or 1 at once, with nothing in
  // between.
  if (!IsSwitchDriven(*entry)) return entry->currentOn;
  return OnAmount(IsLitBySwitch(*entry));
}

bool IsUnitLightOwnedBy(StreamUnit* unit, UnitLightReference reference, uint32_t id) {
  // The reference must name this very unit. Without the test, the lookup below would go on to find
  // entries of other units.
  if (unit == nullptr || reference.unitId != unit->unitId) return false;
  const UnitLightEntry* entry = FindUnitLightEntry(unit, reference);
  return entry != nullptr && (entry->flags & UnitLightEntry::kAddedByController) != 0 && entry->controllerId == id;
}

void CreateUnitLightBlends(StreamUnit& unit) {
  WorldLightManager* manager = GetWorldLightManager();
  const UnitSettings* settings = SettingsOf(unit);
  if (manager == nullptr || settings == nullptr) return;
  for (uint32_t i = 0; i < settings->lightEntryCount; ++i) {
    auto* blend = new UnitLightBlend();
    SetAuthored(*blend, settings->lightEntries.Get()[i]);
    blend->unitId = static_cast<uint32_t>(unit.unitId);
    blend->index = static_cast<uint8_t>(i);
    // Each record goes to the head of the manager's list, which owns it from here until
    // RemoveUnitLightBlends deletes it.
    blend->next = manager->blends;
    manager->blends = blend;
  }
}

void RemoveUnitLightBlends(StreamUnit& unit) {
  WorldLightManager* manager = GetWorldLightManager();
  const UnitSettings* settings = SettingsOf(unit);
  // The unit's settings must still be present when this is called: without them it returns and the
  // unit's records stay in the list.
  if (manager == nullptr || settings == nullptr || settings->lightEntryCount == 0) return;
  // Holding the address of the link, and not the previous record, lets the head be removed like
  // any other record.
  UnitLightBlend** link = &manager->blends;
  while (*link != nullptr) {
    UnitLightBlend* blend = *link;
    if (blend->unitId == static_cast<uint32_t>(unit.unitId)) {
      *link = blend->next;
      delete blend;
    } else {
      // The link moves on only past a record that is kept. After a removal it already points at
      // the next one to test.
      link = &blend->next;
    }
  }
}

UnitLightBlend* FindUnitLightBlend(UnitLightReference reference) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return nullptr;
  for (UnitLightBlend* blend = manager->blends; blend != nullptr; blend = blend->next) {
    if (blend->unitId == reference.unitId && blend->index == reference.index) return blend;
  }
  return nullptr;
}

void SetUnitLightOn(UnitLightReference reference, bool on, float time) {
  const UnitLightEntry* entry = FindUnitLightEntry(nullptr, reference);
  // A switch-driven entry ignores on requests, while its intensity and range can still be set
  // through the two functions below.
  if (entry == nullptr || IsSwitchDriven(*entry)) return;
  if (UnitLightBlend* blend = FindUnitLightBlend(reference)) blend->onBlend.Set(OnAmount(on), time);
}

void SetUnitLightIntensity(UnitLightReference reference, float value, float time) {
  if (UnitLightBlend* blend = FindUnitLightBlend(reference)) blend->intensityBlend.Set(value, time);
}

void SetUnitLightRange(UnitLightReference reference, float value, float time) {
  if (UnitLightBlend* blend = FindUnitLightBlend(reference)) blend->rangeBlend.Set(value, time);
}

void ResetUnitLight(UnitLightReference reference, float time) {
  const UnitLightEntry* entry = FindUnitLightEntry(nullptr, reference);
  if (entry == nullptr) return;
  // Goes through the setters, so a switch-driven entry gets its intensity and range back but its
  // on state stays with the switch.
  SetUnitLightOn(reference, entry->authoredOn != 0, time);
  SetUnitLightIntensity(reference, entry->authoredIntensity, time);
  SetUnitLightRange(reference, entry->authoredRange, time);
}

bool IsUnitLightFadingOff(StreamUnit*, UnitLightReference reference) {
  const UnitLightBlend* blend = FindUnitLightBlend(reference);
  // Without a blend record the answer is false, so a sun whose light has no entry is never held in
  // the secondary slot on this account.
  return blend != nullptr && blend->onBlend.IsFadingOff();
}

void ResetAllLightState() {
  ResetAllGroups(0.0f);
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return;
  for (UnitLightBlend* blend = manager->blends; blend != nullptr; blend = blend->next) {
    const UnitLightEntry* entry = FindUnitLightEntry(nullptr, {static_cast<uint16_t>(blend->unitId), blend->index});
    // Only the blend is reset here; the entry's current values follow at the next advance. Blends
    // whose entry cannot be found keep their state.
    if (entry != nullptr) SetAuthored(*blend, *entry);
  }
}

void AdvanceUnitLightBlends(float step) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return;
  for (UnitLightBlend* blend = manager->blends; blend != nullptr; blend = blend->next) {
    // The blends advance even when the entry cannot be found, so their timing does not depend on
    // the unit being loaded.
    blend->onBlend.Advance(step);
    blend->intensityBlend.Advance(step);
    blend->rangeBlend.Advance(step);
    UnitLightEntry* entry = FindUnitLightEntry(nullptr, {static_cast<uint16_t>(blend->unitId), blend->index});
    if (entry == nullptr) continue;
    entry->currentOn = blend->onBlend.Value();
    entry->currentIntensity = blend->intensityBlend.Value();
    entry->currentRange = blend->rangeBlend.Value();
    // The entry counts as lit until its on amount reaches 0: at 0.01 of a fade off it is still
    // lit, and IsUnitLightOn turns false only at the end. Clearing the bit earlier would cut the
    // fade short.
    if (entry->currentOn > 0.0f) {
      entry->flags |= UnitLightEntry::kLitNow;
    } else {
      entry->flags &= static_cast<uint8_t>(~UnitLightEntry::kLitNow);
    }
  }
}

}  // namespace zyn
