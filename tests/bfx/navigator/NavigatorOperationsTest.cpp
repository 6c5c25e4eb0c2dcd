// The navigator's small operations: box extents, the movers' clamps, default repulsor
// shapes, the neighbour buffer, cached points and exported waypoints.
#include "bfx/navigator/components/NavigatorOperations.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "tests/bfx/navigator/NavigatorFixture.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace {

using bfx::Vec3;

// Calls the navigator's small helper functions directly and checks their results at the limits of
// their input. The world is started with a scale of 200, so the default shape radii come out as
// round numbers. Repulsors serve in the later tests as living objects for handles to name.
class NavigatorOperationsTest : public test::NavigatorFixture {
 protected:
  void SetUp() override {
    bfx::SystemParams params;
    params.worldScale = 200.0f;
    StartWith(params);
  }
};

TEST_F(NavigatorOperationsTest, ExtentsClampsAndDefaultShapes) {
  EXPECT_EQ(bfx::BoxExtent({{-1, 2, 3}, {4, 2, 7}}), (Vec3{5, 0, 4}));
  // The lower bound is 0.001, which also replaces zero and negative distances; there is no upper
  // bound, as FLT_MAX passes unchanged.
  const float distances[][2] = {{-5.0f, 0.001f}, {0.0f, 0.001f}, {0.5f, 0.5f}, {FLT_MAX, FLT_MAX}};
  for (const auto& d : distances) EXPECT_EQ(bfx::ClampMoverDistance(d[0]), d[1]) << d[0];
  const uint32_t counts[][2] = {{0, 0}, {15, 15}, {16, 15}, {0xFFFFFFFFu, 15}};
  for (const auto& c : counts) EXPECT_EQ(bfx::ClampMoverCount(c[0]), c[1]) << c[0];

  struct Case {
    bfx::RepulsorShape given;
    bfx::RepulsorShape expected;
  };
  // A negative radius means not given, and each one is replaced on its own: at scale 200 the first
  // becomes 50 and the others 10. The -0.5 shows that the sign decides and not the value -1, while
  // 0 is a real radius and is kept.
  const Case cases[] = {
      {{-1, -1, -1}, {50, 10, 10}},
      {{3, -0.5f, 4}, {3, 10, 4}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    bfx::RepulsorShape shape;
    bfx::DefaultRepulsorShape(&shape, c.given);
    EXPECT_EQ(shape.r0, c.expected.r0);
    EXPECT_EQ(shape.r1, c.expected.r1);
    EXPECT_EQ(shape.r2, c.expected.r2);
  }
}

TEST_F(NavigatorOperationsTest, TheNeighbourBufferIsReplacedOnlyWhenTooSmall) {
  bfx::Array<bfx::AvoidanceNeighbour> neighbours(bfx::kCategoryMover);
  bfx::EnsureNeighbourCapacity(&neighbours, 4);
  EXPECT_EQ(neighbours.Capacity(), 4);
  neighbours.Push({{{1, 2, 3}, {0, 0, 0}, 1.0f}, 7});
  const bfx::AvoidanceNeighbour* buffer = neighbours.begin();
  bfx::EnsureNeighbourCapacity(&neighbours, 3);
  EXPECT_EQ(neighbours.begin(), buffer);
  EXPECT_EQ(neighbours.Count(), 1);
  // Growing drops the contents as well as the buffer, so the capacity has to be ensured before
  // neighbours are pushed.
  bfx::EnsureNeighbourCapacity(&neighbours, 9);
  EXPECT_EQ(neighbours.Capacity(), 9);
  EXPECT_EQ(neighbours.Count(), 0);
}

TEST_F(NavigatorOperationsTest, CachedPointsAnswerOnlyWhileTheirObjectLives) {
  bfx::CachedPoint holder{bfx::ResourceHandle(), {1, 2, 3}};
  Vec3 out{9, 9, 9};
  EXPECT_FALSE(bfx::GetCachedPoint(holder, &out));
  bfx::RepulsorImpl* post = bfx::CreateRepulsor({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1);
  holder.source = bfx::ResourceHandle::To(post);
  EXPECT_TRUE(bfx::GetCachedPoint(holder, &out));
  EXPECT_EQ(out, (Vec3{1, 2, 3}));
  bfx::DestroyRepulsor(post);
  // Set to other values again, so that a failed call can be seen to leave the output alone.
  out = {9, 9, 9};
  EXPECT_FALSE(bfx::GetCachedPoint(holder, &out));
  EXPECT_EQ(out, (Vec3{9, 9, 9}));
}

TEST_F(NavigatorOperationsTest, AnExportedWaypointIsInWorldCoordinatesWithHandles) {
  bfx::Space* space = bfx::GetDefaultSpace();
  space->Shift({100, 0, 5});
  bfx::RepulsorImpl* link = bfx::CreateRepulsor({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1.0f, 1);
  const bfx::MoverWaypoint waypoint{{1, 2, 3}, 4, 77, link, nullptr};
  bfx::Waypoint out;
  bfx::ExportWaypoint(waypoint, &out, space);
  // The space's shift is added to the local point: {1, 2, 3} + {100, 0, 5} = {101, 2, 8}.
  EXPECT_EQ(out.position, (Vec3{101, 2, 8}));
  EXPECT_EQ(out.kind, 4);
  EXPECT_EQ(out.value, 77);
  EXPECT_EQ(out.link.Resolve(), link);
  EXPECT_FALSE(out.area.IsValid());
  out.link.Reset();
  bfx::DestroyRepulsor(link);
}

}  // namespace
