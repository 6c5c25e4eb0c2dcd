/*
 * Builds one set of bloom, shaft, sun and tone-map values for a view as a running weighted
 * average, then lays the override layers over it. The camera unit's block seeds both the result
 * and the weight sums, and each neighbour is mixed in by its weight against the sum so far. With
 * weights 0.5, 0.25 and 0.25 the mixes are 1/3 and then 1/4, which leaves shares of 0.5, 0.25 and
 * 0.25. Parts that a unit may lack keep their own sums, so a unit without bloom does not dilute
 * the blur sigmas. The flags are derived again only after the last mix.
 */
#include "game/render/screen/BloomBlend.h"

#include <cstddef>
#include <cstring>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/world/lights/LightRecord.h"
#include "engine/world/lights/SunLight.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/ViewUnits.h"

namespace zyn {
namespace {

// Suns are stored as rotations of this axis. BloomRender::GetSunDirection turns the same (0, 0, 1)
// back into a direction, so the two must stay equal.
constexpr Vector3 kSunAxis = {0.0f, 0.0f, 1.0f, 0.0f};
// The blur sigmas, thresholds and reserved floats of a bloom block, then its shared shader
// value: one run of floats from quarterBlurSigma to sharedShaderValue.
constexpr uint32_t kBloomRunFloats =
    (offsetof(BloomSettings, sharedShaderValue) - offsetof(BloomSettings, quarterBlurSigma)) / sizeof(float) + 1;

float Lerp(float from, float to, float t) { return from + (to - from) * t; }
void LerpTo(float& value, float target, float t) { value = Lerp(value, target, t); }
// Callers pass the address of a block's member as the start of a run, so `count` must not reach
// past floats that lie next to each other in BloomSettings.
void LerpFloats(float* values, const float* targets, uint32_t count, float t) {
  for (uint32_t i = 0; i < count; ++i) LerpTo(values[i], targets[i], t);
}
// The share of a new weight against the sum so far; the whole when nothing was summed yet.
float Share(float sum, float w) { return sum == 0.0f ? 1.0f : w / (sum + w); }

Quaternion RotationToward(const Vector3& direction) {
  Quaternion rotation;
  rotation.FromTwoVectors(kSunAxis, direction);
  return rotation;
}

// The slerp writes to a local, so `rotation` is not overwritten while it is still an input.
void SlerpTo(Quaternion& rotation, const Quaternion& target, float t) {
  Quaternion blended;
  QuaternionSlerp(&blended, rotation, target, t);
  rotation = blended;
}

bool HasBloom(const BloomSettings& s) { return s.bloomEnabled != 0; }
bool HasShafts(const BloomSettings& s) { return s.shaftsEnabled != 0; }
bool HasToneMap(const BloomSettings& s) { return s.toneMapEnabled != 0; }

// The weights summed so far over the blocks that had each part.
struct BloomSums {
  float all = 0.0f, bloom = 0.0f, shaft = 0.0f, bright = 0.0f, sun = 0.0f, tone = 0.0f;
};

// Seeds the sums from the first block. If it has weight 0.6 and bloom but no shafts, bloom starts
// at 0.6 and shaft at 0, so the first neighbour with shafts gets a share of 1 and replaces the
// shaft values outright.
BloomSums StartSums(const BlendedBloomSettings& first, float w) {
  const BloomSettings& s = first.settings;
  BloomSums sums;
  sums.all = w;
  sums.bloom = HasBloom(s) ? w : 0.0f;
  sums.shaft = HasShafts(s) ? w : 0.0f;
  // The bright-pass parameters serve both bloom and shafts, so either one makes them count.
  sums.bright = HasBloom(s) || HasShafts(s) ? w : 0.0f;
  sums.sun = first.sunWeight > 0.0f ? w : 0.0f;
  sums.tone = HasToneMap(s) ? w : 0.0f;
  return sums;
}

void BlendNeighbour(BlendedBloomSettings& into, BloomSums& sums, const BlendedBloomSettings& neighbour, float w) {
  BloomSettings& s = into.settings;
  const BloomSettings& n = neighbour.settings;
  // Taken before sums.all grows, because the new weight is added in the divisor here. This share
  // drives the values that every neighbour moves, whatever parts it has.
  const float t = w / (sums.all + w);
  sums.all += w;
  if (HasBloom(n)) {
    LerpFloats(&s.quarterBlurSigma, &n.quarterBlurSigma, kBloomRunFloats, Share(sums.bloom, w));
    sums.bloom += w;
  }
  LerpFloats(s.bloomTint, n.bloomTint, 3, t);
  if (HasShafts(n)) {
    const float ts = Share(sums.shaft, w);
    LerpTo(s.shaftDecay, n.shaftDecay, ts);
    LerpTo(s.shaftLength, n.shaftLength, ts);
    LerpTo(s.shaftParam, n.shaftParam, ts);
    sums.shaft += w;
  }
  LerpTo(s.shaftIntensityScale, n.shaftIntensityScale, t);
  if (HasBloom(n) || HasShafts(n)) {
    LerpFloats(s.brightParams, n.brightParams, BloomSettings::kBrightParams, Share(sums.bright, w));
    sums.bright += w;
  }
  if (neighbour.sunWeight != 0.0f) {
    // The first sun found is copied whole; a slerp would start from a rotation that belongs to no
    // sun.
    if (sums.sun == 0.0f) {
      into.sunRotation = neighbour.sunRotation;
    } else {
      SlerpTo(into.sunRotation, neighbour.sunRotation, w / (sums.sun + w));
    }
    sums.sun += w;
  }
  // Uses the overall share, so a neighbour without a sun dims it and leaves its direction alone:
  // sun weights 1 and 0 at equal blend weights give 0.5.
  LerpTo(into.sunWeight, neighbour.sunWeight, t);
  if (HasToneMap(n)) {
    const float tt = Share(sums.tone, w);
    LerpTo(s.toneMapExposureScale, n.toneMapExposureScale, tt);
    LerpTo(s.filmicA, n.filmicA, tt);
    LerpTo(s.filmicB, n.filmicB, tt);
    LerpTo(s.filmicD, n.filmicD, tt);
    sums.tone += w;
    if (n.autoExposure != 0) {
      // One tone-mapped neighbour with auto exposure is enough to turn it on for the blend; later
      // neighbours do not turn it off.
      s.autoExposure = 1;
      LerpTo(s.exposureKey, n.exposureKey, t);
      LerpTo(s.adaptationSpeed, n.adaptationSpeed, t);
    }
  }
  LerpTo(s.exposureStops, n.exposureStops, t);
  LerpTo(s.bloomIntensity, n.bloomIntensity, t);
  LerpTo(s.whitePoint, n.whitePoint, t);
  LerpTo(s.adaptationMin, n.adaptationMin, t);
  LerpTo(s.adaptationMax, n.adaptationMax, t);
  LerpTo(s.toneMapAmount, n.toneMapAmount, t);
}

// Mixes one layer in by `c`, where 1 replaces the values it touches. When the layer lacks bloom or
// shafts, their strengths move toward 0 while the sigmas, decay and length stay, so the effect
// fades without changing shape.
void ApplyScatterBloomLayer(BlendedBloomSettings& into, const BloomSettings& l, float c, const Matrix& cameraBasis) {
  BloomSettings& s = into.settings;
  const float noTint[3] = {0.0f, 0.0f, 0.0f};
  if (HasBloom(l)) {
    LerpTo(s.quarterBlurSigma, l.quarterBlurSigma, c);
    LerpTo(s.eighthBlurSigma, l.eighthBlurSigma, c);
    LerpTo(s.bloomReserved0, l.bloomReserved0, c);
  }
  LerpFloats(s.bloomTint, HasBloom(l) ? l.bloomTint : noTint, 3, c);
  if (HasShafts(l)) {
    LerpTo(s.shaftDecay, l.shaftDecay, c);
    LerpTo(s.shaftLength, l.shaftLength, c);
  }
  LerpTo(s.shaftParam, HasShafts(l) ? l.shaftParam : 0.0f, c);
  LerpTo(s.shaftIntensityScale, HasShafts(l) ? l.shaftIntensityScale : 0.0f, c);
  if (HasBloom(l) || HasShafts(l)) LerpFloats(s.brightParams, l.brightParams, BloomSettings::kBrightParams, c);
  if (l.sunFromAngles != 0) {
    SlerpTo(into.sunRotation, SunRotationFromAngles(l.sunYaw, l.sunPitch, cameraBasis), c);
    LerpTo(into.sunWeight, 1.0f, c);
  } else {
    // A layer without sun angles fades the sun out and keeps the rotation, so the direction does
    // not swing while it fades.
    LerpTo(into.sunWeight, 0.0f, c);
  }
}

void ApplyTonemapLayer(BloomSettings& s, const BloomSettings& l, float c) {
  if (HasToneMap(l)) {
    LerpTo(s.toneMapExposureScale, l.toneMapExposureScale, c);
    LerpTo(s.filmicA, l.filmicA, c);
    LerpTo(s.filmicB, l.filmicB, c);
    LerpTo(s.filmicD, l.filmicD, c);
    if (l.autoExposure != 0) {
      LerpTo(s.exposureKey, l.exposureKey, c);
      LerpTo(s.adaptationSpeed, l.adaptationSpeed, c);
    }
  }
  // A layer without tone mapping pulls the amount toward 0, while the curve values above keep what
  // the blend gave them.
  LerpTo(s.toneMapAmount, HasToneMap(l) ? l.toneMapAmount : 0.0f, c);
  LerpTo(s.exposureStops, l.exposureStops, c);
  LerpTo(s.whitePoint, l.whitePoint, c);
  LerpTo(s.bloomIntensity, l.bloomIntensity, c);
  LerpTo(s.adaptationMin, l.adaptationMin, c);
  LerpTo(s.adaptationMax, l.adaptationMax, c);
}

// A layer's data laid over a zero block from byte `start`.
BloomSettings LayerBlock(const uint8_t* data, uint32_t start, uint32_t bytes) {
  // Bytes the layer does not supply read as 0. `start` + `bytes` must stay within BloomSettings;
  // tone-map data begins with the block's byte 120, so it is copied to that offset.
  BloomSettings block = {};
  memcpy(reinterpret_cast<uint8_t*>(&block) + start, data, bytes);
  return block;
}

}  // namespace

// With both angles 0 the row is (0, 1, 0), so the sun lies where the camera basis turns that axis.
Quaternion SunRotationFromAngles(float yawDegrees, float pitchDegrees, const Matrix& cameraBasis) {
  const Euler angles = {yawDegrees * kRadiansPerDegree, 0.0f, -pitchDegrees * kRadiansPerDegree, kEulerOrderDefault};
  Matrix rotation;
  rotation.FromEuler(angles);
  const Vector3 row = {rotation.m[1][0], rotation.m[1][1], rotation.m[1][2], 0.0f};
  return RotationToward(TransformVector(row, cameraBasis));
}

BlendedBloomSettings ReadUnitBloom(StreamUnit& unit, const Matrix& cameraBasis) {
  BlendedBloomSettings out;
  if (unit.partSettings == nullptr) return out;
  out.settings = ReadBloomBlock(reinterpret_cast<const UnitEnvironment*>(unit.partSettings)->bloom);
  BloomSettings& s = out.settings;
  // Angles in the block win over a registered sun light, which is looked up only without them.
  if (s.sunFromAngles != 0) {
    out.sunRotation = SunRotationFromAngles(s.sunYaw, s.sunPitch, cameraBasis);
    out.sunWeight = 1.0f;
    return out;
  }
  SunSlot sun;
  if (GetUnitSun(unit, sun, true) && sun.record != nullptr) {
    const Matrix matrix = sun.record->matrix.Get();
    // The sun direction is the opposite of the light matrix's third row.
    out.sunRotation = RotationToward({-matrix.m[2][0], -matrix.m[2][1], -matrix.m[2][2], 0.0f});
    out.sunWeight = sun.weight;
    return out;
  }
  // Clearing the values along with the flag matters: the intensity scale is blended by overall
  // weight, so this unit then pulls its neighbours' shafts down.
  s.shaftsEnabled = 0;
  s.shaftIntensityScale = s.shaftParam = 0.0f;
  return out;
}

BlendedBloomSettings GatherBloomSettings(int32_t streamUnitId, const Matrix& cameraBasis,
                                         const OverrideLayers& scatterBloom, const OverrideLayers& tonemap) {
  BlendedBloomSettings out;
  if (StreamUnit* unit = FindStreamUnit(streamUnitId)) {
    out = ReadUnitBloom(*unit, cameraBasis);
    BloomSums sums = StartSums(out, unit->blendWeight);
    StreamUnit* neighbours[kMaxBlendingNeighbours];
    const uint32_t count = BlendingNeighbours(*unit, neighbours);
    for (uint32_t i = 0; i < count; ++i) {
      // A neighbour without a settings block adds nothing to the sums, so it does not drag the
      // blend toward zero.
      if (neighbours[i]->partSettings == nullptr) continue;
      BlendNeighbour(out, sums, ReadUnitBloom(*neighbours[i], cameraBasis), neighbours[i]->blendWeight);
    }
  }
  // Layer 0 is mixed last and so has the final say: at weight 1 it replaces what the higher layers
  // set in the values it touches.
  for (int32_t layer = kOverrideLayerCount - 1; layer >= 0; --layer) {
    const float c = scatterBloom.weights[layer];
    if (c > 0.0f && scatterBloom.data[layer] != nullptr)
      ApplyScatterBloomLayer(out, LayerBlock(scatterBloom.data[layer], 0, kScatterBloomOverrideBytes), c, cameraBasis);
  }
  for (int32_t layer = kOverrideLayerCount - 1; layer >= 0; --layer) {
    const float c = tonemap.weights[layer];
    if (c > 0.0f && tonemap.data[layer] != nullptr)
      ApplyTonemapLayer(out.settings, LayerBlock(tonemap.data[layer], kTonemapOverrideStart, kTonemapOverrideBytes), c);
  }
  // The mixes above move values but mostly leave the flags alone, so the flags are brought in line
  // only once the values are final.
  RecomputeBloomFlags(out.settings);
  return out;
}

}  // namespace zyn
