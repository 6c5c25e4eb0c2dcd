/*
 * Runs the jump target search over a known parabola and compares its answers with hand-computed
 * times and points. The fixture tests place markups in the rig, adjust the shared query, then
 * either call the whole search through FindJumpTarget or stop at CollectJumpCandidates to see
 * which segments survive before one is chosen. One test passes a collected candidate on to
 * CheckJumpCandidate with hit times of its own. The patch tests need no rig: they intersect an arc
 * with a flat parallelogram directly. Markups must be added before a search, since adding them is
 * what enters their boxes in the volume index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/traversal/search/JumpTargetSearch.h"
#include "tests/game/player/traversal/JumpSearchRig.h"

namespace jump_target_search_test {

using zyn::Vector3;

// From the origin along +y: y = 10 t, z = 5 t - t^2 / 2 over 10 frame-time units.
constexpr int16_t kHorizon = 10;
const Vector3 kLaunch = {0, 10, 5, 0};
// Level ledges across the arc's path: the near one met at t = 3, the far one at t = 8.
constexpr float kNearY = 30.0f, kNearZ = 10.5f;
// The far ledge lies on the falling half: at t 8, y = 80 and z = 40 - 32 = 8, after the apex at t
// 5. The near one lies on the rising half: at t 3, z = 15 - 4.5 = 10.5.
constexpr float kFarY = 80.0f, kFarZ = 8.0f;

// Declaration order matters here: `query` is initialised from `rig` and keeps pointers to its
// jumper and definition, so `rig` has to come first.
class JumpTargetSearchTest : public ::testing::Test {
 protected:
  // A level ledge 40 wide and centred on x = 0, the plane the arc flies in, so a hit falls at
  // parameter 0.5.
  zyn::Markup& Ledge(float y, float z, uint32_t flags = 0x10) {
    zyn::Markup& m = rig.AddMarkup({{-20, y, z}, {20, y, z}}, flags);
    return m;
  }
  // The chord from launch to horizon stays at z = 0 while the ledges sit at 10.5 and 8. Grown by 1
  // alone, the near box would span 9.5 to 11.5 and miss it; with 30 more it spans -20.5 to 41.5.
  // This must be set before a ledge is added, because the box is computed at that moment.
  JumpTargetSearchTest() { rig.heightGrowth = 30.0f; }
  bool Find(zyn::JumpTarget* target) { return zyn::FindJumpTarget(rig.jumper, query, target); }
  test_jump::JumpSearchRig rig;
  zyn::JumpQuery query = rig.Query(kLaunch, kHorizon);
};

TEST_F(JumpTargetSearchTest, NoMarkupOnTheChordFindsNothing) {
  // Its box begins at x = 299, far from the chord along x = 0, so the index has nothing to offer.
  zyn::Markup& aside = rig.AddMarkup({{300, 50, 0}, {340, 50, 0}}, 0x10);
  (void)aside;
  zyn::JumpCandidateArray candidates;
  zyn::JumpArc arc;
  zyn::CollectJumpCandidates(rig.jumper, query, candidates, &arc);
  EXPECT_EQ(candidates.Count(), 0u);
  EXPECT_FLOAT_EQ(arc.duration, 10.0f);
  EXPECT_FLOAT_EQ(arc.velocity.y, 10.0f);
  // The listed index records the segments it was asked about; one collection makes one request,
  // reaching y = 10 x 10 = 100.
  ASSERT_EQ(rig.volumes.segments.size(), 1u);
  EXPECT_FLOAT_EQ(rig.volumes.segments[0].maximum.y, 100.0f) << "the chord ends at the arc's horizon";
  zyn::JumpTarget target;
  EXPECT_FALSE(zyn::FindJumpTarget(rig.jumper, query, &target));
}

TEST_F(JumpTargetSearchTest, ALedgeAcrossTheArcIsFoundAtItsMiddle) {
  zyn::Markup& ledge = Ledge(kNearY, kNearZ);
  zyn::JumpTarget target;
  ASSERT_TRUE(Find(&target));
  EXPECT_EQ(target.markup, &ledge);
  EXPECT_EQ(target.segment, 0);
  EXPECT_NEAR(target.parameter, 0.5f, 1e-3f);
  EXPECT_NEAR(target.hitTime, 3.0f, 1e-2f);
  EXPECT_NEAR(target.hitPoint.y, kNearY, 1e-2f);
  EXPECT_EQ(target.rising, 1) << "still rising at t 3";
  EXPECT_FLOAT_EQ(target.arc.duration, 10.0f);
}

TEST_F(JumpTargetSearchTest, TheFirstCollectedWinsNotTheEarliest) {
  zyn::Markup& far = Ledge(kFarY, kFarZ);
  zyn::Markup& near = Ledge(kNearY, kNearZ);
  zyn::JumpTarget target;
  ASSERT_TRUE(Find(&target));
  EXPECT_EQ(target.markup, &far) << "the index offered the far ledge first";
  EXPECT_NEAR(target.hitTime, 8.0f, 1e-2f);

  // The exclusion's second field is a segment number, or -1 for the whole markup.
  query.exclusions.push_back({&far, -1});
  ASSERT_TRUE(zyn::FindJumpTarget(rig.jumper, query, &target));
  EXPECT_EQ(target.markup, &near) << "an exclusion of -1 removes every segment of its markup";
}

TEST_F(JumpTargetSearchTest, AnExclusionOfOneSegmentLeavesTheOthers) {
  // Segment 0 is the near ledge; segment 1 runs from its right end to the far height, along x =
  // 20.
  zyn::Markup& bent = rig.AddMarkup({{-20, kNearY, kNearZ}, {20, kNearY, kNearZ}, {20, kFarY, kFarZ}}, 0x10);
  query.exclusions.push_back({&bent, 1});
  zyn::JumpTarget target;
  ASSERT_TRUE(Find(&target));
  EXPECT_EQ(target.segment, 0);
  query.exclusions.back().parameter = 0;
  zyn::JumpCandidateArray candidates;
  zyn::JumpArc arc;
  zyn::CollectJumpCandidates(rig.jumper, query, candidates, &arc);
  for (const zyn::JumpCandidate& c : candidates) EXPECT_EQ(c.segment, 1);
}

TEST_F(JumpTargetSearchTest, AMarkupPointCarriedFasterThan500GivesNoCandidate) {
  zyn::Markup& ledge = Ledge(kNearY, kNearZ);
  ledge.attached = 1;
  ledge.velocity = {0, 0, 0.5f, 0};
  zyn::JumpCandidateArray candidates;
  zyn::JumpArc arc;
  zyn::CollectJumpCandidates(rig.jumper, query, candidates, &arc);
  ASSERT_GT(candidates.Count(), 0u);
  EXPECT_FLOAT_EQ(candidates[0].markupPointVelocity.z, 0.5f);
  EXPECT_FLOAT_EQ(candidates[0].arc.velocity.y, 10.0f) << "the candidate keeps the arc without the markup's motion";

  // Just over the limit of 500, so the point is dropped while candidates are being collected, not
  // in the later check.
  ledge.velocity = {501, 0, 0, 0};
  zyn::JumpCandidateArray none;
  zyn::CollectJumpCandidates(rig.jumper, query, none, &arc);
  EXPECT_EQ(none.Count(), 0u);

  // The velocity is still 501 here: with motion ignored, the candidate returns and reports a zero
  // point velocity.
  query.flagA = 1;  // ignore motion
  zyn::JumpCandidateArray still;
  zyn::CollectJumpCandidates(rig.jumper, query, still, &arc);
  ASSERT_GT(still.Count(), 0u);
  EXPECT_TRUE(still[0].markupPointVelocity.IsZero());
}

TEST_F(JumpTargetSearchTest, ALedgeOnAMovingBodyIsJudgedWhereTheBodyCarriesItByTheArrival) {
  zyn::Markup& ledge = Ledge(kNearY, kNearZ);
  zyn::Instance cart;
  cart.handle = {5, 77};
  ledge.owner = &cart;
  ledge.attached = 1;
  // The component array has to exist before a component can be created for the cart.
  zyn::ConstructRigidbodyComponentArray();
  zyn::PhysicsBody body{};
  // The identity rotation has to be written out, since the braces above leave the quaternion all
  // zero.
  body.orientation = {0, 0, 0, 1};
  zyn::CreateRigidbodyComponent(cart, nullptr)->body = &body;
  struct Case {
    const char* name;
    Vector3 velocity;
    bool found;
  };
  const Case cases[] = {
      {"a body at rest carries nothing", {0, 0, 0, 0}, true},
      {"carried 30 aside by the arrival at t 3: within reach", {10, 0, 0, 0}, true},
      {"carried 3000 aside: out of reach", {1000, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // The ledge is shifted by velocity times arrival time. At 10 units and t 3 it moves 30, so its
    // span of -20 to 20 becomes 10 to 50, which leaves the arc 10 outside its end but still within
    // reach.
    body.linearVelocity = c.velocity;
    zyn::JumpTarget target;
    EXPECT_EQ(Find(&target), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(target.markup, &ledge) << c.name;
    }
  }
  zyn::JumpTarget target;
  // The same 1000 that put the ledge out of reach above now has no effect, because only an
  // attached markup follows its owner's body.
  ledge.attached = 0;
  body.linearVelocity = {1000, 0, 0, 0};
  EXPECT_TRUE(Find(&target)) << "a markup that does not move with its owner is not carried";
  // The component points at the local `body`, so it is removed before that goes out of scope.
  zyn::RemoveRigidbodyComponent(cart);
}

TEST_F(JumpTargetSearchTest, AHitPastTheHorizonFails) {
  Ledge(kNearY, kNearZ);
  zyn::JumpCandidateArray candidates;
  zyn::JumpArc arc;
  zyn::CollectJumpCandidates(rig.jumper, query, candidates, &arc);
  ASSERT_GT(candidates.Count(), 0u);
  const zyn::JumpCandidate& c = candidates[0];
  // Nothing moves in this test, so the arc relative to the markup is the arc itself.
  const zyn::JumpArc relative = arc;
  zyn::JumpTarget target;
  EXPECT_TRUE(
      zyn::CheckJumpCandidate(rig.jumper, 10.0f, c.hitPoint, query, c, arc, relative, c.ends[0], c.ends[1], &target));
  // The horizon has a small tolerance: 0.000005 past it still passes, 0.001 past it does not.
  EXPECT_TRUE(zyn::CheckJumpCandidate(rig.jumper, 10.000005f, c.hitPoint, query, c, arc, relative, c.ends[0], c.ends[1],
                                      &target));
  EXPECT_FALSE(
      zyn::CheckJumpCandidate(rig.jumper, 10.001f, c.hitPoint, query, c, arc, relative, c.ends[0], c.ends[1], &target));
}

TEST_F(JumpTargetSearchTest, AHitBeforeTheMinimumTimeOrOutsideTheSegmentWindowFails) {
  Ledge(kNearY, kNearZ);
  // A minimum time of 6 rules out the near ledge, which is met at t 3.
  query.searchValue1 = 6.0f;
  zyn::JumpTarget target;
  EXPECT_FALSE(Find(&target));
  query.searchValue1 = 0.0f;
  // The ledge has only segment 0, so a window starting at 1 leaves nothing to land on.
  rig.profile->lowestSegment = 1;
  EXPECT_FALSE(zyn::FindJumpTarget(rig.jumper, query, &target));
}

TEST_F(JumpTargetSearchTest, APointTargetWithTwoClosestApproachesTakesTheEarlier) {
  // A steep arc in the x-z plane passing far above the point: the distance has two minima,
  // one on each side of the apex (t 10).
  query = rig.Query({1, 0, 10, 0}, 20);
  // Both ends coincide, making the segment a single point. The squared distance is u^2 + (50 - u^2
  // / 2)^2 with u = t - 10, smallest at u^2 = 98: t of about 0.1 and 19.9, both 9.95 away, so
  // distance alone cannot choose between them.
  rig.AddMarkup({{10, 0, 0}, {10, 0, 0}}, 0x20000);
  zyn::JumpCandidateArray candidates;
  zyn::JumpArc arc;
  zyn::CollectJumpCandidates(rig.jumper, query, candidates, &arc);
  ASSERT_EQ(candidates.Count(), 1u);
  EXPECT_LT(candidates[0].hitTime, 10.0f);
  EXPECT_GT(candidates[0].hitTime, 0.0f);
}

TEST(PatchIntersectionTest, ACurvedArcMeetsAFloorTwiceAndTheCapacityKeepsTheFirst) {
  // A patch is a corner, two edge vectors and a normal: this one covers x -5 to 5 and y -5 to 25
  // at z = 10. Solving 10 t - t^2 / 2 = 10 gives t = 10 -/+ sqrt(80), about 1.06 and 18.94, and y
  // = t keeps both inside.
  const zyn::MarkupPatch floor = {{-5, -5, 10, 0}, {10, 0, 0, 0}, {0, 30, 0, 0}, {0, 0, 1, 0}};
  const zyn::JumpArc arc = {{0, 0, 0, 0}, {0, 1, 10, 0}, -1.0f, 20.0f};
  float times[4];
  Vector3 points[4];
  ASSERT_EQ(zyn::IntersectArcWithPatch(times, points, 4, floor, arc), 2u);
  EXPECT_NEAR(times[0], 10.0f - std::sqrt(80.0f), 1e-4f);
  EXPECT_NEAR(times[1], 10.0f + std::sqrt(80.0f), 1e-4f);
  EXPECT_NEAR(points[1].z, 10.0f, 1e-4f);
  ASSERT_EQ(zyn::IntersectArcWithPatch(times, points, 1, floor, arc), 1u);
  EXPECT_NEAR(times[0], 10.0f - std::sqrt(80.0f), 1e-4f);
}

TEST(PatchIntersectionTest, AnArcParallelToThePlaneGivesTheTwoProjectionsThenEdgeHits) {
  // A wall in x = 5; the arc moves in the plane x = 0, so neither velocity nor gravity crosses it.
  const zyn::MarkupPatch wall = {{5, -50, -50, 0}, {0, 0, 100, 0}, {0, 100, 0, 0}, {1, 0, 0, 0}};
  const zyn::JumpArc arc = {{0, 0, 0, 0}, {0, 1, 1, 0}, -0.1f, 20.0f};
  float times[16];
  Vector3 points[16];
  const uint32_t n = zyn::IntersectArcWithPatch(times, points, 16, wall, arc);
  ASSERT_GE(n, 2u);
  EXPECT_FLOAT_EQ(times[0], 0.0f);
  EXPECT_FLOAT_EQ(points[0].x, 5.0f) << "the start projected on the wall";
  // The second projection is taken 0.01 before the arc's end at 20, not at the end itself.
  EXPECT_FLOAT_EQ(times[1], 19.99f);
  EXPECT_LE(n, 2u + 4u * 4u);
}

TEST(PatchIntersectionTest, AStraightCrossingIsTheOnlyHitWhenInside) {
  const zyn::MarkupPatch wall = {{5, -50, -50, 0}, {0, 0, 100, 0}, {0, 100, 0, 0}, {1, 0, 0, 0}};
  // Gravity lies in the wall's plane, so x = t is linear and there is one crossing, at t 5, where
  // z = 5 - 0.05 x 25 = 3.75.
  const zyn::JumpArc arc = {{0, 0, 0, 0}, {1, 0, 1, 0}, -0.1f, 20.0f};
  float times[4];
  Vector3 points[4];
  ASSERT_EQ(zyn::IntersectArcWithPatch(times, points, 4, wall, arc), 1u);
  EXPECT_FLOAT_EQ(times[0], 5.0f);
  EXPECT_NEAR(points[0].z, 5.0f - 0.05f * 25.0f, 1e-4f);
}

TEST(JumpSearchStateTest, StartsWithAnEmptyTargetAndResetCandidates) {
  zyn::Instance jumper;
  const zyn::JumpSearchState state(&jumper);
  EXPECT_EQ(state.query.owner, &jumper);
  EXPECT_TRUE(state.query.exclusions.empty());
  EXPECT_EQ(state.target.markup, nullptr);
  EXPECT_EQ(state.target.segment, -1);
  EXPECT_EQ(state.target.kind, 13);
  // Entry 1 is read rather than 0 to show that the reset reaches past the first slot.
  EXPECT_EQ(state.candidates[1].segment, -1);
}

}  // namespace jump_target_search_test
