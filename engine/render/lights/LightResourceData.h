#pragma once
// The loaded form of a light resource: a 468-byte design-data record whose first 432 bytes
// are the light's type data (engine/instance/units/LightDescriptor.h) and whose next word
// holds the light resource made from it. The named offsets are the fields the render side
// reads; the resource copies the record whole.

#include <cstdint>

#include "engine/instance/units/LightDescriptor.h"

namespace zyn {

inline constexpr uint32_t kLightResourceDataSize = 468;
/// Where the record keeps the light resource made from it.
inline constexpr uint32_t kLightResourceWordOffset = 432;
static_assert(sizeof(LightTypeData) == kLightResourceWordOffset);
static_assert(kLightResourceWordOffset + 4 <= kLightResourceDataSize);

enum LightType : uint32_t {
  kLightTypePoint = 0,
  kLightTypeSpot = 1,
  kLightTypeDirectional = 2,
  kLightTypeSpotAngled = 4,     // keeps spot angles like a spot
  kLightTypeProjectorWide = 6,  // scaled like a directional light's projector
};

namespace light_data {
inline constexpr uint32_t kType = 0;
inline constexpr uint32_t kRange = 4;
inline constexpr uint32_t kIntensity = 8;
inline constexpr uint32_t kSpotInner = 12;
inline constexpr uint32_t kSpotOuter = 16;
inline constexpr uint32_t kSpotSourceWidth = 20;
inline constexpr uint32_t kColour = 24;
inline constexpr uint32_t kFalloff = 27;
inline constexpr uint32_t kFalloffBytes = 255;
inline constexpr uint32_t kFlickerAnimated = 283;
inline constexpr uint32_t kFlickerRandomPhase = 284;
inline constexpr uint32_t kFlickerPeriod = 288;
inline constexpr uint32_t kFlickerCurve = 292;
inline constexpr uint32_t kHasProjector = 296;
inline constexpr uint32_t kProjectorTexture = 300;
inline constexpr uint32_t kProjectorSize = 304;
inline constexpr uint32_t kProjectorRotationSpeed = 308;
inline constexpr uint32_t kProjectorScrollU = 312;
inline constexpr uint32_t kProjectorScrollV = 316;
inline constexpr uint32_t kCastsShadows = 320;
inline constexpr uint32_t kProjectorWobble = 332;
/// Per axis x, y, z: sine amplitude, sine frequency, cosine amplitude, cosine frequency.
inline constexpr uint32_t kPositionWobble = 336;
/// Per axis x, y, z: minimum and maximum degrees, speed, randomness.
inline constexpr uint32_t kRotation = 384;
}  // namespace light_data

static_assert(offsetof(LightTypeData, falloff) == light_data::kFalloff);
static_assert(offsetof(LightTypeData, bytes) == light_data::kFlickerAnimated);
static_assert(offsetof(LightTypeData, wordA) == light_data::kFlickerPeriod);
static_assert(offsetof(LightTypeData, wordB) == light_data::kFlickerCurve);
static_assert(offsetof(LightTypeData, wordC) == light_data::kHasProjector);
static_assert(offsetof(LightTypeData, fiveWords) == light_data::kProjectorTexture);
static_assert(offsetof(LightTypeData, specular) == light_data::kCastsShadows);
static_assert(offsetof(LightTypeData, byte686) == light_data::kProjectorWobble);
static_assert(offsetof(LightTypeData, sixWords) == light_data::kPositionWobble);
static_assert(light_data::kRotation + 3 * 4 * 4 == sizeof(LightTypeData));

/// Entries of a light's flicker curve and falloff table.
inline constexpr uint32_t kLightCurveEntries = 256;

}  // namespace zyn
