// Point links made through the public calls: attachment within the snap radius, searches and
// island tests across them one way or both, links within one area, switching them off and
// on, destruction and release, links that wait for their tiles and leave with them, requests deferred
// while multicore is on, and the parameters read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/LinkFlow.h"
#include "bfx/planner/links/LinkImpl.h"
#include "bfx/planner/links/LinkStripImpl.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/planner/obstacles/ObstacleRemoval.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/planner/NavResourceRelease.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

// The tests check links in two ways that must agree: Connected asks the islands, Routed runs a
// real area search. A change to a link that updates only one of them shows up as a difference
// between the two.
class LinksTest : public test::PlannerMeshFixture {
 protected:
  // Returns the handle so that a test can remove the tile again; Load drops it and keeps only the
  // areas.
  bfx::ResourceHandle LoadTile(const std::string& source) {
    return Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle));
  }
  Areas Load(const std::string& source) {
    EXPECT_TRUE(LoadTile(source).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  static bfx::AreaFilter Kinds(uint32_t kinds = 0xFFFFFFFFu) {
    bfx::AreaFilter filter;
    filter.linkKinds = kinds;
    return filter;
  }
  // Goes through area handles and the island tables, so no path is built. The order of a and b
  // matters, because a one-way link joins islands in one direction only.
  bool Connected(bfx::Area* a, bfx::Area* b, const bfx::AreaFilter& filter = Kinds()) {
    return bfx::AreasConnected(bfx::AreaHandle::To(a, &DefaultPlanner()), bfx::AreaHandle::To(b, &DefaultPlanner()),
                               filter);
  }
  // The caller owns the path the search returns, so it is freed here; only whether one was found
  // is reported.
  static bool Routed(bfx::Area* a, bfx::Area* b, const bfx::AreaFilter& filter = Kinds()) {
    bfx::Path* path = bfx::FindAreaPath(a->centre, a, b->centre, b, filter, true);
    delete path;
    return path != nullptr;
  }
  // The default parameters give a two-way link with a multiplier of 1 and a snap radius of 800.
  // The handle is bound on return only while multicore is off; otherwise it is still pending.
  static bfx::ResourceHandle Link(const bfx::Vec3& a, const bfx::Vec3& b, const bfx::LinkDat& params = {}) {
    bfx::ResourceHandle handle;
    bfx::CreateLink(&handle, a, b, params);
    return handle;
  }
  // The cast is unchecked, so the handle must refer to a link.
  static bfx::LinkBase* LinkOf(const bfx::ResourceHandle& handle) {
    return static_cast<bfx::LinkBase*>(handle.Resolve());
  }
  // Counts along the area's own chain of half-links. A link between two areas adds one to each
  // chain.
  static int HalfLinksOn(const bfx::Area* area) {
    int count = 0;
    for (const bfx::HalfLink* half = area->halfLinks; half != nullptr; half = half->next) ++count;
    return count;
  }
};

// Two cells 500 apart: two islands.
constexpr char kTwoIslands[] = "tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n";

TEST_F(LinksTest, ALinkAttachesWithinItsSnapRadiusAndJoinsTheIslandsForRequestsOfItsKinds) {
  const Areas a = Load(kTwoIslands);
  ASSERT_FALSE(Connected(a[0], a[1]));
  bfx::LinkDat params;
  params.m_mask = 0x2;
  // The ends float 30 above and 20 below their cells, well inside the default radius of 800.
  bfx::ResourceHandle link = Link({90, 50, 30}, {510, 50, -20}, params);
  ASSERT_TRUE(link.IsValid());
  EXPECT_EQ(LinkOf(link)->serial, 1);
  EXPECT_EQ(bfx::GetPlannerInstance()->linkCounter, 1);
  // A point link is a pair of half-links, one on each area, and each reaches the other through
  // twin.
  ASSERT_EQ(LinkOf(link)->halfLinks.Count(), 2);
  const bfx::HalfLink* first = a[0]->halfLinks;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->twin->area, a[1]);
  EXPECT_EQ(first->segment[0].z, 0.0f) << "the end moved onto its area";
  EXPECT_TRUE(Connected(a[0], a[1]));
  EXPECT_TRUE(Connected(a[1], a[0]));
  EXPECT_FALSE(Connected(a[0], a[1], Kinds(0x1)));
  EXPECT_TRUE(Routed(a[0], a[1]));
  EXPECT_TRUE(Routed(a[1], a[0]));
  EXPECT_FALSE(Routed(a[0], a[1], Kinds(0x1)));

  // The arrival is the link's far end at x 510, whatever position is passed in. Its z is 0 and not
  // the -20 given, because that end was moved onto its area too.
  const bfx::Vec3 arrival = bfx::GetArrivalPoint(*first, {60, 50, 0});
  EXPECT_FLOAT_EQ(arrival.x, 510.0f);
  EXPECT_FLOAT_EQ(arrival.z, 0.0f);

  bfx::LinkDat tight;
  tight.m_distanceA = 10.0f;
  // The first end hangs 50 above the ground, beyond the radius of 10. The second end lies on its
  // area but gets no half-link either, as they are made only in pairs.
  bfx::ResourceHandle unattached = Link({50, 50, 50}, {550, 50, 0}, tight);
  EXPECT_TRUE(unattached.IsValid()) << "a link without half-links still exists";
  EXPECT_EQ(LinkOf(unattached)->halfLinks.Count(), 0);
  EXPECT_EQ(LinkOf(unattached)->serial, 2);
}

TEST_F(LinksTest, AOneWayLinkIsFollowedFromItsFirstEndOnlyAndALinkInOneAreaNever) {
  const Areas a = Load(kTwoIslands);
  bfx::LinkDat oneWay;
  oneWay.m_bidirectional = 0;
  Link({50, 50, 0}, {550, 50, 0}, oneWay);
  EXPECT_TRUE(Routed(a[0], a[1]));
  EXPECT_FALSE(Routed(a[1], a[0]));
  EXPECT_TRUE(Connected(a[0], a[1]));
  EXPECT_FALSE(Connected(a[1], a[0]));
  // Both ends fall in the first cell. The newest half-link heads the area's list, so the one read
  // next belongs to this link.
  bfx::ResourceHandle within = Link({10, 10, 0}, {90, 90, 0});
  const bfx::HalfLink* same = a[0]->halfLinks;
  EXPECT_EQ(same->link, LinkOf(within));
  EXPECT_NE(same->flags & bfx::kHalfLinkSameArea, 0);
  // The extra link changes nothing for the way back, which still has only the one-way link to go
  // by.
  EXPECT_FALSE(Routed(a[1], a[0]));
}

TEST_F(LinksTest, DisablingALinkSplitsTheIslandsOnlyItJoinedAndEnablingRestoresThem) {
  const Areas a = Load(kTwoIslands);
  bfx::ResourceHandle link = Link({50, 50, 0}, {550, 50, 0});
  ASSERT_TRUE(Connected(a[0], a[1]));
  // The link object and its handle outlive the switch; only its effect on islands and searches
  // goes. The layer's cross-graph is marked out of date as well, since it was built for the
  // earlier state.
  bfx::SetLinkEnabled(link, 0);
  EXPECT_EQ(LinkOf(link)->enabled, 0);
  EXPECT_FALSE(Connected(a[0], a[1]));
  EXPECT_FALSE(Routed(a[0], a[1]));
  EXPECT_TRUE(Layer(0)->GetCrossGraph().IsOutOfDate());
  bfx::SetLinkEnabled(link, 1);
  EXPECT_TRUE(Connected(a[0], a[1]));
  EXPECT_TRUE(Connected(a[1], a[0]));
  EXPECT_TRUE(Routed(a[1], a[0]));
  // An empty handle must be accepted and do nothing.
  bfx::SetLinkEnabled(bfx::ResourceHandle{}, 0);
}

TEST_F(LinksTest, ADestroyedLinkLeavesItsAreasAndIslandsAndItsHandleReadsTheDefaults) {
  const Areas a = Load(kTwoIslands);
  bfx::LinkDat params;
  // Both values lie outside the accepted range: the multiplier is raised to 0.1 and the limit is
  // cut to the largest signed 32-bit number.
  params.m_penaltyMult = 0.0f;
  params.m_limit = 0xFFFFFFFFu;
  bfx::ResourceHandle link = Link({50, 50, 0}, {550, 50, 0}, params);
  bfx::LinkDat read;
  bfx::GetLinkDat(link, &read);
  EXPECT_FLOAT_EQ(read.m_penaltyMult, 0.1f) << "clamped when made";
  EXPECT_EQ(read.m_limit, 0x7FFFFFFFu);
  bfx::DestroyLink(LinkOf(link));
  EXPECT_FALSE(link.IsValid());
  EXPECT_EQ(DefaultPlanner().GetLinks().Count(), 0);
  EXPECT_EQ(HalfLinksOn(a[0]) + HalfLinksOn(a[1]), 0);
  EXPECT_FALSE(Connected(a[0], a[1]));
  // The same struct is reused on purpose. It still holds 0.1 and 0x7FFFFFFF from the first read,
  // so the checks prove that a dead handle overwrites the fields with defaults and does not leave
  // them alone.
  bfx::GetLinkDat(link, &read);
  EXPECT_EQ(read.m_penaltyMult, 1.0f);
  EXPECT_EQ(read.m_limit, 0u);
  EXPECT_EQ(read.m_distanceA, 800.0f);
}

// Records the obstacles handed to the deferred removal.
class RecordingRemoval final : public bfx::ObstacleRemoval {
 public:
  // Only the address is noted and nothing is freed, so the obstacle stays alive and remains the
  // test's to delete.
  void RemoveLater(const bfx::ResourceHandle& obstacle) override { removed.push_back(obstacle.Resolve()); }
  std::vector<bfx::HandleTargetBase*> removed;
};

TEST_F(LinksTest, AReleasedLinkGoesAtOnceWithItsFlowAndAReleasedObstacleGoesToTheDeferredRemoval) {
  const Areas a = Load(kTwoIslands);
  RecordingRemoval removal;
  EXPECT_EQ(bfx::ObstacleRemovalSlot().Name(), "bfx::ObstacleRemoval");
  // Declared after the recorder it refers to, so it goes out of scope first.
  const zyn::ScopedService<bfx::ObstacleRemoval> use(bfx::ObstacleRemovalSlot(), removal);
  bfx::ResourceHandle link = Link({50, 50, 0}, {550, 50, 0});
  // The flow hangs on the link, so releasing the link has to deal with it as well.
  ASSERT_NE(bfx::CreateLinkFlow(LinkOf(link)), nullptr);
  bfx::ReleaseNavResource(link);
  EXPECT_FALSE(link.IsValid());
  EXPECT_EQ(DefaultPlanner().GetLinks().Count(), 0);
  EXPECT_EQ(HalfLinksOn(a[0]) + HalfLinksOn(a[1]), 0);
  EXPECT_FALSE(Connected(a[0], a[1]));
  bfx::ReleaseNavResource(link);  // gone already
  bfx::ReleaseNavResource(bfx::ResourceHandle{});
  // A space is a valid target but neither a link nor an obstacle, so the release leaves it alone.
  // The empty record below covers this call and the two before it.
  bfx::ReleaseNavResource(bfx::ResourceHandle::To(bfx::GetDefaultSpace()));  // neither kind
  EXPECT_TRUE(removal.removed.empty());

  auto* obstacle = new (bfx::kCategoryObstacles)
      bfx::BoxObstacle(&DefaultPlanner(), 1, 1, bfx::IdentityMatrix(), {{-1, -1, -1}, {1, 1, 1}}, {});
  bfx::ResourceHandle handle = bfx::ResourceHandle::To(obstacle);
  bfx::ReleaseNavResource(handle);
  // The release only hands the obstacle over, which is why its handle still resolves.
  EXPECT_EQ(removal.removed, (std::vector<bfx::HandleTargetBase*>{obstacle}));
  EXPECT_TRUE(handle.IsValid()) << "removed later, not here";
  delete obstacle;
}

TEST_F(LinksTest, ALinkWaitsForTheTileUnderItsEndAndLeavesWithIt) {
  const Areas west = Load("tile layer 0\ngrid 0 0 0 1 1 100\n");
  bfx::LinkDat params;
  params.m_distanceA = 100.0f;  // the west cell lies beyond it from the second end
  bfx::ResourceHandle link = Link({50, 50, 0}, {550, 50, 0}, params);
  // The first end lies on the west cell, but with no area near the second end there is no pair and
  // so no half-link at all.
  EXPECT_EQ(LinkOf(link)->halfLinks.Count(), 0);
  // Loading a tile makes the layer try its links again, and the waiting one now finds its second
  // area.
  bfx::ResourceHandle eastTile = LoadTile("tile layer 0\ngrid 500 0 0 1 1 100\n");
  ASSERT_TRUE(eastTile.IsValid());
  bfx::Area* east = AreasOf(*Layer(0)->GetTile(1))[0];
  EXPECT_EQ(LinkOf(link)->halfLinks.Count(), 2);
  EXPECT_TRUE(Connected(west[0], east));
  // Another tile in the layer attaches the link anew, not twice.
  LoadTile("tile layer 0\ngrid 2000 0 0 1 1 100\n");
  // Attaching again first drops the old pair. Otherwise the link would hold 4 half-links and the
  // west cell 2.
  EXPECT_EQ(LinkOf(link)->halfLinks.Count(), 2);
  EXPECT_EQ(HalfLinksOn(west[0]), 1);
  // The half-link on the west cell goes too, although its own tile stays, since its twin's area is
  // gone. The link itself survives and can still be resolved.
  bfx::RemoveResource(&eastTile);
  EXPECT_EQ(LinkOf(link)->halfLinks.Count(), 0);
  EXPECT_EQ(HalfLinksOn(west[0]), 0);
  // The west cell keeps an island of its own; only the island's list of neighbours is emptied.
  EXPECT_EQ(bfx::IslandOf(*west[0]) != bfx::IslandTable::kNoIsland, true);
  EXPECT_EQ(Layer(0)->GetIslands().Record(bfx::IslandOf(*west[0]))->neighbours.Count(), 0);
}

TEST_F(LinksTest, WithMulticoreOnALinkRequestWaitsForTheWorkerAndWithoutASpaceNeverBinds) {
  const Areas a = Load(kTwoIslands);
  bfx::g_system->multicore->SetMulticore(true);
  bfx::ResourceHandle link = Link({50, 50, 0}, {550, 50, 0});
  EXPECT_EQ(link.GetState(), bfx::HandleBlock::kPending);
  EXPECT_FALSE(link.IsValid());
  // The test runs the queue itself in place of a worker. Until then the handle is pending and no
  // link can be reached through it.
  bfx::g_system->multicore->RunQueuedTasks();
  EXPECT_TRUE(link.IsValid());
  EXPECT_TRUE(Connected(a[0], a[1]));
  bfx::g_system->multicore->SetMulticore(false);
  bfx::ResourceHandle none;
  // The empty space handle leaves the request with nowhere to put a link. The counter reads 2
  // because it also counted the earlier request.
  bfx::CreateLinkInSpace(&none, bfx::ResourceHandle{}, {50, 50, 0}, {550, 50, 0}, {});
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(bfx::GetPlannerInstance()->linkCounter, 2) << "a request counts even without a space";
}

// Two areas on each side, split at x 160 below and x 240 above.
constexpr char kTwoSides[] =
    "tile layer 0\narea 0,0,0 160,0,0 160,100,0 0,100,0\narea 160,0,0 400,0,0 400,100,0 160,100,0\n"
    "area 0,500,0 240,500,0 240,600,0 0,600,0\narea 240,500,0 400,500,0 400,600,0 240,600,0\n";

// Each pair as (first half's area, twin's area, first half's segment x from and to).
std::vector<std::vector<float>> PairsOf(const bfx::LinkBase& link, const Areas& a) {
  std::vector<std::vector<float>> pairs;
  for (const bfx::HalfLink* half : link.halfLinks) {
    // Each pair is visited twice, once from each half. Keeping only the halves at end 0 gives one
    // row per pair.
    if (half->endIndex != 0) continue;
    // Areas become indices, stored as floats so that they fit in one row with the coordinates and
    // sort with them.
    const auto index = [&](const bfx::Area* area) {
      return static_cast<float>(std::find(a.begin(), a.end(), area) - a.begin());
    };
    // The row ends with the twin's segment x from and to, six numbers in all.
    pairs.push_back({index(half->area), index(half->twin->area), half->segment[0].x, half->segment[1].x,
                     half->twin->segment[0].x, half->twin->segment[1].x});
  }
  // Sorting makes the result independent of the order in which the pairs were attached.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

TEST_F(LinksTest, AStripOverTwoAreasOnEachSideAttachesAPairForEachOfItsThreeStretches) {
  const Areas a = Load(kTwoSides);
  bfx::ResourceHandle strip;
  // Cutting x 10 to 390 at both splits gives three stretches: 10 to 160 joins areas 0 and 2, 160
  // to 240 joins 1 and 2, and 240 to 390 joins 1 and 3.
  bfx::CreateLinkStrip(&strip, {{10, 50, 0}, {390, 50, 0}}, {{10, 550, 0}, {390, 550, 0}}, {});
  ASSERT_TRUE(strip.IsValid());
  const std::vector<std::vector<float>> pairs = PairsOf(*LinkOf(strip), a);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0][0], 0.0f);
  EXPECT_EQ(pairs[0][1], 2.0f);
  EXPECT_EQ(pairs[1][0], 1.0f);
  EXPECT_EQ(pairs[1][1], 2.0f);
  EXPECT_EQ(pairs[2][0], 1.0f);
  EXPECT_EQ(pairs[2][1], 3.0f);
  // The middle stretch runs from below the lower split to below the upper one.
  EXPECT_NEAR(std::min(pairs[1][2], pairs[1][3]), 160.0f, 0.5f);
  // Taking the smaller and larger x keeps the check free of the direction in which a segment runs.
  EXPECT_NEAR(std::max(pairs[1][2], pairs[1][3]), 240.0f, 0.5f);
  EXPECT_NEAR(std::min(pairs[1][4], pairs[1][5]), 160.0f, 0.5f);
  // No pair joins areas 0 and 3 directly. The way leads over the strip to area 2 and then across
  // the edge it shares with area 3.
  EXPECT_TRUE(Connected(a[0], a[3]));

  // The point lies beside the strip. Its x of 105 is a quarter of the way from 10 to 390, and the
  // result lies a quarter of the way along the other side.
  const bfx::Vec3 across = LinkOf(strip)->GetOtherEnd({105, 40, 0});
  EXPECT_NEAR(across.x, 105.0f, 0.5f);
  EXPECT_NEAR(across.y, 550.0f, 0.5f);
  // Three pairs, but one request and one link.
  EXPECT_EQ(bfx::GetPlannerInstance()->linkCounter, 1);
}

TEST_F(LinksTest, AStripGivenTwistedBehavesAsTheSameStripUntwisted) {
  const Areas a = Load(kTwoSides);
  bfx::ResourceHandle straight;
  bfx::CreateLinkStrip(&straight, {{10, 50, 0}, {390, 50, 0}}, {{10, 550, 0}, {390, 550, 0}}, {});
  bfx::ResourceHandle twisted;
  // The second side runs from x 390 to 10, so joining start to start would cross the strip over
  // itself. It is turned round when made, as the start of end B at x 10 shows.
  bfx::CreateLinkStrip(&twisted, {{10, 50, 0}, {390, 50, 0}}, {{390, 550, 0}, {10, 550, 0}}, {});
  EXPECT_EQ(LinkOf(twisted)->GetEndB().start.x, 10.0f);
  EXPECT_EQ(PairsOf(*LinkOf(twisted), a), PairsOf(*LinkOf(straight), a));
  bfx::DestroyLink(LinkOf(twisted));
  // Both strips were attached to the same areas at once. Destroying one must take only its own
  // half-links and leave the other's three pairs.
  EXPECT_EQ(LinkOf(straight)->halfLinks.Count(), 6);
}

}  // namespace
