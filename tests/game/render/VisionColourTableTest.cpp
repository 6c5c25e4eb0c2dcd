// The instinct overlay's colour table: the grey row, and the tint row spread from the keys
// with the alpha curve, bias and premultiply byte.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/render/vision/VisionColourTable.h"

namespace zyn {
namespace {

// The table is stored row by row, so the tint row starts one full width in.
constexpr uint32_t kRow1 = kVisionColourTableWidth;

// A constant alpha curve and opaque black keys make the entries of the tint row alike. A test then
// changes just the keys it looks at.
VisionColourRamp Ramp(uint8_t premultiply, float bias, float curve) {
  VisionColourRamp ramp = {};
  ramp.bias = bias;
  ramp.premultiply = premultiply;
  for (float& a : ramp.alphaCurve) a = curve;
  for (uint32_t k = 0; k < VisionColourRamp::kKeys; ++k) ramp.keys[k] = 0xFF000000u;  // opaque black
  return ramp;
}

TEST(VisionColourTableTest, RowZeroIsAGreyRampWithAlphaAtLeastOneStep) {
  uint32_t texels[kVisionColourTableTexels];
  BuildVisionColourTable(Ramp(1, 0.0f, 0.5f), texels);
  // Level 0 would have alpha 0, but it is raised to 1/255, which is the byte 01 above a black
  // colour.
  EXPECT_EQ(texels[0], 0x01000000u) << "alpha max(0, 1/255)";
  EXPECT_EQ(texels[255], 0xFFFFFFFFu);
  EXPECT_EQ(texels[128] & 0xFF, (texels[128] >> 24) & 0xFF) << "grey: alpha follows the level";
}

TEST(VisionColourTableTest, TheTintRowBlendsKeysAndPremultipliesOrClears) {
  VisionColourRamp ramp = Ramp(1, 0.0f, 1.0f);
  ramp.keys[0] = 0xFFFF0000u;  // opaque red
  ramp.keys[1] = 0xFF0000FFu;  // opaque blue
  uint32_t texels[kVisionColourTableTexels];
  BuildVisionColourTable(ramp, texels);
  EXPECT_EQ(texels[kRow1 + 0], 0xFFFF0000u) << "entry 0 is key 0";
  // The 255 steps of the row span 31 key intervals, so one entry moves 31 / 255 = 0.1216 of a key.
  // At entry 4 red is about 255 * 0.514 = 131 and blue 255 * 0.486, just under 124.
  const uint32_t mid = texels[kRow1 + 4];  // 4 x 0.1216 = 0.486 of the way to key 1
  EXPECT_NEAR(static_cast<int>((mid >> 16) & 0xFF), 131, 1);
  EXPECT_NEAR(static_cast<int>(mid & 0xFF), 123, 1);
  EXPECT_EQ(texels[kRow1 + 17] & 0x00FFFFFFu, 0u) << "past key 2 (entry 16.45): black";

  ramp.premultiply = 0;
  // The ramp's keys are unchanged, so the black result comes from the premultiply byte; alpha
  // stays full.
  BuildVisionColourTable(ramp, texels);
  EXPECT_EQ(texels[kRow1 + 0], 0xFF000000u) << "without premultiply the colour is cleared";
}

TEST(VisionColourTableTest, AlphaFollowsTheCurveWithTheBiasClamped) {
  struct Case {
    float curve, bias;
    uint32_t alpha;
  };
  // Results are truncated: 127.5 gives 127. Curve 0.5 with bias 0.5 gives 191, three quarters of
  // 255, where a plain sum would give full alpha. The cases with bias 1 and -1 must stay within 0
  // and 255.
  for (const Case c : {Case{0.5f, 0.0f, 127}, Case{1.0f, 0.0f, 255}, Case{0.0f, 0.0f, 0}, Case{0.5f, 0.5f, 191},
                       Case{1.0f, 1.0f, 255}, Case{0.0f, -1.0f, 0}}) {
    uint32_t texels[kVisionColourTableTexels];
    BuildVisionColourTable(Ramp(1, c.bias, c.curve), texels);
    // The curve is constant, so the entry picked here does not affect the alpha.
    EXPECT_EQ(texels[kRow1 + 17] >> 24, c.alpha) << c.curve << " bias " << c.bias;
  }
}

TEST(VisionColourTableTest, TheLastEntryIsTheLastKeyAlone) {
  VisionColourRamp ramp = Ramp(1, 0.0f, 1.0f);
  ramp.keys[31] = 0xFF00FF00u;
  // Key 32 is red against the green of key 31, so any blend past the end would show in the red
  // byte.
  ramp.keys[32] = 0xFFFF0000u;
  uint32_t texels[kVisionColourTableTexels];
  BuildVisionColourTable(ramp, texels);
  EXPECT_EQ(texels[kRow1 + 255], 0xFF00FF00u) << "the walk ends a hair past key 31: no blend toward key 32";
}

}  // namespace
}  // namespace zyn
