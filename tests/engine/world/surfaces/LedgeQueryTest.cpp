// The ledge search along a subject's markup: candidates ahead and across, corners, the end of
// the markup, the ten-result limit and the walk's last piece.
#include "engine/world/surfaces/LedgeQuery.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/world/markup/MarkupManager.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/support/MarkupFixtures.h"

namespace zyn {
namespace {

// Type 6 has the flag 0x4000: one of the ledge types and of the sided ones.
constexpr uint8_t kLedgeType = 6;
constexpr uint32_t kLedgeFlag = 1u << (kLedgeType + 8);

Vector3 L(float x, float y, float z) { return {x, y, z, 0.0f}; }

class LedgeQueryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMarkupManager(&manager_); }
  void TearDown() override { SetMarkupManager(nullptr); }

  Markup* Add(std::initializer_list<std::initializer_list<float>> points) {
    blocks_.push_back(std::make_unique<::test::MarkupDataBlock>(points, kLedgeType));
    manager_.AddMarkups(&blocks_.back()->Data(), 1, ~0u, nullptr);
    return manager_.WorldList().First();
  }
  LedgeQuery Query(Markup* on, float parameter, const Vector3& position, float reach) {
    context_ = {&subject_, on, parameter, position};
    LedgeQuery query;
    query.context = &context_;
    query.reach = reach;
    query.typeMask = kLedgeFlag;
    return query;
  }

  ::test::ListedMarkupVolumes volumes_;
  ScopedService<MarkupVolumeIndex> useVolumes_{MarkupVolumeIndexSlot(), volumes_};
  FakeMarkupServices services_;
  ScopedService<MarkupServices> useServices_{MarkupServicesSlot(), services_};
  MarkupTestManager manager_;
  std::vector<std::unique_ptr<::test::MarkupDataBlock>> blocks_;
  Instance subject_;
  LedgeContext context_;
};

TEST_F(LedgeQueryTest, AWalkToTheEndFindsLedgesAheadAndAcrossNearestFirst) {
  Markup* path = Add({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  Markup* ahead = Add({{12, 0, 0}, {15, 0, 0}});
  Markup* across = Add({{15, -5, 0}, {15, 5, 0}});
  Markup* reversed = Add({{15, 5, 0}, {15, -5, 0}});  // across the other way: met from its other side
  LedgeQuery query = Query(path, 0.5f, L(5, 0, 0), 30.0f);
  ASSERT_EQ(query.WalkMarkup(), 4u);  // the path's own segments ahead are never candidates
  EXPECT_EQ(query.direction, 1.0f);

  EXPECT_EQ(query.results[0].markup, across);
  EXPECT_EQ(query.results[0].approach, kLedgeFromLeft);
  EXPECT_FLOAT_EQ(query.results[0].distance, 10.0f);  // 5 into the second piece, after 5 walked
  EXPECT_FLOAT_EQ(query.results[0].point.x, 15.0f);
  EXPECT_FLOAT_EQ(query.results[0].side.x, 1.0f);
  // Equal distances (within the tolerance): the larger approach first.
  EXPECT_EQ(query.results[1].markup, reversed);
  EXPECT_EQ(query.results[1].approach, kLedgeFromRight);
  EXPECT_FLOAT_EQ(query.results[1].side.x, -1.0f);
  EXPECT_EQ(query.results[2].markup, ahead);
  EXPECT_EQ(query.results[2].approach, kLedgeAhead);
  EXPECT_FLOAT_EQ(query.results[2].distance, 15.0f);
  EXPECT_EQ(query.results[3].markup, path);
  EXPECT_EQ(query.results[3].approach, kLedgeEnd);
  EXPECT_EQ(query.results[3].segment, 1.0f);
  EXPECT_FLOAT_EQ(query.results[3].point.x, 20.0f);
  EXPECT_FLOAT_EQ(query.results[3].distance, 15.0f);
  EXPECT_EQ(query.results[3].flags, path->flags);

  // Segments the game's rule refuses are no candidates.
  manager_.untraversable = 0;
  LedgeQuery again = Query(path, 0.5f, L(5, 0, 0), 30.0f);
  EXPECT_EQ(again.WalkMarkup(), 1u);  // the end alone
}

TEST_F(LedgeQueryTest, WalkingBackwardsStopsAtACornerWithItsSide) {
  Markup* bend = Add({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  LedgeQuery query = Query(bend, 1.5f, L(10, 5, 0), -20.0f);
  ASSERT_EQ(query.WalkMarkup(), 1u);
  EXPECT_EQ(query.direction, -1.0f);
  const LedgeResult& corner = query.results[0];
  EXPECT_EQ(corner.approach, 3);
  EXPECT_EQ(corner.segment, 0.0f);
  EXPECT_FLOAT_EQ(corner.point.y, 0.0f);
  EXPECT_FLOAT_EQ(corner.side.y, -1.0f);
  EXPECT_FLOAT_EQ(corner.distance, -5.0f);
  ASSERT_EQ(volumes_.segments.size(), 1u);  // the piece up to the corner
  EXPECT_FLOAT_EQ(volumes_.segments[0].maximum.y, 0.0f);
}

TEST_F(LedgeQueryTest, TheLastPieceEndsTheRemainingReachAlongTheSegment) {
  Markup* line = Add({{0, 0, 0}, {10, 0, 0}});
  // Half-way along with 4 to go: the piece ends 4 further on, not 4 / 0.5 = 8.
  LedgeQuery query = Query(line, 0.5f, L(5, 0, 0), 4.0f);
  EXPECT_EQ(query.WalkMarkup(), 0u);
  ASSERT_EQ(volumes_.segments.size(), 1u);
  EXPECT_FLOAT_EQ(volumes_.segments[0].maximum.x, 9.0f);
  // Backwards from a quarter of the way along.
  volumes_.segments.clear();
  LedgeQuery back = Query(line, 0.75f, L(7.5f, 0, 0), -2.0f);
  back.WalkMarkup();
  ASSERT_EQ(volumes_.segments.size(), 1u);
  EXPECT_FLOAT_EQ(volumes_.segments[0].maximum.x, 5.5f);
}

TEST_F(LedgeQueryTest, AWalkTurnsSmoothlyRoundAClosedLoopEitherWay) {
  Markup* square = Add({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  ASSERT_NE(square->flags & Markup::kClosedLoop, 0u);
  // A type outside the sided ones turns every corner smoothly.
  LedgeQuery forward = Query(square, 0.5f, L(5, 0, 0), 25.0f);
  forward.typeMask = 0x10;
  EXPECT_EQ(forward.WalkMarkup(), 0u);
  ASSERT_EQ(volumes_.segments.size(), 3u);  // 5 + 10 + the last 10
  EXPECT_FLOAT_EQ(volumes_.segments[2].minimum.x, 10.0f);
  EXPECT_FLOAT_EQ(volumes_.segments[2].maximum.x, 0.0f);
  EXPECT_FLOAT_EQ(volumes_.segments[2].maximum.y, 10.0f);
  // Backwards from segment 0 the walk runs on into the last segment.
  volumes_.segments.clear();
  LedgeQuery backward = Query(square, 0.5f, L(5, 0, 0), -8.0f);
  backward.typeMask = 0x10;
  backward.WalkMarkup();
  ASSERT_EQ(volumes_.segments.size(), 2u);
  EXPECT_FLOAT_EQ(volumes_.segments[1].minimum.y, 0.0f);  // from the loop's start ...
  EXPECT_FLOAT_EQ(volumes_.segments[1].maximum.y, 3.0f);  // ... 3 up its last segment
}

TEST_F(LedgeQueryTest, TenResultsAtMostAndNothingWithoutAQuery) {
  manager_.growth = {20.0f, 20.0f, 1.0f};  // volumes tall enough for the walk's piece to meet
  Markup* path = Add({{0, 0, 0}, {10, 0, 0}});
  for (int i = 0; i < 11; ++i) Add({{8, 0, float(i)}, {15, 0, float(i)}});
  LedgeQuery query = Query(path, 0.0f, L(0, 0, 0), 50.0f);
  EXPECT_EQ(query.WalkMarkup(), LedgeQuery::kCapacity);  // the end result finds no room
  for (const LedgeResult& result : query.results) EXPECT_NE(result.approach, kLedgeEnd);

  struct Case {
    const char* name;
    bool context;
    float reach;
    uint32_t mask;
    Markup* markup;
  } cases[] = {{"no context", false, 5, kLedgeFlag, path},
               {"no reach", true, 0, kLedgeFlag, path},
               {"no types", true, 5, 0, path},
               {"no markup", true, 5, kLedgeFlag, nullptr}};
  for (const Case& c : cases) {
    LedgeQuery empty = Query(c.markup, 0.0f, L(0, 0, 0), c.reach);
    empty.typeMask = c.mask;
    if (!c.context) empty.context = nullptr;
    EXPECT_EQ(empty.WalkMarkup(), 0u) << c.name;
  }
  Markup bare;  // a markup without segments
  LedgeQuery none = Query(&bare, 0.0f, L(0, 0, 0), 5.0f);
  EXPECT_EQ(none.WalkMarkup(), 0u);
}

TEST(NextMarkupSegmentTest, EndsLoopsAndTypeNine) {
  Markup open, loop, nine;
  open.segmentCount = loop.segmentCount = nine.segmentCount = 3;
  loop.flags = Markup::kClosedLoop;
  nine.flags = 0x400000u | Markup::kClosedLoop;
  struct Case {
    const Markup* markup;
    int32_t segment;
    float direction;
    int32_t next;
  } cases[] = {{&open, 1, 1, 2},  {&open, 2, 1, -1}, {&open, 0, -1, -1}, {&open, 1, -1, 0}, {&open, 2, 0, 2},
               {&loop, 2, 1, 0},  {&loop, 0, -1, 2}, {&nine, 1, 1, -1},  {&nine, 1, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetNextMarkupSegment(*c.markup, c.segment, c.direction), c.next) << c.segment << " " << c.direction;
  }
}

TEST_F(LedgeQueryTest, ApproachClassesWithAndWithoutAPlayerRecord) {
  LedgeQuery query = Query(nullptr, 0, L(0, 0, 0), 1.0f);
  const Vector3 forward = L(1, 0, 0), left = L(0, 1, 0), right = L(0, -1, 0), back = L(-1, 0, 0);
  EXPECT_EQ(ClassifyLedgeApproach(query, left, forward), 3);
  EXPECT_EQ(ClassifyLedgeApproach(query, right, forward), 2);
  EXPECT_EQ(ClassifyLedgeApproach(query, forward, forward), 0);
  query.typeMask = 0x10;  // not a sided type
  EXPECT_EQ(ClassifyLedgeApproach(query, left, forward), 0);

  // A player's subject: its ledge angle of 30 degrees gives k = cos 60 = 0.5.
  services_.player = &subject_;
  services_.ledgeAngle = 30;
  query.typeMask = kLedgeFlag;
  EXPECT_EQ(ClassifyLedgeApproach(query, back, forward), 1);
  EXPECT_EQ(ClassifyLedgeApproach(query, left, forward), 3);
  EXPECT_EQ(ClassifyLedgeApproach(query, forward, forward), 0);
  query.direction = -1.0f;
  EXPECT_EQ(ClassifyLedgeApproach(query, forward, forward), 1);
}

}  // namespace
}  // namespace zyn
