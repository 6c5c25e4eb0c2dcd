/*
 * Spawns light effects and moves their dynamic lights along a ray each effects frame. Spawning
 * copies what the ray and the blend need out of the light definition, so updates do not read the
 * definition again. An update finds the ray from the owner's markers, casts it, and then blends
 * colour and radius by the distance reached. Effect and light are tied only by the light's serial,
 * so either can end first: a lost light makes the update ask for the effect's end, and
 * SwitchOffLightEffect lets go of a light that remains.
 */
#include "engine/fx/spawn/LightEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/fx/spawn/BoneRay.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectSetEntries.h"
#include "engine/instance/Instance.h"
#include "engine/world/emitters/EffectSetRecord.h"
#include "engine/world/emitters/LightDefinition.h"
#include "engine/world/lights/DynamicLights.h"

namespace zyn {

namespace {

constexpr int kOriginRow = 3;
constexpr int kZAxisRow = 2;
constexpr int kColourChannels = 3;

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

/// Markers are named by positive ids; the dynamic lights take marker n as attachment -n.
int16_t AttachmentOfMarker(int16_t marker) { return marker > 0 ? static_cast<int16_t>(-marker) : DynamicLight::kAtPosition; }

// The caller gets null when no light could be made. The first setting serves twice: as the fade-in
// time, and, when above 0, as the flag passed at creation.
DynamicLight* MakeLight(Instance& instance, int16_t attachment, const LightDefinition& d) {
  DynamicLight* light =
      CreateDynamicLight(&instance, attachment, d.lightValueA, d.lightValueB, d.firstSetting > 0, d.parameters);
  if (light == nullptr) return nullptr;
  light->fadeIn = d.firstSetting;
  light->fadeOut = d.secondSetting;
  light->lightId = d.lightId;
  return light;
}

bool MarkerFrame(Instance& instance, int16_t marker, Matrix& out) {
  return DynamicLightPartsSlot().Get().AttachmentMatrix(instance, AttachmentOfMarker(marker), out);
}

void RequestEnd(LightEffect& effect) {
  if ((effect.state & EffectInstance::kKillRequested) == 0) RequestEffect(effect, EffectInstance::kKillRequested);
}

void Update(EffectInstance& effect, const void*) { UpdateLightEffect(static_cast<LightEffect&>(effect)); }

/// A length or radius in whole units, truncated; values from data beyond the integers' range
/// are held at its ends, and one that is not a number counts as 0.
int32_t WholeUnits(float value) {
  constexpr float kMost = 2147483520.0f;  // the largest float below 2^31
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -kMost, kMost));
}

}  // namespace

int32_t LerpBySpan(int32_t start, int32_t end, int32_t t, int32_t span) {
  // A mode-0 range of 0 or markers less than a unit apart leave no span to divide by: the
  // light keeps its start values rather than dividing by zero.
  if (span == 0) return start;
  // The product is taken in 64 bits so that a long span cannot overflow it, and the division
  // truncates towards zero: from 10 to 0 at 1 of 3 gives 10 - 3 = 7. The result stays between
  // start and end only while t lies between 0 and the span.
  return start + static_cast<int32_t>(static_cast<int64_t>(end - start) * t / span);
}

EffectInstance* SpawnLightEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                                 int32_t index, int16_t markerA, bool restricted) {
  const EffectSetRecord* chosen = set != nullptr ? set : (object != nullptr ? object->defaultEffectSet : nullptr);
  if (instance == nullptr || chosen == nullptr) return nullptr;
  // The set carries no count of its lights: the entry must lie inside the set's resource.
  const auto* d = reinterpret_cast<const LightDefinition*>(
      FindEffectSetEntry(*chosen, chosen->lights.Word(), index, sizeof(LightDefinition)));
  if (d == nullptr) return nullptr;
  if (restricted && (d->flags & LightDefinition::kRestrictedAllowed) == 0) return nullptr;
  const int16_t marker = markerA != 0 ? markerA : d->defaultMarkerA;
  // A ray between markers takes its length from the markers, so a range of 0 is valid in that
  // mode. In other modes it means a fixed light on the marker, and the null returned then does not
  // mean that nothing was made.
  if (d->range == 0 && d->mode != LightDefinition::kRayBetweenMarkers) {
    MakeLight(*instance, AttachmentOfMarker(marker), *d);
    return nullptr;
  }
  auto* effect = NewEffect<LightEffect>();
  if (effect == nullptr) return nullptr;
  effect->update = &Update;
  effect->id = static_cast<uint16_t>(static_cast<int16_t>(d->lightId));
  AttachEffectInstance(*effect, instance);
  effect->state = EffectInstance::kLightEffect;
  effect->mode = d->mode;
  effect->range = d->range;
  effect->markerA = marker;
  effect->markerB = static_cast<int16_t>(d->markerB);
  for (int c = 0; c < kColourChannels; ++c) {
    effect->startColour[c] = d->StartColour()[c];
    effect->endColour[c] = d->endColour[c];
  }
  effect->startRadius = WholeUnits(d->StartRadius());
  effect->endRadius = d->endRadius;
  effect->position = instance->position;
  LinkEffectInstance(*effect);
  // The light is made at a position rather than on the marker because the updates place it
  // themselves. If none can be made the effect is still returned, and the first update that gets
  // as far as looking for the light asks for its end.
  if (DynamicLight* light = MakeLight(*instance, DynamicLight::kAtPosition, *d)) {
    light->flags |= DynamicLight::kPlacedByEffect;
    // The serial is kept instead of the pointer because the light can go before the effect does;
    // each use looks it up again.
    effect->light = light->serial;
    effect->hasLight = true;
  }
  return effect;
}

void UpdateLightEffect(LightEffect& effect) {
  Instance* instance = effect.owner;
  Matrix a;
  // Without an owner or a marker frame the update stops here, leaving the light as it was last
  // placed and the effect running.
  if (instance == nullptr || !MarkerFrame(*instance, effect.markerA, a)) return;
  const Vector3 start = Row(a, kOriginRow);
  BoneRay ray;
  Vector3 direction;
  int32_t span = 0;
  if (effect.mode == LightDefinition::kRayFromMarker) {
    ray = SetUpBoneRay(a, static_cast<float>(effect.range), {0.0f, 0.0f, -1.0f, 0.0f}, false);
    direction = Row(a, kZAxisRow);
    span = effect.range;
  } else if (effect.mode == LightDefinition::kRayBetweenMarkers) {
    Matrix b;
    if (!MarkerFrame(*instance, effect.markerB, b)) return;
    ray.start = start;
    ray.end = Row(b, kOriginRow);
    direction = {ray.end.x - start.x, ray.end.y - start.y, ray.end.z - start.z, 0.0f};
    if (!direction.IsNormalizable()) return;  // the markers coincide: it keeps its last place
    // The length has to be read before the direction is normalised, since afterwards it would be
    // 1.
    span = WholeUnits(direction.Length());
    direction.Normalize();
  } else {
    return;
  }
  effect.position = CastBoneRay(ray, instance);
  DynamicLight* light = effect.hasLight ? FindDynamicLightBySerial(effect.light) : nullptr;
  if (light == nullptr) {
    RequestEnd(effect);
    return;
  }
  // The blend follows where the ray stopped: with a range of 400 and a hit 100 units out, a
  // channel going from 200 to 0 becomes 150 and a radius going from 80 to 40 becomes 70.
  const int32_t t = WholeUnits(Distance(start, effect.position));
  uint8_t colour[kColourChannels];
  for (int c = 0; c < kColourChannels; ++c)
    colour[c] = static_cast<uint8_t>(LerpBySpan(effect.startColour[c], effect.endColour[c], t, span));
  light->SetColour(colour[0], colour[1], colour[2]);
  light->SetRadius(static_cast<float>(LerpBySpan(effect.startRadius, effect.endRadius, t, span)));
  light->SetDirection(direction);
  light->SetWorldPosition(effect.position);
}

void SwitchOffLightEffect(LightEffect& effect) {
  if (DynamicLight* light = effect.hasLight ? FindDynamicLightBySerial(effect.light) : nullptr) light->LetGo(0, true);
  // With the flag cleared a second call does nothing, and a later update that casts its ray finds
  // no light and asks for the effect's end.
  effect.hasLight = false;
}

}  // namespace zyn
