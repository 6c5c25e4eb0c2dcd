// The straight walk across areas: corridors walked either way, the areas crossed in order,
// a hole or a restricted area in the way, a start inside restricted areas, one-area walks,
// the direct path and the public test between two handles.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/planner/paths/Path.h"
#include "bfx/planner/planner/CanWalkStraight.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/WalkStraight.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Each test loads one mesh and names its areas by index, in the order the source lists them and
// row by row within a grid. The walks run through a helper that turns success and the areas
// crossed into one vector to compare.
class StraightWalkTest : public test::PlannerMeshFixture {
 protected:
  std::vector<bfx::Area*> Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  // A request with this mask is stopped by restricted areas whose owner bits overlap it.
  static bfx::AreaFilter Blocking(int32_t mask) {
    bfx::AreaFilter filter;
    filter.blockMask = mask;
    return filter;
  }
  // The areas crossed, or empty when the walk fails.
  static std::vector<bfx::Area*> Walk(const bfx::Vec3& start, bfx::Area* from, const bfx::Vec3& goal, bfx::Area* to,
                                      const bfx::AreaFilter& filter = {}) {
    bfx::AreaList crossed(bfx::kCategoryPaths);
    // Empty can stand for failure because a walk that succeeds reports at least the area it starts
    // in. Whatever a failed walk had collected is dropped.
    if (!bfx::WalkStraight(start, from, goal, to, filter, &crossed)) return {};
    return std::vector<bfx::Area*>(crossed.begin(), crossed.end());
  }
};

TEST_F(StraightWalkTest, ACorridorIsWalkedEitherWayCrossingItsAreasInOrder) {
  const std::vector<bfx::Area*> a = Load("tile layer 0\ngrid 0 0 0 4 1 100\n");
  EXPECT_EQ(Walk({50, 50, 0}, a[0], {350, 50, 0}, a[3]), (std::vector<bfx::Area*>{a[0], a[1], a[2], a[3]}));
  // Slanted as well as reversed: y goes from 30 to 70 and stays inside the corridor, and the list
  // begins with the area the walk starts in.
  EXPECT_EQ(Walk({350, 30, 0}, a[3], {20, 70, 0}, a[0]), (std::vector<bfx::Area*>{a[3], a[2], a[1], a[0]}));
  EXPECT_EQ(Walk({150, 50, 0}, a[1], {250, 50, 0}, a[2]), (std::vector<bfx::Area*>{a[1], a[2]}));
  EXPECT_EQ(Walk({120, 50, 0}, a[1], {180, 60, 0}, a[1]), (std::vector<bfx::Area*>{a[1]})) << "one area";
}

TEST_F(StraightWalkTest, ADiagonalCrossesTheCellsBetweenAndAHoleInTheWayStopsIt) {
  // The hole at 1,1 covers x and y from 100 to 200 and gets no area, so indices after it move up
  // by one: (2,1) is a[4] and (2,2) is a[7].
  const std::vector<bfx::Area*> a = Load("tile layer 0\ngrid 0 0 0 3 3 100 holes 1,1\n");
  // Cells by row: (0,0) (1,0) (2,0) (0,1) (2,1) (0,2) (1,2) (2,2).
  const std::vector<bfx::Area*> along = Walk({20, 50, 0}, a[0], {280, 40, 0}, a[2]);
  EXPECT_EQ(along, (std::vector<bfx::Area*>{a[0], a[1], a[2]}));
  // x only moves from 250 to 260, so the walk stays in the third column, beside the hole.
  const std::vector<bfx::Area*> up = Walk({250, 20, 0}, a[2], {260, 280, 0}, a[7]);
  EXPECT_EQ(up, (std::vector<bfx::Area*>{a[2], a[4], a[7]}));
  // The line y = x enters the hole at (100,100). Areas lead round it, but a straight walk takes no
  // detour.
  EXPECT_TRUE(Walk({20, 20, 0}, a[0], {280, 280, 0}, a[7]).empty()) << "through the hole";
  EXPECT_EQ(bfx::FindDirectPath({20, 20, 0}, a[0], {280, 280, 0}, a[7], {}), nullptr);
  // The caller owns the returned path and has to delete it; a failed walk gives null instead, as
  // above.
  bfx::Path* direct = bfx::FindDirectPath({250, 20, 0}, a[2], {260, 280, 0}, a[7], {});
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->GetCount(), 3);
  EXPECT_EQ(direct->GetArea(2), a[7]);
  delete direct;
}

TEST_F(StraightWalkTest, RestrictedAreasStopRequestsTheyBlockUnlessTheWalkStartsInsideThem) {
  const std::vector<bfx::Area*> a =
      Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 2 1 100 restricted owner 0x1\ngrid 300 0 0 1 1 100\n");
  // Owner 0x1 and mask 0x2 share no bit, so all four areas are crossed; with mask 0x1 the walk is
  // stopped at a[1].
  EXPECT_EQ(Walk({50, 50, 0}, a[0], {350, 50, 0}, a[3], Blocking(0x2)).size(), 4u);
  EXPECT_TRUE(Walk({50, 50, 0}, a[0], {350, 50, 0}, a[3], Blocking(0x1)).empty());
  // The exemption lasts beyond the first area: the walk goes from a[1] into a[2], also restricted,
  // and out to a[3].
  EXPECT_EQ(Walk({150, 50, 0}, a[1], {350, 50, 0}, a[3], Blocking(0x1)),
            (std::vector<bfx::Area*>{a[1], a[2], a[3]}))
      << "a walk that starts in a restricted area may cross restricted areas";
}

TEST_F(StraightWalkTest, ThePublicTestTakesWorldPointsOntoTheirAreasAndNeedsOnePlanner) {
  const std::vector<bfx::Area*> a = Load("tile layer 0\ngrid 0 0 0 3 1 100\n");
  const bfx::AreaHandle first = bfx::AreaHandle::To(a[0], &DefaultPlanner());
  const bfx::AreaHandle last = bfx::AreaHandle::To(a[2], &DefaultPlanner());
  // Heights of 40 and -30 don't matter, since the points are brought onto the flat areas first.
  EXPECT_TRUE(bfx::CanWalkStraight({50, 50, 40}, first, {250, 50, -30}, last, {}));
  // x = -40 and x = 400 lie outside the first area (0 to 100) and the last (200 to 300); they are
  // moved onto them, not refused.
  EXPECT_TRUE(bfx::CanWalkStraight({-40, 50, 0}, first, {400, 50, 0}, last, {})) << "points off the areas";
  // An unset handle at either end has no area or planner to offer, so the answer is false.
  EXPECT_FALSE(bfx::CanWalkStraight({50, 50, 0}, first, {250, 50, 0}, bfx::AreaHandle{}, {}));
  EXPECT_FALSE(bfx::CanWalkStraight({50, 50, 0}, bfx::AreaHandle{}, {250, 50, 0}, last, {}));
}

}  // namespace
