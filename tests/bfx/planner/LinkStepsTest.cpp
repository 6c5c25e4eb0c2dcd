// Link steps along a path: shortcuts through cheap links between areas that share an edge,
// the first of equally cheap parallel links, a step over a link the request may not take,
// one-way links walked backwards, and where a line passes a portal.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/planner/corridor/LinkSteps.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

// Each test loads its own small tile, lays links across it and asks the step functions directly,
// without running a search.
class LinkStepsTest : public test::PlannerMeshFixture {
 protected:
  // Returns the areas of the tile in the highest used slot. That is the tile just added as long as
  // no lower slot was free, since a new tile takes the lowest free one.
  Areas Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  // Every link gets a snap radius of 60 in place of the default 800, so an end attaches only to an
  // area close to it. With the cells 500 apart, each end stays on its own cell.
  static bfx::ResourceHandle Link(const bfx::Vec3& a, const bfx::Vec3& b, float multiplier, uint32_t kinds = 0xFFFFFFFFu,
                                  uint8_t bidirectional = 1) {
    bfx::LinkDat params;
    params.m_penaltyMult = multiplier;
    params.m_mask = kinds;
    params.m_bidirectional = bidirectional;
    params.m_distanceA = 60.0f;
    bfx::ResourceHandle handle;
    bfx::CreateLink(&handle, a, b, params);
    return handle;
  }
  // A link may be taken when its mask shares a bit with linkKinds, so the default of all bits
  // admits every link that has any bit set.
  static bfx::AreaFilter Kinds(uint32_t kinds = 0xFFFFFFFFu) {
    bfx::AreaFilter filter;
    filter.linkKinds = kinds;
    return filter;
  }
};

// A small square beside a long hall.
constexpr char kSquareAndHall[] =
    "tile layer 0\narea 0,0,0 100,0,0 100,100,0 0,100,0\narea 100,0,0 1000,0,0 1000,100,0 100,100,0\n";

TEST_F(LinkStepsTest, ALinkIsAShortcutBetweenNeighboursOnlyWhenItsMultiplierMakesItCheaper) {
  const Areas a = Load(kSquareAndHall);
  Link({50, 50, 0}, {900, 50, 0}, 1.0f);
  EXPECT_EQ(bfx::FindShortcutLink(a[0], a[1], {50, 50, 0}, {900, 50, 0}, Kinds()), nullptr);
  // The direct way is 850 long. This link covers the same 850 at a tenth of the price and lies
  // only 10 to the side, so it wins where the link at multiplier 1 saved nothing.
  bfx::ResourceHandle cheap = Link({50, 40, 0}, {900, 40, 0}, 0.1f);
  bfx::HalfLink* shortcut = bfx::FindShortcutLink(a[0], a[1], {50, 50, 0}, {900, 50, 0}, Kinds());
  ASSERT_NE(shortcut, nullptr);
  EXPECT_EQ(shortcut->link, cheap.Resolve());
  // The goal is now 100 away, while the link lands at x 900, 750 past it.
  EXPECT_EQ(bfx::FindShortcutLink(a[0], a[1], {50, 50, 0}, {150, 50, 0}, Kinds()), nullptr) << "a short way beats it";

  bfx::AreaList areas(bfx::kCategoryPaths);
  areas.Push(a[0]);
  areas.Push(a[1]);
  bfx::Path path(areas);
  bfx::LinkSegment entry;
  bfx::PathCursor at;
  bfx::HalfLink* step = nullptr;
  // The cursor names the path and the index of the area to start from. The entry's y of 40 shows
  // that the segment comes from the link and not from the start point, whose y is 50.
  bfx::FindLinkStep({50, 50, 0}, {&path, 0}, {900, 50, 0}, Kinds(), &entry, &at, &step);
  EXPECT_EQ(step, shortcut);
  EXPECT_EQ(at.index, 0);
  EXPECT_EQ(entry.start.y, 40.0f);
  // Without a link step the goal itself comes back as the entry, hence the x of 150.
  bfx::FindLinkStep({50, 50, 0}, {&path, 0}, {150, 50, 0}, Kinds(), &entry, &at, &step);
  EXPECT_EQ(step, nullptr);
  EXPECT_EQ(at.index, 1) << "no link step: the last area";
  EXPECT_EQ(entry.start.x, 150.0f);
}

TEST_F(LinkStepsTest, OfEquallyCheapLinksTheFirstInTheAreasListIsTaken) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n");
  bfx::ResourceHandle first = Link({50, 50, 0}, {550, 50, 0}, 1.0f);
  bfx::ResourceHandle second = Link({50, 50, 0}, {550, 50, 0}, 1.0f);
  bfx::HalfLink* best = bfx::BestLinkBetween(a[0], a[1], {50, 50, 0}, Kinds());
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best, a[0]->halfLinks.Get()) << "the newest heads the list";
  EXPECT_EQ(best->link, second.Resolve());
  // The costly link now heads the list, yet the second one is still chosen: cost decides first,
  // and list order only settles ties.
  bfx::ResourceHandle costly = Link({50, 60, 0}, {550, 60, 0}, 3.0f);
  EXPECT_EQ(bfx::BestLinkBetween(a[0], a[1], {50, 50, 0}, Kinds())->link, second.Resolve());
}

TEST_F(LinkStepsTest, AStepOverALinkTheRequestMayNotTakeHasNoHalfLinkAndOneWayLinksAreNotWalkedBack) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n");
  Link({50, 50, 0}, {550, 50, 0}, 1.0f, 0x2, 0);
  bfx::AreaList areas(bfx::kCategoryPaths);
  areas.Push(a[0]);
  areas.Push(a[1]);
  bfx::Path path(areas);
  bfx::LinkSegment entry;
  bfx::PathCursor at;
  bfx::HalfLink* step = nullptr;
  // The index stays at 0, the area before the link, although the half-link is null. With no link
  // step at all it would be 1, the last area, so a caller has to look at both results to tell the
  // two cases apart.
  bfx::FindLinkStep({50, 50, 0}, {&path, 0}, {550, 50, 0}, Kinds(0x1), &entry, &at, &step);
  EXPECT_EQ(step, nullptr);
  EXPECT_EQ(at.index, 0);
  bfx::FindLinkStep({50, 50, 0}, {&path, 0}, {550, 50, 0}, Kinds(0x2), &entry, &at, &step);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(entry.start.x, 50.0f);
  EXPECT_TRUE(bfx::HasUsableLink(a[0], a[1], Kinds(0x2)));
  EXPECT_FALSE(bfx::HasUsableLink(a[0], a[1], Kinds(0x1)));
  EXPECT_FALSE(bfx::HasUsableLink(a[1], a[0], Kinds(0x2))) << "its entry end is the first";
}

TEST_F(LinkStepsTest, ALineCrossesAPortalWhereItMeetsItWithinThePortalsEnds) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 2 1 100\n");
  // The shared edge lies at x 100, halfway along the line, so y is halfway between 20 and 80.
  const bfx::Vec3 crossing = bfx::PortalCrossingPoint({50, 20, 0}, {150, 80, 0}, a[0], a[1]);
  EXPECT_FLOAT_EQ(crossing.x, 100.0f);
  EXPECT_FLOAT_EQ(crossing.y, 50.0f);
  // This line meets x 100 at y 200, but the edge ends at y 100, so the point is held there.
  const bfx::Vec3 clamped = bfx::PortalCrossingPoint({50, 150, 0}, {150, 250, 0}, a[0], a[1]);
  EXPECT_FLOAT_EQ(clamped.x, 100.0f);
  EXPECT_FLOAT_EQ(clamped.y, 100.0f);
}

}  // namespace
