#pragma once
// The sun of a view: each unit keeps two sun slots (filled by the per-view light evaluation);
// the sun-light callback picks the scene light that lights the view's unit, crossfading its
// two slots and blending in the suns of its linked neighbours by their view weights.
//
//   zyn::MaintainSunSlots(unit, cinematic);   // the light step, for every loaded unit
//   zyn::SelectUnitSun(viewUnitId);           // each view

#include <cstdint>

#include "engine/world/streaming/CellGroupUserData.h"

namespace zyn {

class ISunLightInterpolationCallback {
 public:
  virtual ~ISunLightInterpolationCallback() = default;
  /// The scene light to use as the unit's sun, or null.
  virtual ISceneLight* Interpolate(int32_t unitId) = 0;
};

/// Crossfades the unit's slots and blends the registered neighbours' suns by weight; the
/// chosen scene light takes the blended rotation, colour and intensity.
class DefaultSunLightInterpolationCallback final : public ISunLightInterpolationCallback {
 public:
  ISceneLight* Interpolate(int32_t unitId) override;
  /// The callback installed at start.
  static DefaultSunLightInterpolationCallback& Instance();
};

/// The cell group record of the unit, or of its parent unit when it has one; null for none.
CellGroupUserData* SunDataOf(StreamUnit& unit);
/// Drops lights that can no longer light the unit from its slots, moving a fading primary
/// to the secondary slot.
void MaintainSunSlots(StreamUnit& unit, bool inCinematic);
/// The unit's (or its parent's) primary slot, else with `fallback` the secondary; false when
/// none.
bool GetUnitSun(StreamUnit& unit, SunSlot& out, bool fallback);
/// Makes the callback's answer for the unit the active sun (inactive the previous one).
void SelectUnitSun(int32_t unitId);
/// Empties the slots of every registered unit that hold the scene light.
void ForgetSunLight(StreamUnit* unit, const ISceneLight* light);

}  // namespace zyn
