/*
 * Turns stored occlusion blocks into one frame's settings. A running weighted mean starts from the
 * camera unit's block and takes in each blending neighbour, then the override layers pull the
 * result their way. Strength and tuning are averaged under separate weights, so a neighbour
 * without occlusion lowers the strength but leaves the tuning alone.
 */
#include "game/render/screen/SSAOSettings.h"

#include <cstring>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "game/render/GraphicsOverrideBlock.h"
#include "game/render/ViewUnits.h"

namespace zyn {
namespace {

constexpr float kNoFadeScale = 100000.0f;

void MoveToward(float& value, float target, float t) { value += (target - value) * t; }

// The five tuning values that follow a block with occlusion.
void LerpTuning(SSAOSettings& s, const SSAOSettings& target, float t) {
  MoveToward(s.aoParam0, target.aoParam0, t);
  MoveToward(s.aoParam1, target.aoParam1, t);
  MoveToward(s.aoParam2, target.aoParam2, t);
  MoveToward(s.aoFadeStart, target.aoFadeStart, t);
  MoveToward(s.aoFadeRange, target.aoFadeRange, t);
}

// On null the output is untouched, so a camera unit without settings keeps the caller's zeros.
const SSAOSettings* StoredBlock(const StreamUnit& unit, SSAOSettings* out) {
  if (unit.partSettings == nullptr) return nullptr;
  *out = ReadSSAOBlock(reinterpret_cast<const UnitEnvironment*>(unit.partSettings)->ambientOcclusion);
  return out;
}

}  // namespace

SSAOSettings ReadSSAOBlock(const uint8_t* block) {
  SSAOSettings settings;
  memcpy(&settings, block, sizeof(settings));
  // Zero strength makes a disabled block count as "none" in the mean and keeps its tuning out of
  // it.
  if (settings.aoEnabled == 0) settings.aoStrength = 0.0f;
  return settings;
}

SSAOSettings GatherSSAOSettings(int32_t streamUnitId, const OverrideLayers& layers) {
  SSAOSettings s = {};
  if (StreamUnit* unit = FindStreamUnit(streamUnitId)) {
    StoredBlock(*unit, &s);
    float sum = unit->blendWeight;
    // The weight behind the tuning so far. While it is 0, the first neighbour with strength gets t
    // = w / (0 + w) = 1 and replaces the tuning outright.
    float tuned = s.aoStrength > 0.0f ? sum : 0.0f;
    StreamUnit* neighbours[kMaxBlendingNeighbours];
    const uint32_t count = BlendingNeighbours(*unit, neighbours);
    for (uint32_t i = 0; i < count; ++i) {
      SSAOSettings n;
      if (StoredBlock(*neighbours[i], &n) == nullptr) continue;
      const float w = neighbours[i]->blendWeight;
      // Own weight 1 at strength 0.8 and a neighbour of weight 1 at 0.4 give t = 0.5 and 0.6; a
      // further weight 2 at 0 gives t = 0.5 and 0.3, the mean over all four weight units.
      MoveToward(s.aoStrength, n.aoStrength, w / (sum + w));
      sum += w;
      if (n.aoStrength > 0.0f) {
        LerpTuning(s, n, w / (tuned + w));
        tuned += w;
      }
    }
  }
  // Layer 0 is applied last, so at weight 1 its strength replaces what the higher layers left.
  for (int32_t layer = kOverrideLayerCount - 1; layer >= 0; --layer) {
    const float c = layers.weights[layer];
    if (!(c > 0.0f) || layers.data[layer] == nullptr) continue;
    SSAOSettings l;
    // This raw copy keeps the strength of a disabled layer, so the flag is tested again when the
    // strength moves.
    memcpy(&l, layers.data[layer], sizeof(l));
    if (l.aoEnabled != 0 || l.aoStrength > SSAOSettings::kLeastStrength) LerpTuning(s, l, c);
    MoveToward(s.aoStrength, l.aoEnabled != 0 ? l.aoStrength : 0.0f, c);
  }
  s.aoEnabled = s.aoStrength > SSAOSettings::kLeastStrength;
  return s;
}

float FadeScale(const SSAOSettings& s) { return s.aoFadeRange != 0.0f ? 1.0f / s.aoFadeRange : kNoFadeScale; }
// Start 50 and range 200 give scale 0.005 and offset -0.25, so depth 150 maps to 0.5. With range 0
// the start plays no part.
float FadeOffset(const SSAOSettings& s) {
  return s.aoFadeRange != 0.0f ? -s.aoFadeStart / s.aoFadeRange : -kNoFadeScale;
}

}  // namespace zyn
