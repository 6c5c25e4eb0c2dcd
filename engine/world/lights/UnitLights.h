#pragma once
// Unit lights: a unit's settings carry a light table; a placed light may reference one entry
// by {unit id, index}, and each entry's current values follow a blend record that the world
// light manager keeps while the unit's scene is registered.
//
//   zyn::CreateUnitLightBlends(unit);                      // the unit's scene registered
//   zyn::SetUnitLightOn({10, 2}, false, 1.5f);             // fade entry 2 of unit 10 off
//   zyn::AdvanceUnitLightBlends(step);                     // each light step

#include <cstdint>

#include "engine/world/lights/LightBlend.h"

namespace zyn {

struct LightRecord;
struct StreamUnit;
struct UnitLightEntry;

/// A light's reference to a unit light entry; unit id 0 is none.
struct UnitLightReference {
  uint16_t unitId = 0;
  uint8_t index = 0;
};
/// The reference a light record holds.
UnitLightReference UnitLightReferenceOf(const LightRecord& record);

/// The blend record of one entry of a registered unit.
struct UnitLightBlend {
  UnitLightBlend* next = nullptr;
  LightBlend intensityBlend;
  LightBlend rangeBlend;
  LightBlend onBlend;
  uint32_t unitId = 0;
  uint8_t index = 0;
};

/// The unit's placed light of an index (its contents' light list); null outside the list or
/// for a unit without contents.
LightRecord* FindPlacedLight(const StreamUnit& unit, uint32_t index);

/// The entry: null for unit id 0, an index beyond the table, or a unit not loaded. `unit`
/// (may be null) is used when its id matches.
UnitLightEntry* FindUnitLightEntry(StreamUnit* unit, UnitLightReference reference);
/// True without an entry; else lit now, or by its switch when switch-driven.
bool IsUnitLightOn(StreamUnit* unit, UnitLightReference reference);
/// 1.0 without an entry; else the current on amount, or 0 or 1 by its switch.
float GetUnitLightOnFactor(StreamUnit* unit, UnitLightReference reference);
/// True when the entry exists, belongs to `unit`, is added by a controller and that is `id`.
bool IsUnitLightOwnedBy(StreamUnit* unit, UnitLightReference reference, uint32_t id);

/// One blend record per entry of the unit's light table, at the authored values.
void CreateUnitLightBlends(StreamUnit& unit);
/// Drops the unit's blend records.
void RemoveUnitLightBlends(StreamUnit& unit);
/// The blend record of {unit id, index}, or null.
UnitLightBlend* FindUnitLightBlend(UnitLightReference reference);

/// Retarget (time above 0) or set one value of an entry's blend record. On acts only for a
/// loaded unit's existing entry that is not switch-driven.
void SetUnitLightOn(UnitLightReference reference, bool on, float time);
void SetUnitLightIntensity(UnitLightReference reference, float value, float time);
void SetUnitLightRange(UnitLightReference reference, float value, float time);
/// The entry's authored values again.
void ResetUnitLight(UnitLightReference reference, float time);
bool IsUnitLightFadingOff(StreamUnit* unit, UnitLightReference reference);

/// Every group fully on and every blend of a loaded unit at its entry's authored values.
void ResetAllLightState();
/// Advances every blend record and writes the current values into the loaded entries.
void AdvanceUnitLightBlends(float step);

}  // namespace zyn
