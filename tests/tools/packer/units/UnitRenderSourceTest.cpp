// The unit source's render lines and its links' blend distances: what the renderer's view
// environment mixes across a portal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/render/ViewFog.h"
#include "game/render/screen/SSAOSettings.h"
#include "tools/packer/PackToolConverters.h"

namespace unit_render_source {

// One text with a line of each setting is parsed once, and fields are then read back by place. The
// numbers within a line mostly differ, so a parser that swapped two operands would fail here.
TEST(UnitRenderSourceTest, RenderLinesFillTheEnvironmentAndTheFogBlock) {
  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource("id 3\n"
                                      "render fog 10 20 30 5 500\n"
                                      "render ambient 100 110 120 0.5\n"
                                      "render sky 1 2 3 0.25\n"
                                      "render light 255 128 0 30 60 follow\n"
                                      "render height-fog 40 50 60 -2 8 77\n"
                                      "render lod 0.75\n"
                                      "render bloom 0.5 0.25 0 1.2 2 3\n"
                                      "render tonemap 0.5 4 0.22 0.3 0.2 0.8\n"
                                      "render adaptation 0.18 1.5 0 4\n"
                                      "render shafts 30 0.6 0.4 1.5 20 80\n"
                                      "render occlusion 0.55 0.3 4 0.5 200 400\n"
                                      "link other 4 1 2 -1 5 -1 1 5 1 auto blend 12.5\n",
                                      "u.unit.txt", &unit, &error))
      << error;
  EXPECT_EQ(unit.fogColour[2], 30);
  EXPECT_FLOAT_EQ(unit.fogFar, 500.0f);
  EXPECT_EQ(unit.environment.ambient[1], 110);
  // The sky line lands in the second ambient: 1 2 3 is its colour and the closing 0.25 its
  // intensity.
  EXPECT_TRUE(unit.environment.hasSecondAmbient);
  EXPECT_FLOAT_EQ(unit.environment.secondAmbientIntensity, 0.25f);
  EXPECT_EQ(unit.environment.unitLightColour[1], 128);
  EXPECT_FLOAT_EQ(unit.environment.unitLightHeading, 60.0f);
  EXPECT_TRUE(unit.environment.unitLightFollowsCamera);
  EXPECT_FLOAT_EQ(unit.environment.lodValue, 0.75f);
  // A freshly made source reads 1, which shows that the 0.75 above came from the line and not from
  // a default.
  EXPECT_FLOAT_EQ(packer::UnitSource().environment.lodValue, 1.0f) << "a unit without the line";
  const zyn::BloomSettings& bloom = unit.environment.bloom;
  EXPECT_EQ(bloom.bloomEnabled, 1);
  EXPECT_FLOAT_EQ(bloom.bloomTint[1], 0.25f);
  // The bloom line's first three numbers are the tint (0.5, 0.25, 0); the fourth, 1.2, goes to the
  // second bright parameter and the last, 3, to the eighth blur sigma.
  EXPECT_FLOAT_EQ(bloom.brightParams[1], 1.2f);
  EXPECT_FLOAT_EQ(bloom.eighthBlurSigma, 3.0f);
  EXPECT_EQ(bloom.toneMapEnabled, 1);
  EXPECT_FLOAT_EQ(bloom.whitePoint, 4.0f);
  EXPECT_FLOAT_EQ(bloom.toneMapAmount, 0.8f);
  EXPECT_EQ(packer::UnitSource().environment.bloom.bloomEnabled, 0) << "no bloom without the line";
  EXPECT_EQ(bloom.autoExposure, 1);
  EXPECT_FLOAT_EQ(bloom.adaptationSpeed, 1.5f);
  EXPECT_FLOAT_EQ(bloom.adaptationMax, 4.0f);
  EXPECT_EQ(bloom.sunFromAngles, 1);
  EXPECT_EQ(bloom.shaftsEnabled, 1);
  EXPECT_FLOAT_EQ(bloom.shaftDecay, 1.5f);
  EXPECT_FLOAT_EQ(bloom.sunPitch, 80.0f);
  const zyn::SSAOSettings& ao = unit.environment.occlusion;
  EXPECT_EQ(ao.aoEnabled, 1);
  EXPECT_FLOAT_EQ(ao.aoStrength, 0.55f);
  EXPECT_FLOAT_EQ(ao.aoParam1, 4.0f);
  EXPECT_FLOAT_EQ(ao.aoFadeRange, 400.0f);
  // An assertion and not an expectation, because the checks below mean nothing if no line filled
  // the block.
  ASSERT_TRUE(unit.environment.fogBlockGiven);
  zyn::FogBlock block;
  // The environment keeps the block as raw storage; copying it into a real FogBlock reads the
  // fields without aliasing that storage through another type.
  memcpy(&block, unit.environment.fogBlock, sizeof(block));
  EXPECT_EQ(block.halves[0].enabled, 0) << "only the height fog was given";
  EXPECT_EQ(block.halves[1].enabled, 1);
  // 40, 50 and 60 are 0x28, 0x32 and 0x3C, red highest, and the top byte stays 0.
  EXPECT_EQ(block.halves[1].colour, 0x0028323Cu) << "r, g, b below the alpha byte";
  EXPECT_FLOAT_EQ(block.halves[1].b, 8.0f);
  EXPECT_EQ(block.halves[1].table[255], 77);
  // Must stop the test on failure, since the next lines index the first element.
  ASSERT_EQ(unit.linkSettings.size(), 1u);
  EXPECT_FLOAT_EQ(unit.linkSettings[0].blendDistance, 12.5f);
  EXPECT_EQ(unit.linkSettings[0].flags, 1u);
}

// Each text opens with a good id line, so the refusal can come only from the line after it. The
// faults are missing or extra operands, unknown words and values outside their range, among them
// an adaptation whose minimum equals its maximum (4 and 4).
TEST(UnitRenderSourceTest, BrokenRenderAndLinkLinesAreRefused) {
  for (const char* text : {"id 3\nrender fog 10 20 30 5\n", "id 3\nrender ambient 300 0 0 1\n",
                           "id 3\nrender light 1 2 3 4 5 sideways\n", "id 3\nrender mist 1 2 3\n",
                           "id 3\nrender distance-fog 1 2 3 4 5 256\n", "id 3\nrender lod 0\n",
                           "id 3\nrender lod -1\n", "id 3\nrender lod 1 2\n",
                           "id 3\nrender bloom -1 0 0 1 2 3\n", "id 3\nrender bloom 1 1 1 1 2\n",
                           "id 3\nrender tonemap 0 0 1 1 1 1\n", "id 3\nrender tonemap 0 4 1 1 1 2\n",
                           "id 3\nrender adaptation 0.2 1 4 4\n", "id 3\nrender shafts 30 -1 0.4 1 0 0\n",
                           "id 3\nrender occlusion 1.5 0 1 0 0 0\n", "id 3\nrender occlusion 0.5 0 0 0 0 0\n",
                           "id 3\nlink other 4 1 2 -1 5 -1 1 5 1 blend -1\n",
                           "id 3\nlink other 4 1 2 -1 5 -1 1 5 1 auto auto\n"}) {
    // Made anew for each text, so neither a value nor a message left by the previous one can
    // satisfy the checks.
    packer::UnitSource refused;
    std::string error;
    EXPECT_FALSE(packer::ParseUnitSource(text, "u.unit.txt", &refused, &error)) << text;
    EXPECT_NE(error.find("expected"), std::string::npos) << error;
  }
}

// Covers the two lens lines together: in 0.55 1 35 the first number is the start and the last the
// amount.
TEST(UnitRenderSourceTest, TheLensLinesFillTheBlurVignetteAndColourCorrection) {
  packer::UnitSource unit;
  std::string error;
  ASSERT_TRUE(packer::ParseUnitSource("id 3\nrender blur-vignette 0.55 1 35\nrender colour-correction 0.3 0xFF3A6E9A\n",
                                      "u.unit.txt", &unit, &error))
      << error;
  const zyn::RangeRecord& range = unit.environment.blurVignette;
  EXPECT_EQ(range.enabled, 1);
  EXPECT_FLOAT_EQ(range.start, 0.55f);
  EXPECT_FLOAT_EQ(range.amount, 35.0f);
  const zyn::ColorCorrectRecord& correction = unit.environment.colourCorrection;
  // One colour-correction line switches on both the gradient and its amount, while the levels keep
  // their own switch, checked below.
  EXPECT_EQ(correction.gradientEnabled, 1);
  EXPECT_EQ(correction.amountEnabled, 1);
  EXPECT_FLOAT_EQ(correction.amount, 0.3f);
  // The colour reaches entry 31 bit for bit, its alpha byte 0xFF included.
  EXPECT_EQ(correction.stops[31], 0xFF3A6E9Au);
  EXPECT_EQ(correction.enabled, 0) << "the levels stay off";
  // The refused values lie just past or well past a limit: an amount of 101 for the vignette, and
  // 2 for the correction. The other two texts are one operand short.
  for (const char* text : {"id 3\nrender blur-vignette 0.5 1\n", "id 3\nrender blur-vignette 0.5 1 101\n",
                           "id 3\nrender colour-correction 2 0xFF000000\n", "id 3\nrender colour-correction 0.5\n"}) {
    packer::UnitSource refused;
    EXPECT_FALSE(packer::ParseUnitSource(text, "u.unit.txt", &refused, &error)) << text;
    EXPECT_NE(error.find("expected render"), std::string::npos) << error;
  }
}

}  // namespace unit_render_source
