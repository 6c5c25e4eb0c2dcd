// The stored bloom block as blending starts from it, the flags that follow a blend, and the
// tone-mapping constants with their guarded divisors.
#include "game/render/screen/BloomSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace bloom_settings_test {

using zyn::BloomSettings;

// Every part is switched on and holds non-zero values, so a test can clear one switch and see
// exactly which values fall to zero. The tests change a copy, never a shared block.
BloomSettings Stored() {
  BloomSettings s = {};
  s.bloomEnabled = 1;
  s.bloomTint[0] = 0.5f;
  s.bloomTint[1] = 0.25f;
  s.bloomTint[2] = 0.125f;
  s.shaftsEnabled = 1;
  s.shaftIntensityScale = 2.0f;
  s.shaftParam = 3.0f;
  s.toneMapEnabled = 1;
  s.toneMapAmount = 0.75f;
  s.exposureStops = 1.0f;
  s.whitePoint = 4.0f;
  s.filmicA = 0.22f;
  s.filmicB = 0.3f;
  s.filmicD = 0.2f;
  s.toneMapExposureScale = 1.5f;
  s.adaptationMin = 0.5f;
  s.adaptationMax = 2.5f;
  return s;
}

TEST(BloomSettingsTest, ASwitchedOffPartOfAStoredBlockStartsTheBlendAtZero) {
  struct Case {
    uint8_t bloom, shafts, tone;
  };
  // All on, each part off on its own, then all off: a switch that cleared a neighbour's values
  // would fail in one of the three middle rows.
  const Case cases[] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    BloomSettings stored = Stored();
    stored.bloomEnabled = c.bloom;
    stored.shaftsEnabled = c.shafts;
    stored.toneMapEnabled = c.tone;
    // The block is copied from the front of the struct, so BloomSettings has to start with the
    // stored layout and be at least kStoredBytes long.
    uint8_t block[BloomSettings::kStoredBytes];
    memcpy(block, &stored, sizeof(block));
    const BloomSettings read = zyn::ReadBloomBlock(block);
    EXPECT_EQ(read.bloomTint[1], c.bloom ? 0.25f : 0.0f);
    EXPECT_EQ(read.shaftIntensityScale, c.shafts ? 2.0f : 0.0f);
    EXPECT_EQ(read.shaftParam, c.shafts ? 3.0f : 0.0f);
    EXPECT_EQ(read.toneMapAmount, c.tone ? 0.75f : 0.0f);
    EXPECT_EQ(read.whitePoint, 4.0f) << "the rest is copied";
  }
}

TEST(BloomSettingsTest, TheFlagsFollowTheBlendedValues) {
  BloomSettings s = Stored();
  // The flags are cleared while the values stay non-zero, so the 1s expected below can only come
  // from the values.
  s.bloomEnabled = s.shaftsEnabled = s.toneMapEnabled = 0;
  zyn::RecomputeBloomFlags(s);
  EXPECT_EQ(s.bloomEnabled, 1);
  EXPECT_EQ(s.shaftsEnabled, 1);
  EXPECT_EQ(s.toneMapEnabled, 1);
  s.bloomTint[0] = s.bloomTint[1] = 0.0f;
  // A negative component does not count as tint. The shaft intensity scale stays at 2, which shows
  // that a zero shaftParam alone is enough to switch the shafts off.
  s.bloomTint[2] = -1.0f;
  s.shaftParam = 0.0f;
  s.toneMapAmount = 0.0f;
  zyn::RecomputeBloomFlags(s);
  EXPECT_EQ(s.bloomEnabled, 0) << "no tint above 0";
  EXPECT_EQ(s.shaftsEnabled, 0) << "a constant of 0";
  EXPECT_EQ(s.toneMapEnabled, 0);
}

TEST(BloomSettingsTest, TheToneMappingConstantsFollowTheCurveAtTheWhitePoint) {
  const BloomSettings s = Stored();
  const zyn::ToneMapConstants c = zyn::ComputeToneMapConstants(s);
  const float a = 0.22f, b = 0.3f, d = 0.2f, w = 4.0f;
  // With the stored numbers this is 3.644 / 4.78 - 0.0667, about 0.6957, so t0.y below is about
  // 1.437.
  const float curve = (w * (a * w + 0.1f * b) + 0.02f * d) / (w * (a * w + b) + 0.3f * d) - 0.02f / 0.3f;
  // One exposure stop doubles the scale, and the view exposure divides that by the white point: 2
  // / 4 = 0.5.
  EXPECT_FLOAT_EQ(c.exposureScale, 2.0f);
  EXPECT_FLOAT_EQ(c.viewExposure, 2.0f / w);
  EXPECT_FLOAT_EQ(c.adaptationOffset, 1.5f);
  // The reciprocal of the adaptation span: 1 / (2.5 - 0.5).
  EXPECT_FLOAT_EQ(c.adaptationRange, 0.5f);
  EXPECT_FLOAT_EQ(c.t0.x, 3.0f);
  EXPECT_FLOAT_EQ(c.t0.y, 1.0f / curve);
  EXPECT_FLOAT_EQ(c.t0.z, 0.25f);
  EXPECT_FLOAT_EQ(c.t0.w, 0.75f);
  EXPECT_FLOAT_EQ(c.t1.x, w);
  EXPECT_FLOAT_EQ(c.t1.w, d * 0.3f);
  EXPECT_FLOAT_EQ(c.t2.x, b * 0.1f);
  EXPECT_FLOAT_EQ(c.t2.y, d * 0.02f);
  // This is -0.02 / 0.3, the term that the curve above subtracts.
  EXPECT_FLOAT_EQ(c.t2.z, -0.06666666f);
}

TEST(BloomSettingsTest, ZeroDivisorsFromDataGiveZeroConstantsNotInfiniteOnes) {
  BloomSettings s = Stored();
  s.whitePoint = 0.0f;
  s.filmicD = 0.0f;  // the curve's denominator is 0 at a zero white point
  s.adaptationMax = s.adaptationMin;
  const zyn::ToneMapConstants c = zyn::ComputeToneMapConstants(s);
  EXPECT_EQ(c.viewExposure, 0.0f);
  EXPECT_EQ(c.t0.y, 0.0f);
  EXPECT_FLOAT_EQ(c.adaptationRange, 1000.0f) << "the range is at least 0.001";
  // At a zero input with a zero last argument the curve would be 0 / 0, which is NaN; the guard
  // answers 0.
  EXPECT_EQ(zyn::FilmicCurve(0.0f, 1.0f, 1.0f, 0.0f), 0.0f);
  // The checks above name single lanes; this loop catches an infinity or NaN in the others.
  for (const zyn::Vector4* v : {&c.t0, &c.t1, &c.t2}) {
    EXPECT_TRUE(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z) && std::isfinite(v->w));
  }
}

}  // namespace bloom_settings_test
