/*
 * Checks that a light group's on amount, intensity factor and range factor blend over time or
 * jump. A setter with a duration only starts a blend, which AdvanceLightGroups then moves, while a
 * duration of zero shows without an advance. The functions reach the groups through the manager
 * that a LightStage provides for its scope, so the tests drive them by group number alone.
 */
#include "engine/world/lights/LightGroups.h"

#include <gtest/gtest.h>

#include "tests/support/LightFakes.h"

namespace {

constexpr float kSecond = 1.0f;

TEST(LightGroupsTest, AGroupFadingOffStaysOnUntilItsFadeEnds) {
  ::test::LightStage stage;
  zyn::SetGroupOn(3, false, 2 * kSecond);
  zyn::AdvanceLightGroups(kSecond);
  // One of two seconds has passed: progress is 0.5 and the amount 1 - 0.5 = 0.5. The group counts
  // as on until the amount reaches 0.
  EXPECT_FLOAT_EQ(stage.manager.groups[3].onBlend.progress, 0.5f);
  EXPECT_FLOAT_EQ(zyn::GetGroupOnAmount(3), 0.5f);
  EXPECT_TRUE(zyn::IsGroupOn(3));
  EXPECT_TRUE(zyn::IsGroupFadingOff(3));
  zyn::AdvanceLightGroups(kSecond);
  EXPECT_EQ(zyn::GetGroupOnAmount(3), 0.0f);
  EXPECT_FALSE(zyn::IsGroupOn(3));
  EXPECT_FALSE(zyn::IsGroupFadingOff(3));

  zyn::SetGroupOn(3, true, 0.0f);  // at once
  EXPECT_TRUE(zyn::IsGroupOn(3));
  EXPECT_EQ(zyn::GetGroupOnAmount(3), 1.0f);
}

TEST(LightGroupsTest, FactorsBlendOrJumpAndResetBringsThemBack) {
  ::test::LightStage stage;
  zyn::SetGroupIntensity(5, 0.2f, 0.0f);
  zyn::SetGroupRange(5, 3.0f, 4 * kSecond);
  zyn::AdvanceLightGroups(kSecond);
  EXPECT_FLOAT_EQ(zyn::GetGroupIntensityFactor(5), 0.2f);
  // A quarter of the way from 1 to 3: 1 + 2 x 1/4 = 1.5.
  EXPECT_FLOAT_EQ(zyn::GetGroupRangeFactor(5), 1.5f);
  zyn::SetGroupOn(5, false, 0.0f);
  zyn::ResetGroup(5, 2 * kSecond);
  EXPECT_FALSE(zyn::IsGroupOn(5)) << "a timed reset turns the group on through its blend";
  zyn::AdvanceLightGroups(2 * kSecond);
  EXPECT_TRUE(zyn::IsGroupOn(5));
  EXPECT_FLOAT_EQ(zyn::GetGroupIntensityFactor(5), 1.0f);
  EXPECT_FLOAT_EQ(zyn::GetGroupRangeFactor(5), 1.0f);
}

TEST(LightGroupsTest, GroupZeroAndEighteenAreAlwaysFullyOn) {
  // Setters on these numbers must change nothing. The stage lives inside the loop, so after it no
  // manager is left for the last two checks.
  for (uint32_t group : {0u, 18u, 1000u}) {
    SCOPED_TRACE(group);
    ::test::LightStage stage;
    zyn::SetGroupOn(group, false, 0.0f);
    zyn::SetGroupIntensity(group, 0.1f, 0.0f);
    zyn::SetGroupRange(group, 0.1f, 0.0f);
    EXPECT_TRUE(zyn::IsGroupOn(group));
    EXPECT_FALSE(zyn::IsGroupFadingOff(group));
    EXPECT_EQ(zyn::GetGroupOnAmount(group), 1.0f);
    EXPECT_EQ(zyn::GetGroupIntensityFactor(group), 1.0f);
    EXPECT_EQ(zyn::GetGroupRangeFactor(group), 1.0f);
  }
  EXPECT_TRUE(zyn::IsGroupOn(3)) << "no manager: fully on";
  EXPECT_EQ(zyn::GetGroupOnAmount(3), 1.0f);
}

}  // namespace
