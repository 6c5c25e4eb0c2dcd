/*
 * Turns a light's draw context into a set of yes/no tests, and those tests into an index in its
 * type's block of material variants. GetLightShaderInputs reads the settings, params and render
 * light once, SelectLightShaderEntry walks a fixed order of tests for the type's family, and
 * LightShaderSet::Variants gives the block to index. Both switches must group the types alike, or
 * an index could pass the end of its block.
 */
#include "game/render/lights/LightShaderChoice.h"

#include <algorithm>

#include "engine/render/resources/IRenderLight.h"
#include "engine/world/lights/LightScene.h"

namespace zyn {
namespace {

float AtLeastZero(float v) { return std::max(v, 0.0f); }

uint32_t VolumeEntry(const LightShaderInputs& in) {
  if (in.lowResAlpha) return in.zeroWeights ? 3 : 2;
  if (in.lowResColor) return in.zeroWeights ? 5 : 4;
  if (in.wet) return in.wetProjected ? 1 : 0;
  if (in.separate) return 9;
  if (in.zeroWeights) return 8;
  return in.diffuse ? 6 : 7;
}

uint32_t SpotEntry(const LightShaderInputs& in) {
  if (in.lowResAlpha) return in.shadowMap ? 4 : (in.zeroWeights ? 3 : 2);
  if (in.lowResColor) return in.shadowMap ? 7 : (in.zeroWeights ? 6 : 5);
  if (in.wet) return in.wetProjected ? 1 : 0;
  if (in.separate) return in.shadowMap ? 19 : 20;
  // Shadows are set only in Standard mode, so the low-resolution, wet and separate tests above
  // never hide a shadowed light. With filtering, a shadowed spot takes 18 if it has a shadow map;
  // without one it takes 12 when weight 0 is above 0, else 13.
  if (in.shadows) {
    if (in.filteredShadows) return in.shadowMap ? 18 : (in.diffuse ? 12 : 13);
    return in.shadowMap ? 17 : (in.diffuse ? 10 : 11);
  }
  if (in.shadowMap) return in.diffuse ? 14 : 15;
  if (in.zeroWeights) return 16;
  return in.diffuse ? 8 : 9;
}

uint32_t DirectionalEntry(const LightShaderInputs& in) {
  if (in.lowResAlpha) return in.shadowMap ? 4 : (in.zeroWeights ? 3 : 2);
  if (in.lowResColor) return in.shadowMap ? 7 : (in.zeroWeights ? 6 : 5);
  if (in.wet) return in.wetProjected ? 1 : 0;
  if (in.separate) return 18;
  if (in.shadows) {
    if (in.filteredShadows) return in.shadowMap ? 16 : 15;
    return in.shadowMap ? 14 : 13;
  }
  if (in.shadowMap) return in.diffuse ? 9 : 10;
  if (in.zeroWeights) return 8;
  // The diffuse variant has the higher number here, the reverse of the pair 9 and 10 above.
  return in.diffuse ? 12 : 11;
}

}  // namespace

LightShaderInputs GetLightShaderInputs(const LightDrawContext& context, uint32_t lowResPassMask, uint32_t wetPassMask,
                                       bool filteredShadows) {
  const LightSettings& s = *context.settings;
  const IRenderLight* renderLight = context.light != nullptr ? context.light->GetRenderLight() : nullptr;
  const int32_t mode = context.mode;
  LightShaderInputs in = {};
  in.shadows = renderLight != nullptr && renderLight->AreShadowsActive() && mode == kLightModeStandard;
  // Negative weights count as 0: weights -0.5, 0, 0 set zeroWeights, while 0, 0.3, 0 set neither
  // zeroWeights nor diffuse, which gives a Standard point light entry 7.
  in.zeroWeights = AtLeastZero(s.weight0) == 0.0f && AtLeastZero(s.weight1) == 0.0f && AtLeastZero(s.weight2) == 0.0f;
  in.diffuse = s.weight0 > 0.0f;
  in.shadowMap = context.params->shadowMap != nullptr && s.castsShadowMap != 0;
  in.lowResAlpha = mode == kLightModeLowResAlpha && lowResPassMask != 0;
  // Without a wet pass a Wet light falls through to the variants below the mode tests, and never
  // to the shadowed ones, since those need Standard mode.
  in.wet = mode == kLightModeWet && wetPassMask != 0;
  in.wetProjected = in.wet && s.hasProjection != 0;
  in.lowResColor = mode == kLightModeLowResColor;
  in.separate = mode == kLightModeSeparateBuffer;
  in.filteredShadows = filteredShadows;
  return in;
}

uint32_t SelectLightShaderEntry(int32_t type, const LightShaderInputs& in) {
  switch (type) {
    case kLightSpot:
      return SpotEntry(in);
    case kLightDirectional:
    case kLightDeferredDirectional:
      return DirectionalEntry(in);
    default:
      // Capsule, half-capsule and box lights share the point light's numbering.
      return VolumeEntry(in);
  }
}

Material* const* LightShaderSet::Variants(int32_t type, uint32_t* count) const {
  switch (type) {
    case kLightSpot:
      *count = kSpotLightVariants;
      return spot;
    case kLightDirectional:
    case kLightDeferredDirectional:
      *count = kDirectionalLightVariants;
      return directional;
    case kLightCapsule:
      *count = kVolumeLightVariants;
      return capsule;
    case kLightHalfCapsule:
      *count = kVolumeLightVariants;
      return halfCapsule;
    case kLightBox:
      *count = kVolumeLightVariants;
      return box;
    default:
      *count = kVolumeLightVariants;
      return point;
  }
}

}  // namespace zyn
