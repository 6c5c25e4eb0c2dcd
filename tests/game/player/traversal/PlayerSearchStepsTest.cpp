// The player code's search steps: the markups gathered along her path, the candidate test,
// the reach test against a markup's window and the segment fit.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/statics/Service.h"
#include "engine/core/math/Angles.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/world/markup/MarkupVolumeIndex.h"
#include "game/player/traversal/search/PlayerSearchSteps.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/game/player/traversal/TraversalRig.h"
#include "tests/support/MarkupFixtures.h"

namespace player_search_steps_test {

using test_traversal::TraversalRig;
using zyn::Vector3;

// Markups in a manager's world list, the search context of a path south (-y) from the origin
// at 2 units a frame for 30 frames, and a reach of 5.
class GatherTest : public testing::Test {
 protected:
  // The manager is reached through a global pointer to a member of this fixture. The path covers 2
  // * 30 = 60 units, so it ends at y = -60.
  GatherTest() {
    zyn::SetMarkupManager(&manager);
    ctx.character = &rig.character;
    ctx.distanceLimit = 5.0f;
    ctx.timeLimit = 30.0f;
    ctx.trajectory = {{0, 0, 0, 0}, {0, -2, 0, 0}, 0.0f, 30.0f};
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the manager
  // still exists.
  ~GatherTest() override { zyn::SetMarkupManager(nullptr); }

  // Returns the head of the world list as the markup just added, so it depends on new markups
  // going in at the front.
  zyn::Markup* Add(test::MarkupDataBlock& block) {
    manager.AddMarkups(&block.Data(), 1, ~0u, nullptr);
    return manager.WorldList().First();
  }
  zyn::SearchList<zyn::Candidate> Gather(uint32_t capacity = 8) {
    zyn::SearchList<zyn::Candidate> out(capacity);
    zyn::PlayerTraversal::GatherCandidates(rig.character, ctx, out);
    return out;
  }

  TraversalRig rig;
  test::ListedMarkupVolumes volumes;
  zyn::ScopedService<zyn::MarkupVolumeIndex> useVolumes{zyn::MarkupVolumeIndexSlot(), volumes};
  zyn::FakeMarkupServices services;
  zyn::ScopedService<zyn::MarkupServices> useServices{zyn::MarkupServicesSlot(), services};
  zyn::MarkupTestManager manager;
  zyn::TraversalSearchContext ctx;
};

// The ledge crosses over (0, -10, 0) at height 1, inside the reach of 5. The nearest point has x =
// 0, which is 2 of 4 units along the segment, parameter 0.5.
TEST_F(GatherTest, ALedgeInReachOfHerPathIsGatheredWhereAndWhenSheIsNearest) {
  test::MarkupDataBlock ledge{{{-2, -10, 1}, {2, -10, 1}}, 1};
  zyn::Markup* m = Add(ledge);
  const zyn::SearchList<zyn::Candidate> out = Gather();
  ASSERT_EQ(out.Count(), 1u);
  const zyn::Candidate& c = out[0];
  EXPECT_EQ(c.markup, m);
  EXPECT_EQ(c.segment, 0);
  EXPECT_NEAR(c.parameter, 0.5f, 1e-5f);
  EXPECT_NEAR(c.point.x, 0.0f, 1e-5f);
  EXPECT_NEAR(c.point.y, -10.0f, 1e-5f);
  EXPECT_NEAR(c.time, 5.0f, 1e-4f);  // 10 units at 2 a frame
  EXPECT_EQ(c.reachTime, c.time);    // a still markup takes no lead
  EXPECT_EQ(c.cls, zyn::kUnclassified);
  EXPECT_NEAR(c.segmentEnd.x, 2.0f, 1e-5f);
  EXPECT_NEAR(c.trajectory.velocity.y, -2.0f, 1e-6f);  // her path, copied
}

TEST_F(GatherTest, MarkupsOutOfReachOrLeftOutAreNotGathered) {
  struct Case {
    const char* what;
    test::MarkupDataBlock block;
    bool gathered;
  };
  // The reach is 5 and the path runs from y = 0 to y = -60. A distance of 4 to the side passes and
  // 6 fails, to the side as well as above; y = -80 lies 20 past the end, and y = 8 lies 8 behind
  // the start.
  Case cases[] = {
      {"beside her path by 4", test::MarkupDataBlock{{{4, -5, 0}, {4, -15, 0}}, 1}, true},
      {"beside her path by 6", test::MarkupDataBlock{{{6, -5, 0}, {6, -15, 0}}, 1}, false},
      {"beyond the end of her path", test::MarkupDataBlock{{{-2, -80, 0}, {2, -80, 0}}, 1}, false},
      {"behind her", test::MarkupDataBlock{{{-2, 8, 0}, {2, 8, 0}}, 1}, false},
      {"above her path by 6", test::MarkupDataBlock{{{-2, -20, 6}, {2, -20, 6}}, 1}, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::Markup* m = Add(c.block);
    EXPECT_EQ(Gather().Count(), c.gathered ? 1u : 0u);
    // Frees the markup so that the next case counts its own alone.
    manager.FreeMarkup(m);
  }
}

TEST_F(GatherTest, ExcludedAndDisabledMarkupsAreLeftOutAndAFullListStops) {
  test::MarkupDataBlock a{{{-2, -10, 0}, {2, -10, 0}}, 1}, b{{{-2, -20, 0}, {2, -20, 0}}, 1};
  zyn::Markup* first = Add(a);
  zyn::Markup* second = Add(b);
  EXPECT_EQ(Gather().Count(), 2u);
  rig.host.excluded = first;
  zyn::SearchList<zyn::Candidate> out = Gather();
  ASSERT_EQ(out.Count(), 1u);
  EXPECT_EQ(out[0].markup, second);
  rig.host.excluded = nullptr;
  second->SetEnabled(false);
  out = Gather();
  ASSERT_EQ(out.Count(), 1u);
  EXPECT_EQ(out[0].markup, first);
  second->SetEnabled(true);
  // Both markups are in reach again, so a count of 1 comes from the list's capacity.
  EXPECT_EQ(Gather(1).Count(), 1u);  // full: the rest is not looked at
}

TEST_F(GatherTest, EachSegmentOfAMarkupIsItsOwnCandidateAndAMovingOneTakesHerLead) {
  // A corner: the first segment across her path, the second running along it 3 to her side.
  test::MarkupDataBlock corner{{{-3, -10, 0}, {3, -10, 0}, {3, -30, 0}}, 1};
  zyn::Markup* m = Add(corner);
  // Attached and with a velocity, the markup counts as moving and takes the 4 lead frames. A
  // candidate at frame 5 would then have reach time 9 and, at 1 unit a frame along +y, a shift of
  // 9.
  m->attached = 1;
  m->velocity = {0, 1, 0, 0};
  rig.host.objectData.leadFrames = 4;
  const zyn::SearchList<zyn::Candidate> out = Gather();
  ASSERT_EQ(out.Count(), 2u);
  EXPECT_EQ(out[0].segment, 0);
  EXPECT_EQ(out[1].segment, 1);
  // Parameters run on across the markup, so those of the second segment begin at 1.
  EXPECT_GE(out[1].parameter, 1.0f);
  EXPECT_NEAR(out[0].reachTime, out[0].time + 4.0f, 1e-5f);
  EXPECT_NEAR(out[0].markupShift.y, out[0].reachTime, 1e-4f);  // reach time x its velocity
}

TEST(PlayerSearchSteps, ACandidateIsAllowedWithinTheTimeLimitAndTheContactAngle) {
  TraversalRig rig;
  zyn::TraversalSearchContext ctx;
  ctx.character = &rig.character;
  ctx.timeLimit = 30.0f;
  ctx.angleLimit = 0.5f;
  zyn::Candidate c = rig.On(rig.ledge, 0.5f, 10.0f);
  EXPECT_TRUE(zyn::PlayerTraversal::CandidateAllowed(ctx, c));
  ASSERT_EQ(rig.host.angleLimits.size(), 1u);
  EXPECT_EQ(rig.host.angleLimits[0], 0.5f);  // the context's own limit
  c.time = 31.0f;
  EXPECT_FALSE(zyn::PlayerTraversal::CandidateAllowed(ctx, c));
  // Back within the limit, so the missing markup is the sole cause of the refusal below.
  c.time = 10.0f;
  c.markup = nullptr;
  EXPECT_FALSE(zyn::PlayerTraversal::CandidateAllowed(ctx, c));
}

TEST(PlayerSearchSteps, AWindowInReachAndBeforeHerIsReached) {
  zyn::TraversalSearchContext ctx;
  ctx.distanceLimit = 10.0f;
  ctx.angleLimit = 0.5f;
  const float south = zyn::HeadingOf({0, -1, 0, 0});
  struct Case {
    const char* what;
    Vector3 start, end;
    bool reached;
  };
  // A window is reached if it comes within 10 of her inside the heading limit: sweeping from 20 to
  // 6 passes although it starts too far off. The points behind and beside her are only 8 away and
  // fail on angle, the side one being about 1.57 off against 0.5. Straight above there is no
  // horizontal direction to measure, and 6 is in reach.
  const Case cases[] = {
      {"a still point 8 before her", {0, -8, 0, 0}, {0, -8, 0, 0}, true},
      {"a still point 12 before her", {0, -12, 0, 0}, {0, -12, 0, 0}, false},
      {"a window sweeping from 20 to 6 before her", {0, -20, 0, 0}, {0, -6, 0, 0}, true},
      {"a point 8 behind her", {0, 8, 0, 0}, {0, 8, 0, 0}, false},
      {"a point 8 to her side", {8, 0, 0, 0}, {8, 0, 0, 0}, false},
      {"a point straight above her", {0, 0, 6, 0}, {0, 0, 6, 0}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::PlayerTraversal::ReachTest(ctx, {0, 0, 0, 0}, south, c.start, c.end), c.reached) << c.what;
  }
}

TEST(PlayerSearchSteps, ASegmentFitsWhenItSpansEnoughAcrossHerApproach) {
  const Vector3 north = {0, 1, 0, 0}, east = {1, 0, 0, 0}, up = {0, 0, 1, 0};
  struct Case {
    const char* what;
    Vector3 a, b, start, end;
    bool fits;
  };
  // The least span is 3, measured across the horizontal approach. The 50-unit segment spans 0
  // across north and fails, while the diagonal (3, 3) spans exactly 3 and passes, so the limit is
  // inclusive. With up as the approach, the second direction, east, decides: 6 units along y lie
  // across it.
  const Case cases[] = {
      {"4 across her approach", north, east, {-2, 5, 0, 0}, {2, 5, 0, 0}, true},
      {"a segment too short", north, east, {-1, 5, 0, 0}, {1, 5, 0, 0}, false},
      {"a long segment along her approach", north, east, {0, 0, 0, 0}, {0, 50, 0, 0}, false},
      {"a diagonal spanning 3 across", north, east, {0, 0, 0, 0}, {3, 3, 0, 0}, true},
      {"a vertical approach takes the second direction", up, east, {0, -3, 0, 0}, {0, 3, 0, 0}, true},
      {"no horizontal direction at all", up, up, {-5, 0, 0, 0}, {5, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::PlayerTraversal::SegmentFits(c.a, c.b, c.start, c.end, 3.0f), c.fits) << c.what;
  }
}

}  // namespace player_search_steps_test
