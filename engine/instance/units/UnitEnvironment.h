#pragma once
// A unit's environment (read in place from the part block of its settings) and the
// portal blend records that say how far from each portal a neighbour's environment starts
// to show.

#include <cstddef>
#include <cstdint>

namespace zyn {

/// The environment of a unit: fog comes from its settings, everything else from here.
struct UnitEnvironment {
  static constexpr int kLightVectorCount = 9;
  static constexpr uint32_t kPostProcessBytes = 544;
  static constexpr uint32_t kAmbientOcclusionBytes = 48;
  static constexpr uint32_t kRangeBytes = 16;
  static constexpr uint32_t kColourVignetteBytes = 48;
  static constexpr uint32_t kColourCorrectionBytes = 2224;
  static constexpr uint32_t kMotionBlurBytes = 40;
  static constexpr uint32_t kBloomBytes = 176;

  uint8_t ambient[3];                 // +0 red, green, blue
  uint8_t reserved3;
  float ambientIntensity;             // +4
  uint8_t postProcess[kPostProcessBytes];  // +8 handed to the renderer whole
  uint8_t reserved552[8];
  // The screen effects' blocks, read whole by their effects.
  uint8_t ambientOcclusion[kAmbientOcclusionBytes];  // +560
  uint8_t depthBlurRange[kRangeBytes];               // +608
  uint8_t blurVignetteRange[kRangeBytes];            // +624
  uint8_t colourVignette[kColourVignetteBytes];      // +640
  uint8_t colourCorrection[kColourCorrectionBytes];  // +688
  uint8_t motionBlur[kMotionBlurBytes];              // +2912
  uint8_t cutTest;                                   // +2952
  uint8_t reserved2953[3];
  float cutTestValues[2];                            // +2956, +2960
  uint8_t bloom[kBloomBytes];                        // +2964
  uint8_t thirdColour[3];             // +3140
  uint8_t reserved3143;
  float thirdPair[2];                 // +3144 stored second component first
  float thirdQuad[4];                 // +3152 stored last component first
  uint8_t reserved3168[4];
  uint8_t hasSecondAmbient;           // +3172 0: the second ambient is half the ambient
  uint8_t secondAmbient[3];           // +3173
  float secondAmbientIntensity;       // +3176
  float lightVectors[kLightVectorCount][3];  // +3180
  float lightVectorScale;             // +3288
  uint8_t unitLightColour[3];         // +3292 the unit light's red, green, blue
  uint8_t reserved3295;
  float unitLightPitch;               // +3296 degrees
  float unitLightHeading;             // +3300 degrees
  uint8_t unitLightFollowsCamera;     // +3304 1: the light's x and y follow the camera's view
  uint8_t reserved3305[3];
  // The unit's level-of-detail value: the models' detail scale while the player is in the
  // unit, blended toward its neighbours' by their weights. Not above 0: none given (1).
  float lodValue;                     // +3308
};
static_assert(offsetof(UnitEnvironment, ambientIntensity) == 4 && offsetof(UnitEnvironment, postProcess) == 8);
static_assert(offsetof(UnitEnvironment, ambientOcclusion) == 560 && offsetof(UnitEnvironment, depthBlurRange) == 608);
static_assert(offsetof(UnitEnvironment, blurVignetteRange) == 624 && offsetof(UnitEnvironment, colourVignette) == 640);
static_assert(offsetof(UnitEnvironment, colourCorrection) == 688 && offsetof(UnitEnvironment, motionBlur) == 2912);
static_assert(offsetof(UnitEnvironment, cutTest) == 2952 && offsetof(UnitEnvironment, cutTestValues) == 2956);
static_assert(offsetof(UnitEnvironment, bloom) == 2964);
static_assert(offsetof(UnitEnvironment, thirdColour) == 3140 && offsetof(UnitEnvironment, thirdPair) == 3144);
static_assert(offsetof(UnitEnvironment, thirdQuad) == 3152 && offsetof(UnitEnvironment, hasSecondAmbient) == 3172);
static_assert(offsetof(UnitEnvironment, secondAmbient) == 3173 && offsetof(UnitEnvironment, secondAmbientIntensity) == 3176);
static_assert(offsetof(UnitEnvironment, lightVectors) == 3180 && offsetof(UnitEnvironment, lightVectorScale) == 3288);
static_assert(offsetof(UnitEnvironment, unitLightColour) == 3292 && offsetof(UnitEnvironment, unitLightPitch) == 3296);
static_assert(offsetof(UnitEnvironment, unitLightHeading) == 3300);
static_assert(offsetof(UnitEnvironment, unitLightFollowsCamera) == 3304);
static_assert(offsetof(UnitEnvironment, lodValue) == 3308 && sizeof(UnitEnvironment) == 3312);

/// How near a neighbour's portal its environment blends in (32 bytes).
struct UnitPortalBlend {
  uint8_t reserved0[2];
  uint16_t unitId;                    // +2 the neighbour
  uint8_t reserved4[12];
  float blendDistance;                // +16
  uint8_t reserved20[12];
};
static_assert(sizeof(UnitPortalBlend) == 32);
static_assert(offsetof(UnitPortalBlend, unitId) == 2 && offsetof(UnitPortalBlend, blendDistance) == 16);

}  // namespace zyn
