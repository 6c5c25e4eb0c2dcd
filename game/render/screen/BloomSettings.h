#pragma once
// The bloom, light-shaft and tone-mapping settings as level data stores them (the 176-byte
// block at byte 2964 of a unit's settings), how one unit's block is read before blending, and
// the tone-mapping constants the composite and the view's exposure take from the blend.
//
//   zyn::BloomSettings settings = zyn::ReadBloomBlock(environment.bloom);
//   ... blend neighbours and override layers ...
//   zyn::RecomputeBloomFlags(settings);
//   const zyn::ToneMapConstants tone = zyn::ComputeToneMapConstants(settings);

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// Little-endian as stored; flag bytes are followed by three unread bytes.
struct BloomSettings {
  static constexpr uint32_t kBrightParams = 5;
  static constexpr uint32_t kStoredBytes = 176;

  uint8_t sunFromAngles;            // +0 the sun comes from the angles, else from the unit's sun light
  uint8_t reserved1[3];
  float sunYaw;                     // +4 degrees
  float sunPitch;                   // +8 degrees
  float brightParams[kBrightParams];  // +12
  uint8_t shaftsEnabled;            // +32 recomputed after blending
  uint8_t reserved33[3];
  float shaftLength;                // +36
  float shaftIntensityScale;        // +40
  float shaftParam;                 // +44
  float shaftDecay;                 // +48
  uint8_t bloomEnabled;             // +52 recomputed after blending
  uint8_t reserved53[3];
  float bloomTint[3];               // +56 red, green, blue
  float quarterBlurSigma;           // +68
  float eighthBlurSigma;            // +72
  float bloomReserved0;             // +76 blended, not read
  float quarterBlurVerticalScale;   // +80
  float eighthBlurVerticalScale;    // +84
  float bloomReserved1;             // +88
  float quarterThresholdLow;        // +92
  float quarterThresholdHigh;       // +96
  float eighthThresholdLow;         // +100
  float eighthThresholdHigh;        // +104
  float bloomReserved2;             // +108
  float bloomReserved3;             // +112
  float sharedShaderValue;          // +116 pixel constant 7.w every frame
  float exposureStops;              // +120 exposure = 2^stops
  float whitePoint;                 // +124
  float bloomIntensity;             // +128
  float adaptationMin;              // +132
  float adaptationMax;              // +136
  uint8_t autoExposure;             // +140
  uint8_t reserved141[3];
  float exposureKey;                // +144
  float adaptationSpeed;            // +148 per second
  uint8_t toneMapEnabled;           // +152 recomputed after blending
  uint8_t reserved153[3];
  float toneMapExposureScale;       // +156
  float filmicA;                    // +160
  float filmicB;                    // +164
  float filmicD;                    // +168
  float toneMapAmount;              // +172 0..1
};
static_assert(sizeof(BloomSettings) == BloomSettings::kStoredBytes);
static_assert(offsetof(BloomSettings, brightParams) == 12 && offsetof(BloomSettings, shaftsEnabled) == 32);
static_assert(offsetof(BloomSettings, shaftDecay) == 48 && offsetof(BloomSettings, bloomEnabled) == 52);
static_assert(offsetof(BloomSettings, quarterBlurSigma) == 68 && offsetof(BloomSettings, quarterThresholdLow) == 92);
static_assert(offsetof(BloomSettings, sharedShaderValue) == 116 && offsetof(BloomSettings, exposureStops) == 120);
static_assert(offsetof(BloomSettings, autoExposure) == 140 && offsetof(BloomSettings, adaptationSpeed) == 148);
static_assert(offsetof(BloomSettings, toneMapEnabled) == 152 && offsetof(BloomSettings, toneMapAmount) == 172);

/// One unit's block (kStoredBytes bytes) as blending starts from it: a switched-off bloom has
/// no tint, switched-off shafts no strength or constant, a switched-off tone map no amount.
BloomSettings ReadBloomBlock(const uint8_t* block);

/// The flags that follow from the blended values: bloom with any tint above 0, shafts with
/// both their scale and constant above 0, tone mapping with an amount above 0.
void RecomputeBloomFlags(BloomSettings& settings);

/// What the blend gives the exposure and the fixed-exposure composite.
struct ToneMapConstants {
  float exposureScale;  ///< 2^exposureStops
  /// The view's exposure and its adaptation pair (GameRender::SetExposure's value, b and c).
  float viewExposure;
  float adaptationOffset;
  float adaptationRange;
  Vector4 t0, t1, t2;  ///< the composite's curve constants
};

/// 1 / value, or 0 for a zero value: a divisor from data never makes an infinite constant.
inline float ReciprocalOrZero(float value) { return value != 0.0f ? 1.0f / value : 0.0f; }

/// The filmic curve (x (A x + 0.1 B) + 0.02 D) / (x (A x + B) + 0.3 D) - 0.02 / 0.3; 0 where
/// its denominator is 0.
float FilmicCurve(float x, float a, float b, float d);

/// The constants of the blended settings. Every divisor comes from data: a zero white point,
/// curve value at it or denominator gives a zero constant rather than an infinite one.
ToneMapConstants ComputeToneMapConstants(const BloomSettings& settings);

}  // namespace zyn
