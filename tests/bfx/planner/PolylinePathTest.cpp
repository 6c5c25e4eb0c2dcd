// Routes kept beyond the mesh they were planned on: polyline paths built from area paths
// (the exact requested start, a walk onto the first area, link traversals), their entries
// in world axes with their user words, validity once a walked area is unloaded, empty and
// unset paths; area-handle paths over unloaded areas; and whether a kept path can still be
// walked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/planner/corridor/LinkSteps.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/PlannerHandles.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

// Two cells of 100 by 100, a[0] over x 0 to 100 and a[1] over x 500 to 600. They share no edge, so
// a route from one to the other exists only over a link.
constexpr char kLinkedIslands[] = "tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n";

class PolylinePathTest : public test::PlannerMeshFixture {
 protected:
  // Adds the source as a little-endian mesh and returns the areas of the tile in the highest slot,
  // which is taken to be the one just added. Pass `resource` when the test unloads the mesh later;
  // the returned area pointers are dangling after that.
  Areas Load(const std::string& source, bfx::ResourceHandle* resource = nullptr) {
    bfx::ResourceHandle added = Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle));
    EXPECT_TRUE(added.IsValid());
    if (resource != nullptr) *resource = added;
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  // By default all bits are set, so no link is refused for its kind.
  static bfx::AreaFilter Kinds(uint32_t kinds = 0xFFFFFFFFu) {
    bfx::AreaFilter filter;
    filter.linkKinds = kinds;
    return filter;
  }
  // `start` is the point requested and `onFirst` the point on the first area that belongs to it;
  // the two differ when the request lies off the mesh. The segments are copied out because the
  // list dies with this call. They hold plain area and link pointers, so the mesh must stay loaded
  // while they are used.
  static std::vector<bfx::PathSegment> Segments(const Areas& route, const bfx::Vec3& onFirst, const bfx::Vec3& start,
                                                const bfx::Vec3& onLast) {
    bfx::AreaList path(bfx::kCategoryPaths);
    for (bfx::Area* area : route) path.Push(area);
    bfx::PathSegmentList segments(bfx::kCategoryPolylinePaths);
    bfx::PolylinePath::BuildSegments(onFirst, start, onLast, &path, Kinds(), bfx::PolylineOptions{}, &segments);
    return {segments.begin(), segments.end()};
  }
  // The returned handle holds the only reference to the new path, so resetting it destroys the
  // path.
  static bfx::ResourceHandle Polyline(const std::vector<bfx::PathSegment>& segments, int32_t id = 7) {
    bfx::PathSegmentList list(bfx::kCategoryPolylinePaths);
    for (const bfx::PathSegment& segment : segments) list.Push(segment);
    bfx::ResourceHandle route;
    bfx::MakeResourceHandle(&route, bfx::PolylinePath::Create(bfx::GetDefaultSpace(), id, list));
    return route;
  }
  // The cast is unchecked: use it only with a handle that resolves to a polyline path.
  static const bfx::PolylinePath& PathOf(const bfx::ResourceHandle& handle) {
    return *static_cast<const bfx::PolylinePath*>(handle.Resolve());
  }
};

TEST_F(PolylinePathTest, SegmentsStartExactlyAtTheRequestedStartOrWalkOntoTheFirstAreaFromFarther) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 2 1 100\n");
  // Within a tenth of the unit length of the first point: no segment of (almost) no length.
  std::vector<bfx::PathSegment> segments = Segments(a, {50, 50, 0}, {50.5f, 50, 0}, {150, 50, 0});
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].start, (bfx::Vec3{50.5f, 50, 0}));
  EXPECT_EQ(segments[0].end, (bfx::Vec3{100, 50, 0}));
  EXPECT_EQ(segments[0].area, a[0]);
  EXPECT_EQ(segments[1].area, a[1]);
  EXPECT_EQ(segments[1].end, (bfx::Vec3{150, 50, 0}));
  // From 30 off the area (more than 20): a walk onto it first.
  segments = Segments(a, {0, 50, 0}, {-30, 50, 0}, {150, 50, 0});
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].start, (bfx::Vec3{-30, 50, 0}));
  EXPECT_EQ(segments[0].end, (bfx::Vec3{0, 50, 0}));
  EXPECT_EQ(segments[0].kind, bfx::kSegmentWalk);
  EXPECT_EQ(segments[1].start, (bfx::Vec3{0, 50, 0}));
  // A broken corridor gives nothing.
  const Areas island = Load("tile layer 0\ngrid 900 0 0 1 1 100\n");
  // The first area ends at x = 200 and the island begins at 900, with no link between. The result
  // is wholly empty, not the part up to the gap.
  EXPECT_TRUE(Segments({a[1], island[0]}, {150, 50, 0}, {150, 50, 0}, {950, 50, 0}).empty());
}

TEST_F(PolylinePathTest, APolylineKeepsItsWalksAndLinkTraversalsInWorldAxesWithTheirUserWords) {
  const Areas a = Load(kLinkedIslands);
  bfx::LinkDat params;
  params.m_userFlags = 0x55;
  params.m_userWord = 0x1234;
  bfx::ResourceHandle link;
  bfx::CreateLink(&link, {50, 50, 0}, {550, 50, 0}, params);
  // Walk (20,20) to (50,50), link to (550,50), walk to (580,80): three segments for two areas.
  const std::vector<bfx::PathSegment> segments = Segments({a[0], a[1]}, {20, 20, 0}, {20, 20, 0}, {580, 80, 0});
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[1].kind, bfx::kSegmentLink);
  EXPECT_EQ(segments[1].link, link.Resolve());
  EXPECT_EQ(segments[2].area, a[1]);

  // Read before the path exists, so that the comparisons below measure only the reference the path
  // takes and later gives back.
  const uint32_t linkCount = link.GetBlock()->GetCount();
  bfx::ResourceHandle route = Polyline(segments, 7);
  EXPECT_EQ(DefaultPlanner().GetPolylinePathCount(), 1);
  EXPECT_EQ(link.GetBlock()->GetCount(), linkCount + 1) << "the link entry holds the link";
  const bfx::PolylinePath& path = PathOf(route);
  EXPECT_EQ(path.GetId(), 7);
  ASSERT_EQ(path.GetEntries().Count(), 3);
  const bfx::PolylinePath::Entry& walk = path.GetEntries()[0];
  EXPECT_EQ(walk.kind, bfx::kSegmentWalk);
  EXPECT_EQ(walk.normal, (bfx::Vec3{0, 0, 1}));
  // What the user words hold depends on the kind of entry: a walk carries its area's flags and 0,
  // a link traversal the link's user flags and user word. Likewise a walk has no link and a link
  // traversal no area, so look at the kind before following either pointer.
  EXPECT_EQ(walk.userWordA, a[0]->areaFlags);
  EXPECT_EQ(walk.userWordB, 0u);
  EXPECT_EQ(walk.area->GetArea(), a[0]);
  EXPECT_EQ(walk.link, nullptr);
  const bfx::PolylinePath::Entry& jump = path.GetEntries()[1];
  EXPECT_EQ(jump.userWordA, 0x55u);
  EXPECT_EQ(jump.userWordB, 0x1234u);
  EXPECT_EQ(jump.normal, (bfx::Vec3{0, 0, 1}));
  EXPECT_EQ(jump.area, nullptr);
  EXPECT_TRUE(bfx::PolylinePath::IsValid(route));
  // |(30, 30)| + 500 + |(30, 30)|.
  EXPECT_NEAR(bfx::PolylinePath::GetLength(route), 500.0f + 2.0f * 42.426407f, 1e-3f);
  // Dropping the last reference destroys the path, which takes it off the planner's count and
  // releases the link.
  route.Reset();
  EXPECT_EQ(DefaultPlanner().GetPolylinePathCount(), 0);
  EXPECT_EQ(link.GetBlock()->GetCount(), linkCount);
}

TEST_F(PolylinePathTest, APolylineWhoseWalkedAreaIsUnloadedIsInvalidOneOfLinksOnlyStaysValid) {
  bfx::ResourceHandle west;
  // The islands are two resources here, so that one can be unloaded without the other.
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\n", &west);
  const Areas b = Load("tile layer 0\ngrid 500 0 0 1 1 100\n");
  bfx::ResourceHandle link;
  bfx::CreateLink(&link, {50, 50, 0}, {550, 50, 0}, bfx::LinkDat());
  bfx::ResourceHandle walking = Polyline(Segments({a[0], b[0]}, {20, 20, 0}, {20, 20, 0}, {580, 80, 0}));
  // Built by hand with no area, as segments built from an area path would include walks.
  bfx::ResourceHandle jumping = Polyline({{bfx::kSegmentLink, {50, 50, 0}, {550, 50, 0}, nullptr,
                                           static_cast<bfx::LinkBase*>(link.Resolve())}});
  EXPECT_TRUE(bfx::PolylinePath::IsValid(walking));
  EXPECT_TRUE(bfx::PolylinePath::IsValid(jumping));
  bfx::RemoveResource(&west);
  EXPECT_FALSE(bfx::PolylinePath::IsValid(walking));
  // Validity depends on the areas walked. This path has none, so it stays valid although its link
  // starts where the unloaded area was.
  EXPECT_TRUE(bfx::PolylinePath::IsValid(jumping));
  EXPECT_GT(bfx::PolylinePath::GetLength(walking), 0.0f) << "the entries are kept";
}

TEST_F(PolylinePathTest, AnEmptyOrUnsetPolylineIsInvalidAndHasNoLength) {
  Load(kLinkedIslands);
  // This handle is set but its path has no entries, while the default handle below has no path at
  // all. Both must answer false and 0.
  const bfx::ResourceHandle empty = Polyline({});
  EXPECT_FALSE(bfx::PolylinePath::IsValid(empty));
  EXPECT_EQ(bfx::PolylinePath::GetLength(empty), 0.0f);
  EXPECT_FALSE(bfx::PolylinePath::IsValid(bfx::ResourceHandle{}));
  EXPECT_EQ(bfx::PolylinePath::GetLength(bfx::ResourceHandle{}), 0.0f);
}

TEST_F(PolylinePathTest, AnAreaHandlePathAnswersNullWhereAnAreaWasUnloadedAndIsInvalid) {
  bfx::ResourceHandle west;
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\n", &west);
  // The cells touch at x = 100, so the path crosses a shared edge between two separately loaded
  // tiles.
  const Areas b = Load("tile layer 0\ngrid 100 0 0 1 1 100\n");
  bfx::AreaList areas(bfx::kCategoryPaths);
  areas.Push(a[0]);
  areas.Push(b[0]);
  // On the heap, so that the test can delete it and then see what became of the area's handle
  // block.
  auto* path = new (bfx::kCategoryPaths) bfx::AreaHandlePath(areas);
  EXPECT_TRUE(path->IsValid());
  EXPECT_EQ(path->GetArea(0), a[0]);
  bfx::RemoveResource(&west);
  EXPECT_FALSE(path->IsValid());
  // The unloaded area leaves a null in its place; later areas keep their index, so a cursor into
  // the path still fits.
  EXPECT_EQ(path->GetArea(0), nullptr);
  EXPECT_EQ(path->GetArea(1), b[0]);
  // The second member is the cursor. From 0 the check meets the unloaded area; from 1 only the
  // loaded one is left.
  EXPECT_FALSE(bfx::IsPathTraversable({path, 0}, Kinds()));
  EXPECT_TRUE(bfx::IsPathTraversable({path, 1}, Kinds())) << "from the cursor on";
  delete path;
  EXPECT_EQ(b[0]->handleBlock.Get(), nullptr) << "the last reference frees the block";
}

TEST_F(PolylinePathTest, AKeptPathIsTraversableOverLinksOnlyOfTheKindsTheRequestAllows) {
  const Areas a = Load(kLinkedIslands);
  bfx::LinkDat params;
  params.m_mask = 0x2;
  bfx::ResourceHandle link;
  bfx::CreateLink(&link, {50, 50, 0}, {550, 50, 0}, params);
  bfx::AreaList areas(bfx::kCategoryPaths);
  areas.Push(a[0]);
  areas.Push(a[1]);
  bfx::AreaHandlePath path(areas);
  // A link is allowed when its mask shares a bit with the request's kinds: 0x2 & 0x2 is set, 0x2 &
  // 0x1 is 0.
  EXPECT_TRUE(bfx::IsPathTraversable({&path, 0}, Kinds(0x2)));
  EXPECT_FALSE(bfx::IsPathTraversable({&path, 0}, Kinds(0x1)));
  // With the cursor on the last area there is no step left to take, so the refused link doesn't
  // matter.
  EXPECT_TRUE(bfx::IsPathTraversable({&path, 1}, Kinds(0x1))) << "the last area alone";
  const Areas pair = Load("tile layer 0\ngrid 0 300 0 2 1 100\n");
  bfx::AreaList neighbours(bfx::kCategoryPaths);
  for (bfx::Area* area : pair) neighbours.Push(area);
  bfx::AreaHandlePath walk(neighbours);
  // Kinds(0) refuses all links, so only the shared edge can make this pair traversable.
  EXPECT_TRUE(bfx::IsPathTraversable({&walk, 0}, Kinds(0))) << "edge neighbours need no link";
}

}  // namespace
