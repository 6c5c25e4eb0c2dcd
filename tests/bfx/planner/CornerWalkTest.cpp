// The corner walk: a level route walked as it lies, corner by corner the same as the corner
// search; routes up a wall, round a wall's ends and under an overhang unfolded and their
// segments mapped back onto the areas; the corner limit, the shortcut round a vertex, and
// broken stretches.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/planner/corridor/CornerWalk.h"
#include "bfx/planner/search/AreaFilter.h"
#include "tests/bfx/planner/AreaRouteFixture.h"

namespace {

using Segments = bfx::PathSegmentList;

class CornerWalkTest : public test::AreaRouteFixture {
 protected:
  static int32_t Walk(bfx::Path* path, const bfx::Vec3& from, const bfx::Vec3& to, Segments* out, int32_t limit = 0,
                      float radius = 0.0f, bfx::ShortcutRequest* shortcut = nullptr) {
    return bfx::TraceCorners(from, {path, 0}, {to, to}, {path, path->GetCount() - 1}, out, shortcut, limit, radius);
  }
  // Every piece lies on its area, each starts where the one before ended, the first at `from`.
  static void ExpectJoinedOnTheirAreas(const Segments& segments, const bfx::Vec3& from) {
    bfx::Vec3 at = from;
    for (const bfx::PathSegment& s : segments) {
      EXPECT_EQ(s.kind, bfx::kSegmentWalk);
      EXPECT_EQ(s.link, nullptr);
      EXPECT_NEAR(bfx::Vec3Length(s.start - at), 0.0f, 1e-3f);
      EXPECT_TRUE(IsOnArea(s.start, *s.area));
      EXPECT_TRUE(IsOnArea(s.end, *s.area));
      at = s.end;
    }
  }
  static void ExpectNear(const bfx::Vec3& a, const bfx::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }
};

TEST_F(CornerWalkTest, ALevelRouteGivesTheCornerSearchsCornersOnePieceForEachAreaCrossed) {
  // Cells (0,0) up to (0,1), along to (2,1), down to (2,0): corners near (100, 100) and (200, 100).
  const Areas a = Load("tile layer 0\ngrid 0 0 0 3 2 100 holes 1,0\n");
  bfx::Path* route = PathOf({a[0], a[2], a[3], a[4], a[1]});
  const bfx::Vec3 from{50, 40, 0};
  const bfx::Vec3 to{250, 40, 0};
  for (const float radius : {0.0f, 10.0f}) {
    bfx::CornerRecord corners[8];
    const int32_t n = bfx::FindCorners({route, 0}, {route, 4}, from, {to, to}, radius, 8, corners);
    // With a radius the fan round a corner is passed one area at a time, which can give the
    // same vertex again from the next area.
    ASSERT_EQ(n, radius == 0.0f ? 3 : 5) << radius;
    for (int32_t k = 1; k <= n; ++k) {
      Segments segments(bfx::kCategoryPolylinePaths);
      const int32_t result = Walk(route, from, to, &segments, k, radius);
      EXPECT_EQ(result, k < n ? bfx::kCornerWalkCornerLimit : bfx::kCornerWalkReached) << radius << " " << k;
      ASSERT_GT(segments.Count(), 0);
      EXPECT_EQ(segments[segments.Count() - 1].end, corners[k - 1].point) << radius << " " << k;
      ExpectJoinedOnTheirAreas(segments, from);
    }
  }
  // With no limit the whole walk: one piece per area crossed, ending on the target.
  Segments segments(bfx::kCategoryPolylinePaths);
  ASSERT_EQ(Walk(route, from, to, &segments), bfx::kCornerWalkReached);
  EXPECT_EQ(segments[segments.Count() - 1].end, to);
  EXPECT_EQ(segments[0].area, a[0]);
  EXPECT_EQ(segments[segments.Count() - 1].area, a[1]);
}

TEST_F(CornerWalkTest, RoutesUpAWallAndUnderAnOverhangAreUnfoldedAndMappedBackOntoTheirAreas) {
  struct Case {
    const char* source;
    bfx::Vec3 from;
    bfx::Vec3 to;
    bfx::Vec3 crossings[2];  // onto the wall, off it
  };
  const Case cases[] = {
      // The line rises across the wall on the slant it has unfolded.
      {test::kWallRoute, {50, 20, 0}, {150, 80, 100}, {{100, 35, 0}, {100, 65, 100}}},
      // Up the wall and back over the floor on the ceiling.
      {test::kOverhangRoute, {50, 50, 0}, {50, 50, 100}, {{100, 50, 0}, {100, 50, 100}}},
  };
  for (const Case& c : cases) {
    const Areas a = Load(c.source);
    bfx::Path* route = PathOf(a);
    Segments segments(bfx::kCategoryPolylinePaths);
    ASSERT_EQ(Walk(route, c.from, c.to, &segments), bfx::kCornerWalkReached);
    ASSERT_EQ(segments.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(segments[i].area, a[i]);
    ExpectNear(segments[0].end, c.crossings[0]);
    ExpectNear(segments[1].start, c.crossings[0]);
    ExpectNear(segments[1].end, c.crossings[1]);
    ExpectNear(segments[2].end, c.to);
    ExpectJoinedOnTheirAreas(segments, c.from);
  }
}

TEST_F(CornerWalkTest, AnUnfoldedRouteTurnsAtAWallsEndsAndStopsAtTheCornerLimitUnlessTheCornerIsTheEnd) {
  const Areas a = Load(test::kCornerWallRoute);
  bfx::Path* route = PathOf(a);
  const bfx::Vec3 from{50, 250, 0};
  const bfx::Vec3 to{150, 250, 100};
  struct Case {
    int32_t limit;
    int32_t result;
    bfx::Vec3 end;
  };
  const Case cases[] = {
      {1, bfx::kCornerWalkCornerLimit, {100, 100, 0}},    // the foot of the wall's end
      {2, bfx::kCornerWalkCornerLimit, {100, 100, 100}},  // its top
      {3, bfx::kCornerWalkReached, to},
      {0, bfx::kCornerWalkReached, to},
  };
  for (const Case& c : cases) {
    Segments segments(bfx::kCategoryPolylinePaths);
    EXPECT_EQ(Walk(route, from, to, &segments, c.limit), c.result) << c.limit;
    ASSERT_GT(segments.Count(), 0);
    ExpectNear(segments[segments.Count() - 1].end, c.end);
    ExpectJoinedOnTheirAreas(segments, from);
  }
  // The pieces: across B to the wall's foot, up the wall's free edge, over T2 to the target.
  Segments segments(bfx::kCategoryPolylinePaths);
  ASSERT_EQ(Walk(route, from, to, &segments), bfx::kCornerWalkReached);
  ASSERT_EQ(segments.Count(), 3);
  EXPECT_EQ(segments[0].area, a[0]);
  EXPECT_EQ(segments[1].area, a[2]);
  EXPECT_EQ(segments[2].area, a[4]);
  // A target that is the first corner's own end: the limit of 1 reaches it.
  Segments direct(bfx::kCategoryPolylinePaths);
  bfx::Path* wall = PathOf({a[1], a[2], a[3]});
  EXPECT_EQ(Walk(wall, {50, 50, 0}, {150, 50, 100}, &direct, 1), bfx::kCornerWalkReached);
}

TEST_F(CornerWalkTest, AShortcutRequestStopsAtTheFirstCornerWithAWayRoundItsVertex) {
  // Round the vertex (100, 100): the route a0, a1, a3 turns there, a0, a2, a3 goes the other side.
  const Areas a = Load("tile layer 0\ngrid 0 0 0 2 2 100\n");
  bfx::Path* route = PathOf({a[0], a[1], a[3]});
  const bfx::AreaFilter filter;
  struct Case {
    int32_t startIndex;
    int32_t result;
  };
  for (const Case c : {Case{0, bfx::kCornerWalkShortcut}, Case{1, bfx::kCornerWalkReached}}) {
    bfx::AreaList around(bfx::kCategoryPaths);
    bfx::ShortcutRequest shortcut{&filter, c.startIndex, &around, -1};
    Segments segments(bfx::kCategoryPolylinePaths);
    EXPECT_EQ(Walk(route, {20, 50, 0}, {150, 180, 0}, &segments, 0, 0.0f, &shortcut), c.result) << c.startIndex;
    if (c.result != bfx::kCornerWalkShortcut) {
      EXPECT_EQ(shortcut.index, -1);
      continue;
    }
    EXPECT_EQ(shortcut.index, 0);
    EXPECT_EQ(segments.Count(), 0) << "nothing walked past the corner's stretch";
    ASSERT_EQ(around.Count(), 3);
    EXPECT_EQ(around[0], a[0]);
    EXPECT_EQ(around[1], a[2]);
    EXPECT_EQ(around[2], a[3]);
  }
}

TEST_F(CornerWalkTest, ABrokenStretchEndsTheWalkAsFailed) {
  const Areas level = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  const Areas wall = Load(test::kWallRoute);
  bfx::Path* brokenLevel = PathOf({level[0], level[2]});
  Segments segments(bfx::kCategoryPolylinePaths);
  EXPECT_EQ(Walk(brokenLevel, {50, 50, 0}, {250, 50, 0}, &segments), bfx::kCornerWalkFailed);
  // A floor and a roof with a link between them: nothing to unfold across.
  EXPECT_EQ(Walk(PathOf({wall[0], wall[2]}), {50, 50, 0}, {150, 50, 100}, &segments), bfx::kCornerWalkFailed);
  EXPECT_EQ(segments.Count(), 0);
  bfx::Path* route = PathOf(level);
  EXPECT_EQ(bfx::TraceCorners({250, 50, 0}, {route, 2}, {}, {route, 1}, &segments, nullptr, 0, 0.0f),
            bfx::kCornerWalkFailed)
      << "an end before the start";
  EXPECT_EQ(bfx::TraceCorners({50, 50, 0}, {route, 0}, {}, {brokenLevel, 1}, &segments, nullptr, 0, 0.0f),
            bfx::kCornerWalkFailed)
      << "cursors on two paths";
}

}  // namespace
