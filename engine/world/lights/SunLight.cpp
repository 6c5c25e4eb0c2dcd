/*
 * Keeps the two sun slots of a unit's cell group in order and turns them, with the suns of linked
 * units, into one directional light for the view. The per-view light evaluation fills the slots;
 * MaintainSunSlots empties them or moves a fading sun to the secondary slot, which frees the
 * primary for a successor. SelectUnitSun then asks the installed callback for a light and keeps
 * the manager's activeSun the active one. ForgetSunLight clears a light from the slots of the unit
 * it is given, or of that unit's parent.
 */
#include "engine/world/lights/SunLight.h"

#include <algorithm>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/LightScene.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

/// True when the primary sun's record can no longer light the unit.
bool IsSunDropped(const StreamUnit& unit, const LightRecord& record, bool inCinematic) {
  const uint8_t modeBit = inCinematic ? LightRecord::kLitInCinematics : LightRecord::kLitInPlay;
  return unit.isSubUnit != 0 || record.disabled != 0 || (record.modeFlags & modeBit) == 0 ||
         record.type != LightRecord::kTypeDirectional || !IsGroupOn(record.group) ||
         !IsUnitLightOn(record.unit, UnitLightReferenceOf(record));
}

bool IsSunFadingOff(const LightRecord& record) {
  return IsGroupFadingOff(record.group) || IsUnitLightFadingOff(record.unit, UnitLightReferenceOf(record));
}

// The translation is cleared so that only the light's orientation enters the slerps.
Quaternion RotationOf(const LightRecord& record) {
  Matrix rotation = record.matrix.Get();
  rotation.SetTranslation({0, 0, 0, 0});
  Quaternion out;
  QuaternionFromMatrix(&out, rotation);
  return out;
}

Vector4 Mix(const Vector4& from, const Vector4& to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
          from.w + (to.w - from.w) * t};
}

}  // namespace

// A unit with a parent shares the parent's slots, so both always see the same sun.
CellGroupUserData* SunDataOf(StreamUnit& unit) {
  StreamUnit& owner = unit.parent != nullptr ? *unit.parent : unit;
  return owner.cellGroupData;
}

void MaintainSunSlots(StreamUnit& unit, bool inCinematic) {
  // Units with a parent are skipped because their slots are maintained through the parent.
  if (unit.parent != nullptr || unit.cellGroupData == nullptr) return;
  CellGroupUserData& data = *unit.cellGroupData;
  if (data.primarySun.IsEmpty() && data.secondarySun.IsEmpty()) return;
  if (!data.primarySun.IsEmpty()) {
    const LightRecord& record = *data.primarySun.record;
    if (IsSunDropped(unit, record, inCinematic)) {
      data.primarySun.Clear();
    } else if (IsSunFadingOff(record)) {
      // Only the light and record move. Colour, intensity and weight are written when the per-view
      // evaluation next meets the light in this slot.
      data.secondarySun.light = data.primarySun.light;
      data.secondarySun.record = data.primarySun.record;
      data.primarySun.Clear();
    }
  }
  // Runs after the move above, so a sun that has just begun to fade stays. One that has stopped
  // fading off leaves the slot and, if it is lit again, can become primary once more.
  if (!data.secondarySun.IsEmpty() && !IsSunFadingOff(*data.secondarySun.record)) data.secondarySun.Clear();
}

bool GetUnitSun(StreamUnit& unit, SunSlot& out, bool fallback) {
  const CellGroupUserData* data = SunDataOf(unit);
  if (data == nullptr) return false;
  if (!data->primarySun.IsEmpty()) {
    out = data->primarySun;
    return true;
  }
  if (fallback && !data->secondarySun.IsEmpty()) {
    out = data->secondarySun;
    return true;
  }
  return false;
}

void SelectUnitSun(int32_t unitId) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return;
  ISceneLight* sun = manager->sunCallback->Interpolate(unitId);
  // An unchanged sun needs no switching; otherwise the old one goes off before the new one comes
  // on. A null answer leaves no active sun.
  if (sun == manager->activeSun) return;
  if (manager->activeSun != nullptr) manager->activeSun->SetActive(false);
  manager->activeSun = sun;
  if (sun != nullptr) sun->SetActive(true);
}

void ForgetSunLight(StreamUnit* unit, const ISceneLight* light) {
  if (unit == nullptr || light == nullptr) return;
  CellGroupUserData* data = SunDataOf(*unit);
  if (data == nullptr) return;
  if (data->primarySun.light == light) data->primarySun.Clear();
  if (data->secondarySun.light == light) data->secondarySun.Clear();
}

DefaultSunLightInterpolationCallback& DefaultSunLightInterpolationCallback::Instance() {
  static DefaultSunLightInterpolationCallback callback;
  return callback;
}

ISceneLight* DefaultSunLightInterpolationCallback::Interpolate(int32_t unitId) {
  StreamUnit* unit = FindStreamUnit(unitId);
  if (unit == nullptr) return nullptr;
  float weightSum = 0.0f;
  // Counts the unit's own weight even when it has no sun, unlike weightSum. With own weight 0.5
  // and no sun, a neighbour of weight 0.5 and intensity 10 gives its full direction and colour but
  // intensity 5.
  float intensityWeightSum = unit->blendWeight;
  ISceneLight* result = nullptr;
  Quaternion direction = {};
  Vector4 colour = {};
  float intensity = 0.0f;

  SunSlot own;
  const bool hasOwnSun = GetUnitSun(*unit, own, true);
  if (hasOwnSun) {
    result = own.light;
    direction = RotationOf(*own.record);
    colour = own.colour;
    intensity = own.intensity;
    weightSum = unit->blendWeight;
  }
  const CellGroupUserData* data = SunDataOf(*unit);
  // GetUnitSun falls back to the secondary slot, so the light may already be the result; the
  // crossfade is for two different suns. At weight 0.25, intensities 10 and 4 give 7.5 + 1 = 8.5.
  if (data != nullptr && !data->secondarySun.IsEmpty() && data->secondarySun.light != result) {
    const SunSlot& secondary = data->secondarySun;
    const float t = std::clamp(secondary.weight, 0.0f, 1.0f);
    Quaternion blended;
    QuaternionSlerp(&blended, direction, RotationOf(*secondary.record), t);
    direction = blended;
    colour = Mix(colour, secondary.colour, t);
    intensity = (1.0f - t) * intensity + t * secondary.intensity;
  }

  const UnitHeader* header = unit->unitData != nullptr ? unit->unitData->header.Get() : nullptr;
  const int32_t linkCount = header != nullptr ? header->linkCount : 0;
  float largestWeight = 0.0f;
  for (int32_t i = 0; i < linkCount; ++i) {
    StreamUnit* neighbour = FindStreamUnit(header->links.Get()[i].unitId);
    // Neighbours must be loaded, registered and of positive weight; the negated comparison also
    // rejects NaN.
    if (neighbour == nullptr || neighbour->unitData == nullptr ||
        (neighbour->flags & StreamUnit::kFlagRegistered) == 0 || !(neighbour->blendWeight > 0.0f)) {
      continue;
    }
    const float w = neighbour->blendWeight;
    SunSlot sun;
    if (GetUnitSun(*neighbour, sun, true)) {
      if (result == nullptr) {
        result = sun.light;
        direction = RotationOf(*sun.record);
        colour = sun.colour;
        largestWeight = w;
      } else {
        // A running weighted average: with 1 gathered so far and a neighbour of 0.5, s is 0.5 /
        // 1.5, a third. Slerps make the direction depend on the order of the links.
        const float s = w / (weightSum + w);
        Quaternion blended;
        QuaternionSlerp(&blended, direction, RotationOf(*sun.record), s);
        direction = blended;
        colour = Mix(colour, sun.colour, s);
        // Without a sun of its own the unit borrows the light of its heaviest neighbour to carry
        // the blend; its own sun is never replaced.
        if (!hasOwnSun && w > largestWeight) {
          result = sun.light;
          largestWeight = w;
        }
      }
      weightSum += w;
    }
    // Outside the sun test on purpose of the sum: a neighbour without a sun takes part with the
    // intensity of a default slot.
    intensity += (sun.intensity - intensity) * w / (intensityWeightSum + w);
    intensityWeightSum += w;
  }
  if (result == nullptr) return nullptr;
  Matrix rotation;
  QuaternionToMatrix(&rotation, direction);
  result->SetTransform(rotation);
  result->SetColour({colour.x, colour.y, colour.z, 1.0f});
  result->SetIntensity(intensity);
  return result;
}

}  // namespace zyn
