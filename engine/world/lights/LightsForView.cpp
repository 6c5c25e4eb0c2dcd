/*
 * Walks the registered lights once per view, decides whether each is visible, and pushes its
 * activation, transform, intensity, colour and range into its scene light. Visibility is settled
 * first, because activation and following an instance also apply to hidden lights, while the
 * parameters are worked out for visible ones. A directional light can be diverted into the sun
 * slots of its unit's cell group, which the sun callback reads afterwards. This pass does not
 * switch directional lights on or off; SelectUnitSun does that for the chosen sun.
 */
#include "engine/world/lights/LightsForView.h"

#include <algorithm>

#include "engine/core/math/MatrixInverse.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/lights/LightGroups.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/LightScene.h"
#include "engine/world/lights/SunLight.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

constexpr float kFadeStartShare = 0.3f;
constexpr float kFadeRangeShare = 0.5f;
constexpr int32_t kTypePoint = 0;

// Distance to the light's surface, not its centre: a point light of radius 5 whose centre is 12
// away gives 7, and a view inside the sphere gives 0. A directional light counts as distance 0.
float ViewDistance(const LightRecord& record, const ISceneLight& light, const Vector3& from) {
  if (record.type == LightRecord::kTypeDirectional) return 0.0f;
  if (record.type == kTypePoint) {
    Vector3 offset = {record.matrix.m[3][0] - from.x, record.matrix.m[3][1] - from.y, record.matrix.m[3][2] - from.z, 0};
    return std::max(offset.Length() - record.radius, 0.0f);
  }
  return light.ShapeDistance(from);
}

bool IsLitInMode(const LightRecord& record, bool cinematic) {
  return (record.modeFlags & (cinematic ? LightRecord::kLitInCinematics : LightRecord::kLitInPlay)) != 0;
}

/// Fills the unit's sun slots from a visible light; true when the light is one of them (its
/// own parameters are then the sun callback's).
bool TakeAsSun(LightRecord& record, ISceneLight& light, const Vector4& colour, float intensity) {
  CellGroupUserData* data = record.unit != nullptr ? SunDataOf(*record.unit) : nullptr;
  if (data == nullptr) return false;
  // An empty primary slot goes to the first visible directional light that reaches it. A light
  // still held by the secondary slot is kept out, or the same light would fill both slots.
  if (data->primarySun.IsEmpty() && data->secondarySun.light != &light &&
      record.type == LightRecord::kTypeDirectional) {
    data->primarySun.light = &light;
    data->primarySun.record = &record;
  }
  if (data->primarySun.light == &light) {
    data->primarySun.colour = colour;
    data->primarySun.intensity = intensity;
    data->primarySun.weight = 1.0f;
    return true;
  }
  if (data->secondarySun.light == &light) {
    data->secondarySun.colour = colour;
    data->secondarySun.intensity = intensity;
    // The weight follows the on amounts of the entry and the group, so a sun that is fading off
    // gives way to the primary one: amounts of 0.5 and 0.5 give 0.25.
    data->secondarySun.weight =
        GetUnitLightOnFactor(record.unit, UnitLightReferenceOf(record)) * GetGroupOnAmount(record.group);
    return true;
  }
  return false;
}

// A light attached to a placed instance takes its marker's matrix, or keeps the offset it
// had from the marker the first time it was placed.
void FollowInstance(LightRecord& record, ISceneLight& light) {
  Instance* instance = FindInstanceByIntroID(record.followedIntroId);
  if (instance == nullptr) return;
  DynamicLightParts& parts = DynamicLightPartsSlot().Get();
  Matrix marker;
  if (!parts.FollowedMarkerMatrix(*instance, record.followedPart, record.markerReference, marker)) return;
  // Taken once, at the first successful placement: the record's matrix times the inverse marker is
  // an offset that, multiplied by the marker again, gives the record's matrix back. Taking it anew
  // each time would cancel the marker's movement.
  if (record.relativeStored == 0) {
    Matrix toMarker;
    MatrixOrthoInverse(&toMarker, marker);
    Matrix relative;
    MatrixMultiply(&relative, record.matrix.Get(), toMarker);
    record.relative.Set(relative);
    record.relativeStored = 1;
  }
  Matrix transform = marker;
  if (record.keepsOffset != 0) MatrixMultiply(&transform, record.relative.Get(), marker);
  light.SetTransform(transform);
  light.PlaceInCellGroup(parts.InstanceCellGroup(*instance));
}

}  // namespace

DistanceFade EvaluateDistanceFade(const LightRecord& record, float distance) {
  const bool reversed = record.distanceFadeReversed != 0;
  // Shifts the fade band towards the view by w, so it runs from fadeStart - w to fadeStart +
  // fadeRange - w. With start 20 and range 10, w is min(6, 5) = 5 and the band is 15 to 25.
  const float w = std::min(kFadeStartShare * record.fadeStart, kFadeRangeShare * record.fadeRange);
  const float far = record.fadeStart + record.fadeRange - w;
  const float near = far - record.fadeRange;
  if (distance >= far) return {reversed, 1.0f};
  if (distance < near) return {!reversed, 1.0f};
  // In that band a distance of 18 is 0.3 of the way through: fade 0.7, or 0.3 when reversed. A
  // range of 0 makes near equal far, so one of the returns above is taken and nothing is divided
  // by 0.
  const float through = (distance - near) / record.fadeRange;
  return {true, reversed ? through : 1.0f - through};
}

void UpdateLightsForView(const LightView& view) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return;
  const bool cinematic = UnitStreamingHooksSlot().Get().IsCinematicActive();
  for (int32_t slot = 0; slot < manager->SlotCount(); ++slot) {
    LightRecord* record = manager->GetLight(slot);
    if (record == nullptr || record->sceneLight == nullptr) continue;
    ISceneLight& light = *record->sceneLight;
    StreamUnit* unit = record->unit;
    const UnitLightReference reference = UnitLightReferenceOf(*record);
    bool visible = false;
    float fade = 1.0f;
    // A light without a unit can still be lit, but one placed by a sub-unit is not. Every
    // condition here must hold before the distance fade is looked at.
    if ((unit == nullptr || unit->isSubUnit == 0) && record->disabled == 0 && IsGroupOn(record->group) &&
        IsUnitLightOn(unit, reference) && IsLitInMode(*record, cinematic)) {
      if (record->distanceFade == 0) {
        visible = true;
      } else {
        const DistanceFade result = EvaluateDistanceFade(*record, ViewDistance(*record, light, view.position));
        visible = result.visible;
        fade = result.fade;
      }
    }
    if (record->type != LightRecord::kTypeDirectional) {
      if (visible && record->wantsView != 0) light.SetView(view.record);
      light.SetActive(visible);
    }
    // Hidden lights follow their instance too, so they are in place when they are shown again.
    if (record->attached != 0) FollowInstance(*record, light);
    if (!visible) continue;
    const UnitLightEntry* entry = FindUnitLightEntry(unit, reference);
    const float entryIntensity = entry != nullptr ? entry->currentIntensity : 1.0f;
    const float entryRange = entry != nullptr ? entry->currentRange : 1.0f;
    // All factors multiply: intensity 100, fade 0.5, group factor 0.8 and an on amount of 0.5,
    // with the others at 1, give 20.
    const float intensity = record->intensity * fade * (GetGroupIntensityFactor(record->group) * entryIntensity) *
                            (GetGroupOnAmount(record->group) * GetUnitLightOnFactor(unit, reference));
    // The upper bound of 1 means the factors can only shrink the record's radius, and the lower
    // one keeps the range scale above 0.
    const float rangeScale = std::clamp(record->rangeScale * GetGroupRangeFactor(record->group) * entryRange,
                                        kLeastRangeScale, kGreatestRangeScale);
    record->effectiveRangeScale = rangeScale;
    const Vector4& tint = manager->GetTint(record->tintIndex);
    const Vector4 colour = {record->colour[0] * kLightColourScale * tint.x, record->colour[1] * kLightColourScale * tint.y,
                            record->colour[2] * kLightColourScale * tint.z, 1.0f};
    // A light in a sun slot keeps its scene parameters untouched here, since the sun callback
    // writes the blended ones.
    if (TakeAsSun(*record, light, colour, intensity)) continue;
    light.SetIntensity(intensity);
    light.SetColour(colour);
    if (record->type != LightRecord::kTypeNoRange) light.SetRange(rangeScale * record->radius);
  }
}

}  // namespace zyn
