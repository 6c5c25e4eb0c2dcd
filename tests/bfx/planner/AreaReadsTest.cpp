// Game code's reads through handles in world coordinates: an area's normal, centre,
// vertices and edge ends and its nearest point with the edge it lies on, in a moved space
// and after its tile went; and a polyline path's entries, kinds and walk entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/PlannerHandles.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Space.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;

// Reads areas through handles, and polyline path entries through resource handles, the way code
// outside the planner does. LoadOne provides a single square from (100, 200) to (200, 300) and a
// handle to it, which the tests then read as loaded, after the space has moved, and after the tile
// is gone. Outputs and hits are often preset to odd values, so that a written zero can be told
// from an untouched field.
class AreaReadsTest : public test::PlannerMeshFixture {
 protected:
  bfx::AreaHandle LoadOne(bfx::ResourceHandle* resource = nullptr) {
    bfx::ResourceHandle added =
        Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 100 200 0 1 1 100\n"), WordOrder::kLittle),
                    WordOrder::kLittle));
    // Handing out the tile's resource handle lets a test unload the tile while it keeps the area
    // handle.
    if (resource != nullptr) *resource = added;
    return bfx::AreaHandle::To(AreasOf(*Layer(0)->GetTile(0))[0], &DefaultPlanner());
  }
};

void ExpectNear(const bfx::Vec3& actual, const bfx::Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(AreaReadsTest, AnAreaReadsItsGeometryAndItsNearestPointWithTheEdgeItLiesOn) {
  const bfx::AreaHandle area = LoadOne();
  bfx::Vec3 v;
  area.GetNormal(&v);
  ExpectNear(v, {0, 0, 1});
  area.GetCentre(&v);
  ExpectNear(v, {150, 250, 0});
  area.GetVertex(&v, 1);
  ExpectNear(v, {200, 200, 0});
  // Edge i runs from vertex i to the next one, and the last edge wraps round to vertex 0.
  area.GetEdgeEnd(&v, 3);
  SCOPED_TRACE("the last edge ends at vertex 0");
  ExpectNear(v, {100, 200, 0});
  area.GetVertex(&v, 4);
  EXPECT_EQ(v, (bfx::Vec3{0, 0, 0})) << "past the last vertex";
  bfx::EdgeHit hit{7, 7};
  // The point is above the inside of the square, so it drops to height 0 and no edge is reported:
  // the flag is 0 and the index -1.
  area.GetClosestPoint(&v, {140, 260, 25}, &hit);
  ExpectNear(v, {140, 260, 0});
  EXPECT_EQ(hit.onEdge, 0u);
  EXPECT_EQ(hit.edge, -1);
  // x is held to the square's side at 200. That side runs from vertex 1 to vertex 2, hence edge 1.
  area.GetClosestPoint(&v, {250, 260, 0}, &hit);
  ExpectNear(v, {200, 260, 0});
  EXPECT_EQ(hit.onEdge, 1u);
  EXPECT_EQ(hit.edge, 1) << "the east edge";
}

TEST_F(AreaReadsTest, TheReadsOfAnAreaInAMovedSpaceAreInWorldCoordinates) {
  const bfx::AreaHandle area = LoadOne();
  // The handle was taken before the move, yet its reads must follow: the centre 150, 250 becomes
  // 1150, 750. Query points are world coordinates too, while the normal is a direction and does
  // not change.
  bfx::GetDefaultSpace()->Shift({1000, 500, 0});
  bfx::Vec3 v;
  area.GetCentre(&v);
  ExpectNear(v, {1150, 750, 0});
  area.GetClosestPoint(&v, {1140, 760, 30}, nullptr);
  ExpectNear(v, {1140, 760, 0});
  area.GetVertex(&v, 0);
  ExpectNear(v, {1100, 700, 0});
  area.GetNormal(&v);
  ExpectNear(v, {0, 0, 1});
}

TEST_F(AreaReadsTest, AfterItsTileIsUnloadedAnAreaReadsTheZeroVector) {
  bfx::ResourceHandle tile;
  const bfx::AreaHandle area = LoadOne(&tile);
  // The handle outlives its area here; its reads must then give zeros rather than reach into the
  // removed tile.
  bfx::RemoveResource(&tile);
  bfx::Vec3 v{1, 1, 1};
  area.GetCentre(&v);
  EXPECT_EQ(v, (bfx::Vec3{0, 0, 0}));
  v = {1, 1, 1};
  area.GetNormal(&v);
  EXPECT_EQ(v, (bfx::Vec3{0, 0, 0}));
  v = {1, 1, 1};
  area.GetEdgeEnd(&v, 0);
  EXPECT_EQ(v, (bfx::Vec3{0, 0, 0}));
  bfx::EdgeHit hit{7, 7};
  area.GetClosestPoint(&v, {140, 260, 0}, &hit);
  EXPECT_EQ(v, (bfx::Vec3{0, 0, 0}));
  EXPECT_EQ(hit.edge, 7) << "untouched";
}

TEST_F(AreaReadsTest, APolylineReadsItsEntriesAndGivesNoWalkEntryForALink) {
  LoadOne();
  bfx::PathSegmentList segments(bfx::kCategoryPolylinePaths);
  segments.Push({bfx::kSegmentWalk, {110, 210, 0}, {150, 250, 0}, AreasOf(*Layer(0)->GetTile(0))[0], nullptr});
  bfx::ResourceHandle made;
  bfx::MakeResourceHandle(&made, bfx::PolylinePath::Create(bfx::GetDefaultSpace(), 1, segments));
  EXPECT_EQ(bfx::PolylinePath::GetEntryCount(made), 1);
  EXPECT_EQ(bfx::PolylinePath::GetEntryKind(made, 0), bfx::kSegmentWalk);
  // An index past the end gives kind -1 and a null walk entry; an empty handle counts as a path
  // with no entries.
  EXPECT_EQ(bfx::PolylinePath::GetEntryKind(made, 1), -1);
  const bfx::PolylinePath::Entry* walk = bfx::PolylinePath::GetWalkEntry(made, 0);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->GetStart(), (bfx::Vec3{110, 210, 0}));
  EXPECT_EQ(walk->GetEnd(), (bfx::Vec3{150, 250, 0}));
  EXPECT_EQ(bfx::PolylinePath::GetWalkEntry(made, 1), nullptr);
  EXPECT_EQ(bfx::PolylinePath::GetEntryCount(bfx::ResourceHandle{}), 0);
  EXPECT_EQ(bfx::PolylinePath::GetWalkEntry(bfx::ResourceHandle{}, 0), nullptr);

  // Two islands joined by a link: walk, link, walk.
  Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 500 0 0 1 1 100\n"), WordOrder::kLittle),
              WordOrder::kLittle));
  bfx::PathSegmentList jump(bfx::kCategoryPolylinePaths);
  // This path holds just the one link segment; its link pointer stays null until the link has been
  // created below.
  jump.Push({bfx::kSegmentLink, {150, 250, 0}, {550, 50, 0}, nullptr, nullptr});
  bfx::ResourceHandle linked;
  bfx::LinkDat params;
  bfx::ResourceHandle link;
  bfx::CreateLink(&link, {150, 250, 0}, {550, 50, 0}, params);
  // The pointer has to be set before Create receives the list. The cast is unchecked and relies on
  // the handle having just been filled by CreateLink.
  jump[0].link = static_cast<bfx::LinkBase*>(link.Resolve());
  bfx::MakeResourceHandle(&linked, bfx::PolylinePath::Create(bfx::GetDefaultSpace(), 2, jump));
  EXPECT_EQ(bfx::PolylinePath::GetEntryKind(linked, 0), bfx::kSegmentLink);
  // The index is valid, but the entry is a link, so callers must check for null even within the
  // count.
  EXPECT_EQ(bfx::PolylinePath::GetWalkEntry(linked, 0), nullptr);
}

}  // namespace
