/*
 * Checks the geometric tests of the jump search one at a time: the clamped segment parameter, the
 * reach capsule, the arc apex, grab offsets, markup patches and the approach side. Most numbers
 * are picked so that a point lies just inside or just outside a limit. Two fixtures hold the
 * setup: one calls the capsule test on a profile with a fixed capsule, the other builds a
 * one-segment markup and a candidate for each call. The remaining tests make their own data, some
 * through the jump search rig.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/world/markup/Markup.h"
#include "game/player/traversal/search/JumpSearchRules.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"
#include "game/player/traversal/search/ReachTests.h"
#include "tests/game/player/traversal/JumpSearchRig.h"

namespace reach_tests_test {

using zyn::Vector3;

TEST(ReachTestsTest, SegmentParameterKeepsItsMarginFromEachEnd) {
  const Vector3 a = {0, 0, 0, 0}, b = {10, 0, 0, 0};
  struct Case {
    float x, margin, expected;
    const char* what;
  };
  const Case cases[] = {{-5, 0, 0.001f, "margin 0: a thousandth of the length"},
                        {50, 0, 0.999f, "margin 0 at the far end"},
                        {3, 0, 0.3f, "inside"},
                        {0, 1, 0.1f, "a margin of 1 on a length of 10"},
                        {9.5f, 1, 0.9f, "the far margin"},
                        {1, 6, 0.5f, "a margin past half the length: the middle"},
                        {9, 6, 0.5f, "the middle from the other side"}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(zyn::ClampedSegmentParameter({c.x, 3, 0, 0}, a, b, c.margin), c.expected) << c.what;
  EXPECT_FLOAT_EQ(zyn::ClampedSegmentParameter({4, 0, 0, 0}, a, a, 0), 0.0f) << "a segment of no length";
}

// The capsule stands upright around the origin, its axis running from z -50 to 50. Reaches keeps
// the heading, the extra forward reach and the remaining vectors at zero, so only the segment and
// the extra radius vary.
class ReachCapsuleTest : public ::testing::Test {
 protected:
  ReachCapsuleTest() {
    profile.capsuleLength = 100.0f;  // half length 50
    profile.capsuleRadius = 10.0f;
  }
  bool Reaches(const Vector3& p, const Vector3& q, float extraRadius = 0.0f) const {
    return zyn::IsSegmentInReachCapsule(profile, {0, 0, 0, 0}, 0.0f, p, q, extraRadius, 0.0f, {}, {0, 0, 0, 0});
  }
  zyn::MarkupJumpProfile profile = {};
};

TEST_F(ReachCapsuleTest, BesideTheAxisOnlyTheHorizontalDistanceCounts) {
  EXPECT_TRUE(Reaches({9, 0, 49, 0}, {9, 0, 49, 0}));
  EXPECT_FALSE(Reaches({11, 0, 0, 0}, {11, 0, 0, 0}));
  EXPECT_TRUE(Reaches({11, 0, 0, 0}, {11, 0, 0, 0}, 2.0f)) << "the extra radius widens it";
  // Both ends are about 20.6 from the axis, but the segment passes it at (0, 5), which is 5 away.
  EXPECT_TRUE(Reaches({-20, 5, 0, 0}, {20, 5, 0, 0})) << "the segment's nearest point is measured";
}

TEST_F(ReachCapsuleTest, AboveTheCapsuleTheDistanceIsToItsTopPoint) {
  // 8 to the side and 8 above the top: 11.3 from the top point, though only 8 horizontally.
  EXPECT_FALSE(Reaches({8, 0, 58, 0}, {8, 0, 58, 0}));
  // 6 to the side and 7 above the top is about 9.2 from the top point, within the radius of 10.
  EXPECT_TRUE(Reaches({6, 0, 57, 0}, {6, 0, 57, 0}));
  EXPECT_FALSE(Reaches({8, 0, -58, 0}, {8, 0, -58, 0})) << "and below it to its bottom point";
}

TEST_F(ReachCapsuleTest, TheCapsuleMovesWithTheHeadingOffset) {
  profile.reachHeadingOffset[1] = -30.0f;  // 30 ahead along heading 0's direction (0, -1)
  EXPECT_TRUE(Reaches({0, -30, 0, 0}, {0, -30, 0, 0}));
  EXPECT_FALSE(Reaches({0, 0, 0, 0}, {0, 0, 0, 0}));
  // The 30 of extra forward reach cancels the offset of 30, so the capsule is back around the
  // origin that failed one line earlier.
  EXPECT_TRUE(zyn::IsSegmentInReachCapsule(profile, {}, 0.0f, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f, 30.0f, {}, {}))
      << "the extra forward reach shortens the offset";
}

TEST(ReachTestsTest, ATargetAtTheApexPlusItsAllowancePasses) {
  zyn::MarkupJumpProfile profile = {};
  profile.apexAllowance = 5.0f;
  const zyn::JumpArc arc = {{0, 0, 0, 0}, {0, 1, 10, 0}, -2.0f, 20.0f};  // apex at t 5, height 25
  // The limit is 25 + 5 = 30, and a target exactly on it still passes.
  EXPECT_TRUE(zyn::IsBelowArcApex(profile, {0, 0, 30, 0}, arc));
  EXPECT_FALSE(zyn::IsBelowArcApex(profile, {0, 0, 30.01f, 0}, arc));
  const zyn::JumpArc falling = {{0, 0, 0, 0}, {0, 1, -3, 0}, -2.0f, 20.0f};
  EXPECT_TRUE(zyn::IsBelowArcApex(profile, {0, 0, 5, 0}, falling)) << "a falling arc's apex is its start";
  EXPECT_FALSE(zyn::IsBelowArcApex(profile, {0, 0, 5.5f, 0}, falling));
}

// The second entry carries the profile's id: 40 less the vertical base of 10 gives z 30, and 30
// less the forward base of 5 gives y 25. An id of 99 matches neither entry, so the offset is zero.
TEST(ReachTestsTest, GrabOffsetsFollowTheProfilesIdsAndAMissingIdGivesNone) {
  test_jump::JumpSearchRig rig;
  const zyn::JumpGrabOffset entries[] = {{3, 50.0f, 20.0f, 1.0f}, {test_jump::kGrabId, 40.0f, 30.0f, 1.0f}};
  zyn::JumpDefinition definition;
  definition.grabOffsets = entries;
  definition.grabOffsetCount = 2;
  definition.verticalBase = 10.0f;
  definition.forwardBase = 5.0f;
  // The jumper's forward axis is the second row of her (identity) transform: +y.
  const Vector3 offset = zyn::GetGrabOffsetForProfile(rig.jumper, *rig.profile, definition, 0);
  EXPECT_FLOAT_EQ(offset.x, 0.0f);
  EXPECT_FLOAT_EQ(offset.y, 25.0f);
  EXPECT_FLOAT_EQ(offset.z, 30.0f);
  rig.ids[0] = 99;
  const Vector3 none = zyn::GetGrabOffsetForProfile(rig.jumper, *rig.profile, definition, 0);
  EXPECT_TRUE(none.IsZero());
}

TEST(ReachTestsTest, PatchSpansTheMarkupPointsAndIsEmptyForASinglePoint) {
  test_jump::JumpSearchRig rig;
  // A wall in the plane y = 10 (normal -y), 8 wide and 4 high.
  zyn::Markup& wall = rig.AddMarkup({{0, 10, 0}, {8, 10, 0}, {8, 10, 4}, {0, 10, 4}}, 0x20000000);
  zyn::MarkupPatch patch;
  zyn::BuildMarkupPatch(wall, &patch);
  EXPECT_NEAR(patch.origin.x, 0.0f, 1e-4f);
  EXPECT_NEAR(patch.origin.z, 0.0f, 1e-4f);
  // Summing both edges leaves open which edge runs up the wall and which along it, and in which
  // direction.
  EXPECT_NEAR(std::fabs(patch.edgeA.z) + std::fabs(patch.edgeB.z), 4.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(patch.edgeA.x) + std::fabs(patch.edgeB.x), 8.0f, 1e-3f);

  zyn::Markup& dot = rig.AddMarkup({{3, 4, 5}}, 0x20000000);
  // The same patch is filled again, so the edges left from the wall have to be overwritten with
  // zero.
  zyn::BuildMarkupPatch(dot, &patch);
  EXPECT_FLOAT_EQ(patch.origin.x, 3.0f);
  EXPECT_FLOAT_EQ(patch.origin.z, 5.0f);
  EXPECT_TRUE(patch.edgeA.IsZero());
  EXPECT_TRUE(patch.edgeB.IsZero());
}

class ApproachSideTest : public ::testing::Test {
 protected:
  bool Approach(uint32_t flags, const Vector3& facing, const Vector3& velocity) {
    zyn::Markup& m = rig.AddMarkup({{0, 0, 0}, {10, 0, 0}}, flags);
    zyn::JumpCandidate c;
    c.markup = &m;
    c.segment = 0;
    return zyn::CheckApproachSide(rig.jumper, c, facing, velocity, {0, 0, 0, 0}, {10, 0, 0, 0}, {5, 0, 0, 0});
  }
  test_jump::JumpSearchRig rig;
};

TEST_F(ApproachSideTest, AStillArcUsesTheFacingAndWithNoFacingPasses) {
  // A wall-side kind: the approach must cross (B - A) turned a quarter left, i.e. run along +y.
  EXPECT_TRUE(Approach(0x2000, {0, 1, 0, 0}, {0, 0, -3, 0}));
  EXPECT_FALSE(Approach(0x2000, {0, -1, 0, 0}, {0, 0, -3, 0}));
  EXPECT_TRUE(Approach(0x2000, {0, 0, 1, 0}, {0, 0, -3, 0})) << "no horizontal way at all";
  EXPECT_FALSE(Approach(0x2000, {0, 1, 0, 0}, {0, -1, 0, 0})) << "the velocity outranks the facing";
}

TEST_F(ApproachSideTest, KindsDecideTheSideAndAnUnlistedKindFails) {
  struct Case {
    uint32_t flags;
    bool passes;
  };
  const Case cases[] = {{0x10, true},      {0x20000000, true}, {0x8000, true} /* along the segment */,
                        {0x100000, false}, {0x0, false},       {0x200000, false}};
  // The facing is zero here, so the flags and the velocity along +x alone decide.
  for (const Case& c : cases) EXPECT_EQ(Approach(c.flags, {}, {1, 0, 0, 0}), c.passes) << std::hex << c.flags;
  EXPECT_FALSE(Approach(0x8000, {}, {-1, 0, 0, 0})) << "against the segment";
}

}  // namespace reach_tests_test
