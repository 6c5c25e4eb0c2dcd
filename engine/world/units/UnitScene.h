#pragma once
// A relocated unit's registration with the scene, as far as the world keeps it: the record
// attached to its cell group (its sun slots), its unit light blends, its descriptor lights
// and light records in the world light manager, and the light state a save holds for it.
// The scene's own cell group is made and destroyed by the relocation and unload hooks
// around these steps. Sub-units use their parent's record.
//
//   zyn::RegisterUnitScene(unit);      // relocation, after the scene set-up
//   zyn::MarkUnitSceneLoaded(unit);    // the relocation finished
//   zyn::ReleaseUnitScene(unit);       // unload, before the cell group goes

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

/// The save's light state records (kind 19) by unit id. The least store holds none.
class SavedLightStates {
 public:
  virtual ~SavedLightStates() = default;
  /// The record of the unit and its size; false when the save holds none.
  virtual bool Find(int32_t unitId, const uint8_t*& record, size_t& size) = 0;
};
ServiceSlot<SavedLightStates>& SavedLightStatesSlot();

/// Nothing when the unit is registered already.
void RegisterUnitScene(StreamUnit& unit);
/// Applies the light state the save holds for the unit, if any: registration does, and a
/// restore does for the units that stay loaded (they do not register anew).
void ApplySavedUnitLightState(StreamUnit& unit);
/// Sets the cell group record's loaded byte.
void MarkUnitSceneLoaded(StreamUnit& unit);
/// Nothing without unit data.
void ReleaseUnitScene(StreamUnit& unit);
/// Moves the unit's registered lights (descriptor lights and placed lights) with the unit.
void OffsetUnitLights(StreamUnit& unit, const Vector3& offset);

}  // namespace zyn
