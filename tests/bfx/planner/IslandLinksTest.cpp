// Links made directly on their records: half-link pairs between two islands, what the island
// graph learns of them (one-way links, kinds a request must share, links within one area),
// floods that find them again, detaching, and the clamps of the link parameter block.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkDat.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/support/RecordLink.h"

namespace {

using packer::WordOrder;

using test::RecordLink;

// Each test makes a link with Link, ties it to areas with Join, and then looks at the outcome on
// two levels: Entry reads the neighbour record one island keeps of another, while Connected asks
// the planner whether a request can get across. The two cells share no edge, so any connection
// seen here comes from a link.
class IslandLinksTest : public test::PlannerMeshFixture {
 protected:
  void SetUp() override {
    PlannerMeshFixture::SetUp();
    // Two cells 500 apart: two islands of one tile.
    ASSERT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n"),
                                                 WordOrder::kLittle),
                            WordOrder::kLittle))
                    .IsValid());
    // Areas come in the order of the grids in the source, so the cell at x = 0 is first.
    const std::vector<bfx::Area*> areas = AreasOf(*Layer(0)->GetTile(0));
    west_ = areas[0];
    east_ = areas[1];
    ASSERT_NE(bfx::IslandOf(*west_), bfx::IslandOf(*east_));
  }
  // Links are detached and freed while the layer still exists, so this must run before the base
  // teardown. A test may already have detached its link; detaching one with no half-links left has
  // to be harmless.
  void TearDown() override {
    for (RecordLink* link : links_) {
      bfx::DetachLinkFromLayer(*link, *Layer(0), nullptr);
      delete link;
    }
    PlannerMeshFixture::TearDown();
  }
  // The fixture owns the link until TearDown. The vector stores pointers, so references returned
  // earlier stay valid when more links are added.
  RecordLink& Link(const bfx::LinkDat& params = {}) {
    links_.push_back(new (bfx::kCategoryPlanner) RecordLink(&DefaultPlanner(), params));
    return *links_.back();
  }
  // Without a change list the islands learn of the pair at once; with one, they stay as they were
  // until the list is applied. Each end is given as a segment, here shrunk to the area's centre.
  bfx::HalfLink* Join(RecordLink& link, bfx::Area* a, bfx::Area* b, bfx::IslandChangeList* changes = nullptr) {
    return bfx::CreateHalfLinkPair(link, *Layer(0), a, {a->centre, a->centre}, b, {b->centre, b->centre}, changes);
  }
  bool Connected(bfx::Area* a, bfx::Area* b, uint32_t linkKinds = 0xFFFFFFFFu) {
    bfx::AreaFilter filter;
    filter.linkKinds = linkKinds;
    return bfx::AreasConnected(bfx::AreaHandle::To(a, &DefaultPlanner()), bfx::AreaHandle::To(b, &DefaultPlanner()),
                               filter);
  }
  // Within the class this member hides bfx::IslandOf, which returns the id instead of the record,
  // so calls meant for the id need the qualifier.
  bfx::IslandRecord& IslandOf(bfx::Area* area) { return *Layer(0)->GetIslands().Record(bfx::IslandOf(*area)); }
  // Null means the island keeps no entry for the other one. The pointer leads into the neighbour
  // array, so fetch it again after anything that changes the links.
  const bfx::IslandLink* Entry(bfx::Area* from, bfx::Area* to) {
    const bfx::IslandRecord& island = IslandOf(from);
    const int32_t at = island.FindEntry(&IslandOf(to));
    return at < 0 ? nullptr : &island.neighbours[at];
  }

  bfx::Area* west_ = nullptr;
  bfx::Area* east_ = nullptr;
  std::vector<RecordLink*> links_;
};

TEST_F(IslandLinksTest, AOneWayLinkJoinsTwoIslandsOnlyFromItsFirstEnd) {
  bfx::LinkDat params;
  params.m_bidirectional = 0;
  params.m_mask = 0x4;
  bfx::HalfLink* first = Join(Link(params), west_, east_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(west_->halfLinks.Get(), first);
  EXPECT_EQ(east_->halfLinks.Get(), first->twin);
  EXPECT_EQ(first->twin->twin, first);
  EXPECT_TRUE(first->IsUsable());
  // The second half of a one-way link still exists and hangs on its area, but it cannot be
  // followed.
  EXPECT_FALSE(first->twin->IsUsable());
  EXPECT_EQ(first->endIndex, 0u);
  EXPECT_EQ(first->twin->endIndex, 1u);

  ASSERT_NE(Entry(west_, east_), nullptr);
  EXPECT_EQ(Entry(west_, east_)->linkMask, 0x4u);
  // Direct is for islands whose areas share an edge; these two are joined by the link alone.
  EXPECT_EQ(Entry(west_, east_)->direct, 0);
  ASSERT_NE(Entry(east_, west_), nullptr);
  // The reverse entry exists with no kinds set, so the presence of an entry does not by itself
  // mean there is a way across.
  EXPECT_EQ(Entry(east_, west_)->linkMask, 0u);
  EXPECT_TRUE(Connected(west_, east_));
  EXPECT_FALSE(Connected(east_, west_));
}

TEST_F(IslandLinksTest, ALinkWhoseKindsTheRequestDoesNotShareIsRefused) {
  bfx::LinkDat params;
  params.m_mask = 0x4;
  Join(Link(params), west_, east_);
  EXPECT_EQ(Entry(east_, west_)->linkMask, 0x4u) << "both ways";
  // The request and the link need one common bit: 0x5 & 0x4 is nonzero, whereas 0x3 & 0x4 is 0. A
  // request with no kinds shares nothing with any link.
  EXPECT_TRUE(Connected(west_, east_, 0x4 | 0x1));
  EXPECT_FALSE(Connected(west_, east_, 0x3));
  EXPECT_FALSE(Connected(east_, west_, 0));
}

TEST_F(IslandLinksTest, PairsInABatchReachTheIslandsWhenTheListIsApplied) {
  bfx::IslandChangeList changes;
  RecordLink& link = Link();
  Join(link, west_, east_, &changes);
  EXPECT_EQ(Entry(west_, east_), nullptr) << "nothing until the batch is applied";
  // One entry for each island the pair touches.
  ASSERT_EQ(changes.Entries().Count(), 2);
  changes.Note(bfx::IslandOf(*west_), west_);
  EXPECT_EQ(changes.Entries().Count(), 2) << "one area per island";
  // One list per layer, indexed by layer number. Both areas are in layer 0, so the other lists
  // stay empty.
  bfx::IslandChangeList perLayer[bfx::Planner::kLayerCount];
  perLayer[0].Note(bfx::IslandOf(*west_), west_);
  perLayer[0].Note(bfx::IslandOf(*east_), east_);
  bfx::RefreshLayerIslandLinks(DefaultPlanner(), perLayer);
  EXPECT_TRUE(Connected(west_, east_));
  EXPECT_TRUE(Connected(east_, west_));
}

TEST_F(IslandLinksTest, APairWithinOneAreaIsNeverFollowedAndJoinsNothing) {
  bfx::HalfLink* first = Join(Link(), west_, west_);
  EXPECT_FALSE(first->IsUsable());
  EXPECT_FALSE(first->twin->IsUsable());
  // An island does not become its own neighbour.
  EXPECT_EQ(IslandOf(west_).neighbours.Count(), 0);
}

TEST_F(IslandLinksTest, IslandsFloodedAgainFindTheLinksOfTheirAreas) {
  bfx::LinkDat params;
  params.m_bidirectional = 0;
  params.m_mask = 0x8;
  Join(Link(params), west_, east_);
  bfx::IslandTable& table = Layer(0)->GetIslands();
  // Releasing the islands leaves the half-links on their areas, and the flood below rebuilds the
  // link entries from them, keeping the one-way direction and the mask.
  table.ReleaseTileAreas(*Layer(0)->GetTile(0));
  EXPECT_EQ(table.GetUsedCount(), 0);
  ASSERT_TRUE(table.AddTileAreas(*Layer(0)->GetTile(0)));
  ASSERT_NE(Entry(west_, east_), nullptr);
  EXPECT_EQ(Entry(west_, east_)->linkMask, 0x8u);
  EXPECT_EQ(Entry(east_, west_)->linkMask, 0u);
  EXPECT_TRUE(Connected(west_, east_));
  EXPECT_FALSE(Connected(east_, west_));
}

TEST_F(IslandLinksTest, SwitchingAHalfLinkOffAndOnRefreshesItsIslands) {
  bfx::HalfLink* first = Join(Link(), west_, east_);
  bfx::IslandTable& table = Layer(0)->GetIslands();
  // The link goes both ways by default, so both halves must be switched off before the pair is
  // refreshed for both entries to go. The cast narrows the int that ~ produces back to the flag
  // byte.
  first->flags &= static_cast<uint8_t>(~bfx::kHalfLinkEnabled);
  first->twin->flags &= static_cast<uint8_t>(~bfx::kHalfLinkEnabled);
  table.RefreshLinkPair(*first);
  EXPECT_EQ(Entry(west_, east_), nullptr) << "entries neither direct nor linked are dropped";
  EXPECT_FALSE(Connected(west_, east_));
  first->flags |= bfx::kHalfLinkEnabled;
  // Only the first half was enabled again, so the way back stays closed.
  table.AddLinkMask(*first);
  EXPECT_TRUE(Connected(west_, east_));
  EXPECT_FALSE(Connected(east_, west_));
}

TEST_F(IslandLinksTest, DetachingALinkTakesItsHalvesOffTheAreasAndUnjoinsTheIslands) {
  // The kept link shares the west area's list with the one being detached, which shows that
  // unhooking some halves leaves the others in place.
  RecordLink& kept = Link();
  RecordLink& going = Link();
  Join(kept, west_, west_);
  Join(going, west_, east_);
  Join(going, east_, west_);
  // Two pairs of two halves each.
  EXPECT_EQ(going.halfLinks.Count(), 4);
  bfx::DetachLinkFromLayer(going, *Layer(0), nullptr);
  EXPECT_EQ(going.halfLinks.Count(), 0);
  EXPECT_EQ(east_->halfLinks.Get(), nullptr);
  ASSERT_NE(west_->halfLinks.Get(), nullptr);
  EXPECT_EQ(west_->halfLinks->link, &kept);
  EXPECT_EQ(Entry(west_, east_), nullptr);
  EXPECT_FALSE(Connected(west_, east_));
}

using LinkDatTest = test::PlannerMeshFixture;

TEST_F(LinkDatTest, DefaultsFollowTheUnitLengthAndOutOfRangeValuesAreClamped) {
  const bfx::LinkDat defaults;
  EXPECT_EQ(defaults.m_layers, 0xFFFFFFFFu);
  EXPECT_EQ(defaults.m_bidirectional, 1);
  EXPECT_EQ(defaults.m_mask, 0xFFFFFFFFu);
  EXPECT_EQ(defaults.m_penaltyMult, 1.0f);
  EXPECT_EQ(defaults.m_distanceA, 800.0f);
  EXPECT_EQ(defaults.m_distanceB, 200.0f);
  EXPECT_EQ(defaults.m_distanceC, 0.0f);
  EXPECT_EQ(defaults.m_limit, 0u);

  struct Case {
    float penalty, distanceA, distanceB, distanceC;
    uint32_t limit;
    float wantPenalty, wantA, wantB, wantC;
    uint32_t wantLimit;
  };
  const float nan = std::nanf("");
  // Negative distances fall back to their defaults (800, 200 and 0), while NaN and infinity become
  // FLT_MAX. Zero is valid for distanceA but is raised to 20 for distanceB. The penalty is held to
  // 0.1..15, and the limit is capped at 0x7FFFFFFF. The last row is in range and must come back
  // unchanged.
  const Case cases[] = {
      {0.0f, -5.0f, 0.0f, -1.0f, 0xFFFFFFFFu, 0.1f, 800.0f, 20.0f, 0.0f, 0x7FFFFFFFu},
      {100.0f, nan, -1.0f, INFINITY, 5u, 15.0f, FLT_MAX, 200.0f, FLT_MAX, 5u},
      {2.5f, 0.0f, 500.0f, 3.0f, 0x7FFFFFFFu, 2.5f, 0.0f, 500.0f, 3.0f, 0x7FFFFFFFu},
  };
  for (const Case& c : cases) {
    bfx::LinkDat params;
    params.m_penaltyMult = c.penalty;
    params.m_distanceA = c.distanceA;
    params.m_distanceB = c.distanceB;
    params.m_distanceC = c.distanceC;
    params.m_limit = c.limit;
    bfx::ValidateLinkDat(&params);
    EXPECT_FLOAT_EQ(params.m_penaltyMult, c.wantPenalty);
    EXPECT_EQ(params.m_distanceA, c.wantA);
    EXPECT_FLOAT_EQ(params.m_distanceB, c.wantB);
    EXPECT_EQ(params.m_distanceC, c.wantC);
    EXPECT_EQ(params.m_limit, c.wantLimit);
  }
}

}  // namespace
