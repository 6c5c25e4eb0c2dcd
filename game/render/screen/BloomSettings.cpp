/*
 * Turns a unit's stored bloom bytes into settings that can be blended, then turns the blended
 * result into flags and shader constants. Values of switched-off effects are zeroed on reading, so
 * a blend can take them as no contribution, and the flags are derived again from the blended
 * numbers afterwards. The tone-mapping constants must therefore be computed from the blend, not
 * from one unit's block.
 */
#include "game/render/screen/BloomSettings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

constexpr float kCurveToeNumerator = 0.02f;
constexpr float kCurveToeDenominator = 0.3f;
constexpr float kCurveLinear = 0.1f;
constexpr float kSmallestAdaptationRange = 0.001f;
// This is -0.02 / 0.3, the term FilmicCurve subtracts, precomputed for the composite. Change it
// together with the two toe constants.
constexpr float kCurveOffset = -0.06666666f;

}  // namespace

BloomSettings ReadBloomBlock(const uint8_t* block) {
  BloomSettings settings;
  memcpy(&settings, block, sizeof(settings));
  if (settings.bloomEnabled == 0) std::fill(std::begin(settings.bloomTint), std::end(settings.bloomTint), 0.0f);
  if (settings.shaftsEnabled == 0) settings.shaftIntensityScale = settings.shaftParam = 0.0f;
  if (settings.toneMapEnabled == 0) settings.toneMapAmount = 0.0f;
  return settings;
}

void RecomputeBloomFlags(BloomSettings& settings) {
  settings.shaftsEnabled = settings.shaftIntensityScale > 0.0f && settings.shaftParam > 0.0f;
  settings.bloomEnabled =
      settings.bloomTint[0] > 0.0f || settings.bloomTint[1] > 0.0f || settings.bloomTint[2] > 0.0f;
  settings.toneMapEnabled = settings.toneMapAmount > 0.0f;
}

float FilmicCurve(float x, float a, float b, float d) {
  const float denominator = x * (a * x + b) + kCurveToeDenominator * d;
  // With x and d both 0 the quotient would be 0 / 0, so the curve returns 0 there.
  if (denominator == 0.0f) return 0.0f;
  return (x * (a * x + kCurveLinear * b) + kCurveToeNumerator * d) / denominator -
         kCurveToeNumerator / kCurveToeDenominator;
}

ToneMapConstants ComputeToneMapConstants(const BloomSettings& s) {
  ToneMapConstants c;
  const float w = s.whitePoint;
  c.exposureScale = Pow(2.0f, s.exposureStops);
  c.viewExposure = c.exposureScale * ReciprocalOrZero(w);
  c.adaptationOffset = s.adaptationMin + 1.0f;
  // Equal limits give 1 / 0.001 = 1000, and so do reversed ones, whose negative difference is
  // raised to the same minimum.
  c.adaptationRange = 1.0f / std::max(s.adaptationMax - s.adaptationMin, kSmallestAdaptationRange);
  const float curveAtWhite = FilmicCurve(w, s.filmicA, s.filmicB, s.filmicD);
  c.t0 = {s.toneMapExposureScale * c.exposureScale, ReciprocalOrZero(curveAtWhite), 1.0f - s.toneMapAmount,
          s.toneMapAmount};
  c.t1 = {w, s.filmicA, s.filmicB, s.filmicD * kCurveToeDenominator};
  c.t2 = {s.filmicB * kCurveLinear, s.filmicD * kCurveToeNumerator, kCurveOffset, 0.0f};
  return c;
}

}  // namespace zyn
