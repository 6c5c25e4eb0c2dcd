// The volume planner's queries: closest volumes (by mask and by reachable islands), closest
// points, and rays through volumes and portals.
#include <gtest/gtest.h>

#include "bfx/planner3d/queries/VolumeQueries.h"
#include "tests/bfx/planner3d/VolumeFixture.h"

namespace {

using test::VolumeFixture;

// Each test but the last adds one set of axis-aligned boxes through the fixture, runs a query and
// compares the answer with a hand-worked one. Volume searches write a ResourceHandle, which is
// resolved and compared with VolumeAt, whose second index follows the order of the boxes in the
// set. Sets have to be added before the query runs, and tests that search repeatedly reuse one
// handle, so a search without a result must also clear the previous answer.
class VolumeQueriesTest : public VolumeFixture {
 protected:
  uint32_t all_ = kAll;
  static void ExpectNear(const bfx::Vec3& got, const bfx::Vec3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
  }
};

TEST_F(VolumeQueriesTest, ClosestPointsOfABox) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4)})});
  struct Case {
    const char* name;
    bfx::Vec3 point;
    bfx::Vec3 closest;
  };
  // Each coordinate is clamped on its own to the box's 0 to 4 range. Beside an edge, {6, 2, -3}
  // has x pulled down to 4 and z up to 0, while y = 2 is already in range.
  const Case cases[] = {
      {"inside", {1, 2, 3}, {1, 2, 3}},
      {"beside a face", {2, 2, 7}, {2, 2, 4}},
      {"beside an edge", {6, 2, -3}, {4, 2, 0}},
      {"beside a corner", {5, 6, -2}, {4, 4, 0}},
  };
  bfx::ResourceHandle box = bfx::ResourceHandle::To(VolumeAt(0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bfx::Vec3 out;
    bfx::ClampToVolume(box, &out, c.point);
    ExpectNear(out, c.closest);
  }
  bfx::Vec3 out;
  // An empty handle gives nothing to clamp to, so the point has to come back unchanged.
  bfx::ClampToVolume(bfx::ResourceHandle(), &out, {9, 9, 9});
  ExpectNear(out, {9, 9, 9});
}

TEST_F(VolumeQueriesTest, TheClosestVolumeHonoursTheMask) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4, 1u), Box(10, 0, 0, 14, 4, 4, 2u)})});
  const uint32_t one = 1u;
  const uint32_t two = 2u;
  bfx::ResourceHandle found;
  bfx::FindClosestVolume(&found, {2, 2, 2}, &one);
  EXPECT_EQ(found.Resolve(), VolumeAt(0, 0));
  // The point lies inside the first box, yet the mask rules that box out, so the one 8 units away
  // along x wins.
  bfx::FindClosestVolume(&found, {2, 2, 2}, &two);
  EXPECT_EQ(found.Resolve(), VolumeAt(0, 1));
  const uint32_t none = 4u;
  // The handle still names the second box from the search before, so this also proves that a
  // search matching no volume resets its output.
  bfx::FindClosestVolume(&found, {2, 2, 2}, &none);
  EXPECT_FALSE(found.IsValid());
  EXPECT_EQ(found.GetBlock(), nullptr);
}

TEST_F(VolumeQueriesTest, TheClosestVolumeInIslandStaysWithinReachableIslands) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4, 1u), Box(4, 0, 0, 8, 4, 4, 2u), Box(8, 0, 0, 12, 4, 4, 1u)})});
  bfx::ResourceHandle from = bfx::ResourceHandle::To(VolumeAt(0, 0));
  const uint32_t one = 1u;
  const uint32_t both = 3u;
  bfx::ResourceHandle found;
  bfx::FindClosestVolumeInIsland(&found, from, {11, 2, 2}, &one);
  EXPECT_EQ(found.Resolve(), VolumeAt(0, 0));  // the excluded middle cuts the far box off
  bfx::FindClosestVolumeInIsland(&found, from, {11, 2, 2}, &both);
  EXPECT_EQ(found.Resolve(), VolumeAt(0, 2));
  // Without a starting volume there is no island to search from, even though the mask admits every
  // box.
  bfx::FindClosestVolumeInIsland(&found, bfx::ResourceHandle(), {11, 2, 2}, &both);
  EXPECT_FALSE(found.IsValid());
}

TEST_F(VolumeQueriesTest, AVolumeWithoutIslandFindsNothingInIsland) {
  packer::NavVolumeSetSource many;
  for (int i = 0; i < 1024; ++i) {
    // Boxes 1 wide at a spacing of 3 leave gaps of 2, so no two touch and none can share an
    // island. The last of the 1024 ends up without one.
    const float x = static_cast<float>(3 * i);
    many.volumes.push_back(Box(x, 0, 0, x + 1, 1, 1));
  }
  AddSets({many});
  ASSERT_EQ(VolumeAt(0, 1023)->island, bfx::kNoVolumeIsland);
  bfx::ResourceHandle found;
  bfx::FindClosestVolumeInIsland(&found, bfx::ResourceHandle::To(VolumeAt(0, 1023)), {0, 0, 0}, &all_);
  EXPECT_FALSE(found.IsValid());
}

TEST_F(VolumeQueriesTest, RaysThroughVolumesAndPortals) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4, 1u), Box(4, 0, 0, 8, 4, 4, 1u), Box(8, 0, 0, 12, 4, 4, 2u)})});
  struct Case {
    const char* name;
    bfx::Vec3 from;
    bfx::Vec3 direction;
    float distance;
    uint32_t mask;
    bfx::Vec3 end;
    bfx::Vec3 normal;
    uint8_t hit;
    float travelled;
  };
  // A wall stop reports the normal facing back into the volume, whereas a stop on a portal reports
  // a hit with a zero normal: from x = 2 the ray travels 6 to the excluded box at x = 8. A start
  // outside is first moved to the closest point, and the distance counts from there: x = -3
  // becomes 0, so a length of 1 ends at x = 1.
  const Case cases[] = {
      {"ends inside its volume", {1, 2, 2}, {1, 0, 0}, 2, 1u, {3, 2, 2}, {0, 0, 0}, 0, 2},
      {"stopped by a wall", {2, 2, 2}, {0, 0, 1}, 10, 1u, {2, 2, 4}, {0, 0, -1}, 1, 2},
      {"through a portal to the next wall", {2, 2, 2}, {0.6f, 0, 0.8f}, 10, 1u, {3.5f, 2, 4}, {0, 0, -1}, 1, 2.5f},
      {"across a portal, ending inside", {2, 2, 2}, {1, 0, 0}, 4, 1u, {6, 2, 2}, {0, 0, 0}, 0, 4},
      {"stopped on a portal into an excluded volume", {2, 2, 2}, {1, 0, 0}, 20, 1u, {8, 2, 2}, {0, 0, 0}, 1, 6},
      {"from outside: starts at the closest point", {-3, 2, 2}, {1, 0, 0}, 1, 1u, {1, 2, 2}, {0, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bfx::VolumeRayResult result{};
    Planner().Raycast(c.from, c.direction, c.distance, c.mask, &result);
    ExpectNear(result.end, c.end);
    ExpectNear(result.wallNormal, c.normal);
    EXPECT_EQ(result.hit, c.hit);
    EXPECT_NEAR(result.distance, c.travelled, 1e-4f);
  }
}

TEST_F(VolumeQueriesTest, AnEmptyPlannerLetsARayTravelItsFullDistance) {
  bfx::VolumeRayResult result{};
  // No set was added, so there is neither a volume to start in nor a wall to stop at, and the end
  // is simply 2 + 5 = 7 along y.
  Planner().Raycast({1, 2, 3}, {0, 1, 0}, 5, kAll, &result);
  ExpectNear(result.end, {1, 7, 3});
  EXPECT_EQ(result.hit, 0);
  EXPECT_FLOAT_EQ(result.distance, 5.0f);
  bfx::ResourceHandle found;
  bfx::FindClosestVolume(&found, {0, 0, 0}, &all_);
  EXPECT_FALSE(found.IsValid());
}

}  // namespace
