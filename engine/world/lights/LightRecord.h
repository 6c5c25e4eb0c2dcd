#pragma once
// The record of one world light: placed lights live in the unit file, dynamic lights are
// built at run time. The world light manager registers each in a slot and makes its scene
// light; the run-time words written back into a placed record (scene light, unit) are
// 32-bit words, so scene lights come from the low heap.
//
//   zyn::LightRecord record = {};
//   record.radius = 4.0f;
//   int32_t slot = zyn::GetWorldLightManager().AddLight(record, true);

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/units/UnitDataCheck.h"

namespace zyn {

class ISceneLight;
class RenderTexture;
struct StreamUnit;

/// A matrix as the light record keeps it: rows of floats on a 4-byte boundary, as loaded
/// records are laid out.
struct LightMatrix {
  float m[4][4];

  Matrix Get() const {
    Matrix out;
    std::memcpy(out.m, m, sizeof m);
    return out;
  }
  void Set(const Matrix& matrix) { std::memcpy(m, matrix.m, sizeof m); }
};

struct LightRecord {
  static constexpr int32_t kTypeDirectional = 2;
  static constexpr int32_t kTypeBox = 5;
  static constexpr int32_t kTypeNoRange = 6;
  static constexpr uint32_t kFalloffSteps = 256;
  /// Bits of `modeFlags`.
  static constexpr uint8_t kLitInPlay = 0x1;
  static constexpr uint8_t kLitInCinematics = 0x2;
  /// `placementMode` values.
  static constexpr uint8_t kPlacementOwnCell = 1;
  static constexpr uint8_t kPlacementAttached = 2;
  static constexpr uint8_t kPlacementWithWords = 3;

  LightMatrix matrix;                 // +0: row 3 is the position
  LightMatrix relative;               // +64: offset from the followed marker
  uint8_t relativeStored;             // +128
  uint8_t pad129[3];
  Ptr32<const char> name;             // +132
  int32_t slot;                       // +136: -1 while not registered
  Ptr32<ISceneLight> sceneLight;       // +140
  Ptr32<StreamUnit> unit;             // +144
  uint8_t dynamic;                    // +148
  uint8_t pad149;
  uint16_t descriptorWord;            // +150
  uint8_t attached;                   // +152
  uint8_t keepsOffset;                // +153
  uint16_t followedIntroId;           // +154
  uint16_t followedPart;              // +156
  uint8_t markerReference[6];         // +158
  uint8_t disabled;                   // +164
  uint8_t globalCellGroup;            // +165
  uint16_t group;                     // +166
  uint16_t unitLightUnit;             // +168
  uint8_t unitLightIndex;             // +170
  uint8_t pad171;
  uint8_t distanceFade;               // +172
  uint8_t distanceFadeReversed;       // +173
  uint8_t pad174[2];
  float fadeStart;                    // +176
  float fadeRange;                    // +180
  uint8_t modeFlags;                  // +184
  uint8_t pad185[3];
  float effectiveRangeScale;          // +188
  float rangeScale;                   // +192: the light settings' scale of radius and sizes
  int32_t type;                       // +196: LightType of the render side
  int32_t mode;                       // +200: LightDrawMode of the render side
  float radius;                       // +204
  float intensity;                    // +208
  uint32_t typeWords[3];              // +212
  float extents[6];                   // +224: box inner and falloff sizes, x, y, z interleaved
  float separateValues[2];            // +248: shader values of separate-buffer lights
  float separateFadeInTime;           // +256: seconds
  float separateFadeIn;               // +260: progress, 0 to 1
  uint8_t hasProjection;              // +264: wet lights project a texture
  uint8_t pad265[3];
  Ptr32<RenderTexture> projectionTexture;  // +268
  float projectionValue;              // +272
  float lowResIntensity;              // +276
  uint8_t colour[3];                  // +280
  uint8_t falloff[kFalloffSteps];     // +283
  uint8_t pad539;
  float weight0;                      // +540: also weighs the light in the ambient probe
  float weight1;                      // +544
  float weight2;                      // +548
  float weight3;                      // +552
  float weight4;                      // +556
  uint8_t typeBytes[2];               // +560
  uint8_t pad562[2];
  uint32_t typeWordsB[3];             // +564
  float typeFloats[5];                // +576
  uint8_t specular;                   // +596
  uint8_t coneByte;                   // +597
  uint8_t pad598[2];
  float coneFloats[3];                // +600
  uint32_t typeWordC;                 // +612
  uint8_t sceneBytes[2];              // +616
  uint8_t castsShadowMap;             // +618
  uint8_t pad619;
  float shadowFloats[3];              // +620
  float projection[4];                // +632
  float capsuleHalfLength;            // +648: before rangeScale
  float fadeDistance;                 // +652: beyond it a light draws at low resolution
  uint8_t wantsView;                  // +656
  uint8_t fadeDistanceEnabled;        // +657
  uint8_t pad658[2];
  uint32_t viewWords[2];              // +660
  uint16_t tintIndex;                 // +668
  uint8_t renderFlags[2];             // +670
  uint8_t descriptorFlags;            // +672
  uint8_t placementMode;              // +673
  uint8_t pad674[2];
  uint32_t placementWords[2];         // +676
  uint8_t renderFlagsB[2];            // +684
  uint8_t typeByte;                   // +686
  uint8_t pad687;
  uint32_t typeWordsD[6];             // +688
  uint32_t typeWordsE[18];            // +712
  float savedIntensity;               // +784
  uint8_t savedColour[3];             // +788
  uint8_t pad791;
  float savedRangeScale;              // +792
  uint8_t pad796[4];
};

static_assert(sizeof(LightRecord) == 800 && sizeof(LightRecord) == kUnitLightRecordSize);
static_assert(alignof(LightRecord) == 4);
static_assert(offsetof(LightRecord, slot) == 136 && offsetof(LightRecord, sceneLight) == 140 &&
              offsetof(LightRecord, unit) == 144 && offsetof(LightRecord, disabled) == 164);
static_assert(offsetof(LightRecord, modeFlags) == 184 && offsetof(LightRecord, type) == 196 &&
              offsetof(LightRecord, radius) == 204 && offsetof(LightRecord, extents) == 224);
static_assert(offsetof(LightRecord, colour) == 280 && offsetof(LightRecord, falloff) == 283 &&
              offsetof(LightRecord, typeBytes) == 560 && offsetof(LightRecord, specular) == 596);
static_assert(offsetof(LightRecord, projection) == 632 && offsetof(LightRecord, wantsView) == 656 &&
              offsetof(LightRecord, tintIndex) == 668 && offsetof(LightRecord, placementWords) == 676);
static_assert(offsetof(LightRecord, mode) == 200 && offsetof(LightRecord, separateValues) == 248 &&
              offsetof(LightRecord, projectionTexture) == 268 && offsetof(LightRecord, lowResIntensity) == 276 &&
              offsetof(LightRecord, weight0) == 540 && offsetof(LightRecord, weight4) == 556);
static_assert(offsetof(LightRecord, castsShadowMap) == 618 && offsetof(LightRecord, capsuleHalfLength) == 648 &&
              offsetof(LightRecord, fadeDistance) == 652 && offsetof(LightRecord, fadeDistanceEnabled) == 657);
static_assert(offsetof(LightRecord, renderFlagsB) == 684 && offsetof(LightRecord, typeWordsE) == 712 &&
              offsetof(LightRecord, savedIntensity) == 784 && offsetof(LightRecord, savedRangeScale) == 792);

/// Colour bytes to the 0..1 range.
inline constexpr float kLightColourScale = 1.0f / 255.0f;

/// The offset of the parameters a dynamic light may be made with, and their size.
inline constexpr size_t kDynamicLightParametersOffset = offsetof(LightRecord, disabled);
inline constexpr size_t kDynamicLightParametersSize = 632;
static_assert(kDynamicLightParametersOffset + kDynamicLightParametersSize <= sizeof(LightRecord));

}  // namespace zyn
