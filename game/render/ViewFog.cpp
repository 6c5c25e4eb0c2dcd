/*
 * Builds a view's fog in three ordered steps. AddFogContribution sums the zones' weighted halves
 * and gathers the weight of those that are off, NormaliseFogHalves scales the sums up by that off
 * weight, and MixFogLayers blends the override layers over the result. FogSettingsOf then copies
 * the halves into the scene's record. The state lives in the view, and the first step adds to
 * whatever the view already holds.
 */
#include "game/render/ViewFog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/render/GameRenderView.h"
#include "game/render/GraphicsOverride.h"
#include "game/render/GraphicsOverrideBlock.h"

namespace zyn {
namespace {

constexpr float kFogByteLimit = 255.0f;
constexpr uint32_t kFogByteMask = 0xFFu;

float Byte(uint32_t word, uint32_t shift) { return static_cast<float>(word >> shift & kFogByteMask) / kFogByteLimit; }

// Adds the weighted half: colour and table saturate at 255, the values at the largest float.
void AccumulateHalf(FogHalf& sum, const FogHalf& half, float weight, float raise) {
  sum.enabled = 1;
  sum.colour = AddScaledColor(sum.colour, half.colour, weight);
  sum.a = AddScaledDistance(sum.a, half.a + raise, weight);
  sum.b = AddScaledDistance(sum.b, half.b + raise, weight);
  AddScaledTable(sum.table, half.table, weight);
}

uint32_t LerpColour(uint32_t from, uint32_t to, float t) {
  const Vector4 mixed = LerpVector(UnpackColour(from), UnpackColour(to), t);
  return PackColour(mixed.x, mixed.y, mixed.z, mixed.w);
}

// A layer whose half is off fades the table and the colour but leaves the enabled flag, a and b as
// they were; its own a and b are not read.
void MixHalf(FogHalf& half, const FogHalf& layer, float weight, float raise) {
  if (layer.enabled == 0) {
    static constexpr uint8_t kNoFog[FogHalf::kTableSize] = {};
    LerpTable(half.table, kNoFog, weight);
    half.colour = LerpColour(half.colour, 0, weight);
    return;
  }
  // The half is on from here even if no zone enabled it; a and b then blend from the values the
  // view held.
  half.enabled = 1;
  LerpTable(half.table, layer.table, weight);
  half.a = BlendLerp(half.a, layer.a + raise, weight);
  half.b = BlendLerp(half.b, layer.b + raise, weight);
  half.colour = LerpColour(half.colour, layer.colour, weight);
}

}  // namespace

uint32_t PackColour(float r, float g, float b, float a) {
  return ColourToByte(a) << 24 | ColourToByte(r) << 16 | ColourToByte(g) << 8 | ColourToByte(b);
}

Vector4 UnpackColour(uint32_t word) { return {Byte(word, 16), Byte(word, 8), Byte(word, 0), Byte(word, 24)}; }

Vector4 LerpVector(const Vector4& a, const Vector4& b, float t) {
  return {BlendLerp(a.x, b.x, t), BlendLerp(a.y, b.y, t), BlendLerp(a.z, b.z, t), BlendLerp(a.w, b.w, t)};
}

void LerpTable(uint8_t (&table)[FogHalf::kTableSize], const uint8_t (&target)[FogHalf::kTableSize], float t) {
  for (uint32_t i = 0; i < FogHalf::kTableSize; ++i) {
    // With t 0.5, entry 0 and target 255 the mix is 127.5, which rounds to 128. The clamp keeps
    // the cast within a byte when t lies outside 0..1.
    const float mixed = std::round(t * float(target[i]) + (1.0f - t) * float(table[i]));
    table[i] = static_cast<uint8_t>(std::clamp(mixed, 0.0f, kFogByteLimit));
  }
}

void AddFogContribution(GameRenderView& view, const FogBlock& fog, float weight, const Vector3& origin) {
  // The raise is added before the weighting, so a zone at weight 0.25 contributes a quarter of its
  // origin's height too.
  const float raises[FogBlock::kHalfCount] = {0.0f, origin.z};
  for (int half = 0; half < FogBlock::kHalfCount; ++half) {
    if (fog.halves[half].enabled != 0)
      AccumulateHalf(view.fog.halves[half], fog.halves[half], weight, raises[half]);
    else
      view.fogOffWeights[half] += weight;
  }
  view.fogRange.end = std::max(view.fogRange.end, view.fog.halves[0].b);
}

void NormaliseFogHalves(GameRenderView& view) {
  for (int half = 0; half < FogBlock::kHalfCount; ++half) {
    const float off = view.fogOffWeights[half];
    if (!(off > 0.0f && off < 1.0f)) continue;
    // An off weight of 0.25 gives k = 1/3, and sum + sum/3 equals sum/0.75. The range check above
    // keeps the divisor from reaching zero.
    const float k = off / (1.0f - off);
    FogHalf& sum = view.fog.halves[half];
    sum.colour = AddScaledColor(sum.colour, sum.colour, k);
    sum.a = AddScaledDistance(sum.a, sum.a, k);
    sum.b = AddScaledDistance(sum.b, sum.b, k);
  }
}

void MixFogLayers(GameRenderView& view, const OverrideLayers& layers, float secondHalfHeight) {
  // Layer 0 is mixed last and so counts most: with layers 3 and 0 both at 0.5, a quarter of the
  // earlier fog, a quarter of layer 3 and half of layer 0 remain.
  for (int32_t layer = kOverrideLayerCount - 1; layer >= 0; --layer) {
    const float weight = layers.weights[layer];
    if (!(weight > 0.0f) || layers.data[layer] == nullptr) continue;
    FogBlock data;
    memcpy(&data, layers.data[layer], sizeof(data));
    MixHalf(view.fog.halves[0], data.halves[0], weight, 0.0f);
    MixHalf(view.fog.halves[1], data.halves[1], weight, secondHalfHeight);
  }
}

FogVolume FogSettingsOf(const GameRenderView& view) {
  const FogHalf& first = view.fog.halves[0];
  const FogHalf& second = view.fog.halves[1];
  FogVolume record;
  record.enabled = 1;
  record.color = first.colour;
  record.start = first.a;
  record.end = first.b;
  memcpy(record.tableA, first.table, sizeof(record.tableA));
  record.secondStart = second.a;
  record.secondEnd = second.b;
  memcpy(record.tableB, second.table, sizeof(record.tableB));
  return record;
}

}  // namespace zyn
