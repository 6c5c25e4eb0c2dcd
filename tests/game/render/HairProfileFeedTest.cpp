// The hair profiles the frame hands the renderer: the start-up ones until the game applies or
// blends a profile, then the record in force, and the start-up ones again after a reset.
#include <gtest/gtest.h>

#include "engine/render/dx11/hair/HairSimulationConstants.h"
#include "game/player/hair/HairSettings.h"
#include "game/render/HairProfileFeed.h"

namespace zyn {
namespace {

class HairProfileFeedTest : public ::testing::Test {
 protected:
  HairProfileFeedTest() { ResetHairSettings(); }
  ~HairProfileFeedTest() override { ResetHairSettings(); }

  static HairProfile ProfileOf(float shading) {
    HairProfile profile{};
    for (HairProfileRecord& record : profile.sections) record.shadingA = shading;
    return profile;
  }
  HairTemplate templates_[kHairTemplateChoices] = {};
};

TEST_F(HairProfileFeedTest, StartUpProfilesUntilTheGameSetsOneAndAfterAReset) {
  HairProfile startUp;
  DefaultHairProfiles(startUp.sections);
  EXPECT_EQ(HairProfilesInForce(GetHairSettings()).sections[1].shadingA, startUp.sections[1].shadingA);

  ApplyHairProfile(ProfileOf(0.0f), templates_);
  EXPECT_EQ(HairProfilesInForce(GetHairSettings()).sections[1].shadingA, 0.0f) << "an applied zero is the game's";
  BlendHairProfile(ProfileOf(0.0f), ProfileOf(4.0f), 0.25f, templates_);
  EXPECT_FLOAT_EQ(HairProfilesInForce(GetHairSettings()).sections[3].shadingA, 1.0f);

  ResetHairSettings();
  EXPECT_EQ(HairProfilesInForce(GetHairSettings()).sections[0].shadingA, startUp.sections[0].shadingA);
}

}  // namespace
}  // namespace zyn
