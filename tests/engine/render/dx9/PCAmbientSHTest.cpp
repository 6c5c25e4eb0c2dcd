/*
 * Checks how spherical harmonics coefficients are packed into shader constants and how directional
 * lights are projected onto those coefficients. Inputs are chosen so that each expected number can
 * be traced back to one coefficient and channel.
 */
#include "engine/render/dx9/PCAmbientSH.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(PCAmbientSHTest, TheConstantBlockHoldsTwoRowsPerChannelThenTheConstantTerms) {
  float coefficients[kSHCoefficients * kSHCoefficientFloats];
  for (uint32_t index = 0; index < kSHCoefficients; ++index) {
    for (uint32_t channel = 0; channel < kSHCoefficientFloats; ++channel) {
      coefficients[index * kSHCoefficientFloats + channel] = static_cast<float>(index * 10 + channel + 1);
    }
  }
  float constants[kAmbientSHConstantFloats + 1];
  constants[kAmbientSHConstantFloats] = 123.0f;
  BuildAmbientSHConstants(coefficients, constants);
  // Green (channel 1): coefficient i holds 10 i + 2.
  const float green[8] = {42 * 2 * 0.429043f, 72 * 2 * 0.429043f, 52 * 2 * 0.429043f, 62 * 0.743125f,
                          32 * 2 * 0.511664f, 12 * 2 * 0.511664f, 22 * 2 * 0.511664f, 82 * 0.429043f};
  // Channel 1 starts at float 8 because each channel takes two rows of four. The first row draws
  // on coefficients 4, 7, 5 and 6, the second on 3, 1, 2 and 8; 42, for example, is 10 * 4 + 2.
  for (uint32_t index = 0; index < 8; ++index) EXPECT_FLOAT_EQ(constants[8 + index], green[index]) << index;
  // The constant term mixes coefficients 0 and 6, which for red hold 1 and 61.
  EXPECT_FLOAT_EQ(constants[24], 1 * 0.886227f - 61 * 0.247708f) << "red";
  EXPECT_FLOAT_EQ(constants[26], 3 * 0.886227f - 63 * 0.247708f) << "blue";
  EXPECT_FLOAT_EQ(constants[27], 0.0f);
  EXPECT_FLOAT_EQ(constants[kAmbientSHConstantFloats], 123.0f) << "nothing past the block";
}

TEST(PCAmbientSHTest, ALightAlongZReachesTheZonalCoefficientsOnly) {
  // A light is eight floats, with channel values first and the direction from the fifth on. The
  // fourth value is 0 for the first light and 1 for the second, so channel 3 shows the second
  // light alone.
  const float lights[2 * kSHLightFloats] = {1, 2, 3, 0, 0, 0, 1, 0,   // along z
                                            1, 1, 1, 1, 1, 0, 0, 0};  // along x
  float out[kSHCoefficients * kSHCoefficientFloats];
  ProjectLightsToSH(lights, 1, 0.5f, out);
  // The third argument, 0.5, adds to coefficient 0 on top of the light's own share of 1 *
  // 0.282095.
  EXPECT_FLOAT_EQ(out[0], 0.5f * 1.1283791f + 0.282095f);
  EXPECT_FLOAT_EQ(out[2 * 4 + 1], 2 * -0.488603f);
  EXPECT_FLOAT_EQ(out[6 * 4 + 2], 3 * 0.315392f * 2.0f);
  for (uint32_t coefficient : {1u, 3u, 4u, 5u, 7u, 8u}) EXPECT_FLOAT_EQ(out[coefficient * 4], 0.0f) << coefficient;
  ProjectLightsToSH(lights, 2, 0.0f, out);
  EXPECT_FLOAT_EQ(out[3 * 4], -0.488603f) << "the second light, along x";
  EXPECT_FLOAT_EQ(out[8 * 4 + 3], 0.546274f);
  EXPECT_FLOAT_EQ(out[6 * 4 + 3], -0.315392f) << "3z^2 - 1 for the second light only";
}

}  // namespace
}  // namespace zyn
