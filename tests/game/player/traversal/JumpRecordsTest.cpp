/*
 * Checks the small records a jump search passes along and the geometry helpers that work on arcs
 * and markups. A candidate or target is filled from a hit time, a lead and a position on a markup,
 * and derives its segment, arrival time or displacement from them. The helpers answer through
 * output arguments or a caller's array, so the tests also check what a miss or a full array leaves
 * behind. Each test builds its own values and none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/world/markup/Markup.h"
#include "game/player/traversal/search/JumpRecords.h"
#include "game/player/traversal/markup/MarkupOperations.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "tests/support/MarkupFixtures.h"

namespace jump_records_test {

using zyn::Vector3;

TEST(JumpRecordsTest, CandidatesKeepTheSegmentOfTheirParameterAndArriveAfterTheLead) {
  zyn::JumpCandidate c;
  // Parameter 2.75 is segment 2 plus a fraction, and the hit at 4.0 with a lead of 0.5 arrives at
  // 4.5.
  c.MakeSurface(nullptr, 2.75f, {1, 2, 3, 0}, 4.0f, 0.5f, {0, 0, 9, 0});
  EXPECT_EQ(c.segment, 2);
  EXPECT_FLOAT_EQ(c.arrivalTime, 4.5f);
  EXPECT_FLOAT_EQ(c.parameter, 2.75f);
  EXPECT_EQ(c.kind, zyn::JumpCandidate::kKind);
  EXPECT_FLOAT_EQ(c.motionData.z, 9.0f);

  // An end is given by its segment number, and the parameter follows as the same whole number.
  c.MakeEnd(nullptr, 3, {}, 1.0f, 0.0f, {});
  EXPECT_EQ(c.segment, 3);
  EXPECT_FLOAT_EQ(c.parameter, 3.0f);

  // Reset uses -1 for no segment, since 0 is a real one, and keeps the kind.
  c.Reset();
  EXPECT_EQ(c.markup, nullptr);
  EXPECT_EQ(c.segment, -1);
  EXPECT_FLOAT_EQ(c.hitTime, 0.0f);
  EXPECT_EQ(c.kind, zyn::JumpCandidate::kKind);
}

TEST(JumpRecordsTest, ATargetCarriesTheMarkupByItsVelocityUntilArrival) {
  const zyn::JumpArc arc = {{1, 1, 1, 0}, {0, 5, 5, 0}, -1.0f, 10.0f};
  // Arrival is 3 + 2 = 5, and the markup moves for all of that time, lead included: (2, 0, -1) * 5
  // = (10, 0, -5).
  const zyn::JumpTarget target(nullptr, 1, 3.0f, 2.0f, {}, {2, 0, -1, 0}, arc, 0.0f, 0.5f, 1.25f, true);
  EXPECT_FLOAT_EQ(target.arrivalTime, 5.0f);
  EXPECT_FLOAT_EQ(target.markupDisplacement.x, 10.0f);
  EXPECT_FLOAT_EQ(target.markupDisplacement.z, -5.0f);
  EXPECT_FLOAT_EQ(target.arcCopy.velocity.y, 5.0f);
  EXPECT_EQ(target.rising, 1);
  EXPECT_EQ(target.word, 0);
  EXPECT_EQ(target.kind, zyn::JumpCandidate::kKind);
}

TEST(JumpRecordsTest, ANewTraversalTargetRecordHoldsNoIndicesAUnitScaleAndAnUnsetTime) {
  const zyn::TraversalTargetRecord record;
  EXPECT_EQ(record.markup, nullptr);
  EXPECT_EQ(record.jumpRecord, nullptr);
  EXPECT_EQ(record.segment, 0);
  EXPECT_EQ(record.parameter, 0.0f);
  EXPECT_EQ(record.blend, 0.0f);
  // Indices start at -1 because 0 would name a real entry.
  for (int32_t index : record.recordIndices) EXPECT_EQ(index, -1);
  for (int16_t index : record.shortIndices) EXPECT_EQ(index, -1);
  EXPECT_EQ(record.shortCount, 1);
  EXPECT_EQ(record.flagWords[0], 0);
  EXPECT_EQ(record.scale, 1.0f);
  // The unset time is a large negative z, so a plain zero can still be a valid time.
  EXPECT_EQ(record.timeVector.z, -3000000.0f);
  EXPECT_EQ(record.timeVector.x, 0.0f);
}

TEST(JumpRecordsTest, APointArrayIsConstructedFromCopiesOfItsFill) {
  const zyn::MarkupPointEntry fill = {{1, 2, 3, 0}, 4.5f};
  const zyn::Vector32Array entries = zyn::Vector32Array::Construct(3, fill);
  ASSERT_EQ(entries.Count(), 3u);
  for (const zyn::MarkupPointEntry& e : entries) {
    EXPECT_EQ(e.point.y, 2.0f);
    EXPECT_EQ(e.value, 4.5f);
  }
  EXPECT_TRUE(zyn::Vector32Array::Construct(0, fill).IsEmpty());
}

TEST(JumpRecordsTest, TypeFilterPassesTheListedTypesOrAllButThem) {
  const uint8_t types[] = {3, 17};
  zyn::MarkupTypeFilter filter{0, 2, types};
  EXPECT_TRUE(filter.Passes(17));
  EXPECT_FALSE(filter.Passes(4));
  // The same list now works the other way round: 17 is refused and 4 passes.
  filter.flags = zyn::MarkupTypeFilter::kAllButListed;
  EXPECT_FALSE(filter.Passes(17));
  EXPECT_TRUE(filter.Passes(4));
}

TEST(JumpRecordsTest, ArcCrossesAPlaneOnItsStraightLineWithTheDropAdded) {
  const zyn::JumpArc arc = {{0, 0, 0, 0}, {0, 10, 0, 0}, -2.0f, 10.0f};
  float t = -1.0f;
  Vector3 p = {7, 7, 7, 0};
  // The crossing time comes from the velocity alone, 30 / 10 = 3. The drop is added afterwards:
  // half of -2 times 3 squared is -9.
  ASSERT_TRUE(zyn::ArcCrossPlane(&t, &p, {0, 30, 0, 0}, {0, -1, 0, 0}, arc));
  EXPECT_FLOAT_EQ(t, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 30.0f);
  EXPECT_FLOAT_EQ(p.z, -9.0f);

  // Marker values show that a miss leaves both outputs untouched.
  t = -1.0f;
  p = {7, 7, 7, 0};
  EXPECT_FALSE(zyn::ArcCrossPlane(&t, &p, {30, 0, 0, 0}, {1, 0, 0, 0}, arc)) << "the velocity runs along the plane";
  EXPECT_FLOAT_EQ(t, -1.0f);
  EXPECT_FLOAT_EQ(p.x, 7.0f);
}

TEST(JumpRecordsTest, PointsInRadiusStopAtTheCapacityAndSkipTheLastSegmentOfAChainWithoutNeighbours) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  zyn::Markup markup = ::test::MarkupOver(block, 0);
  zyn::MarkupPointEntry entries[4];
  const Vector3 centre = {5, 5, 0, 0};
  // Four points make three segments, with no closing one. Each segment's nearest point to the
  // centre is its midpoint, 5 away, so the values are the segment number plus 0.5.
  EXPECT_EQ(zyn::CollectMarkupPointsInRadius(entries, 4, markup, centre, 6.0f), 3u);
  EXPECT_FLOAT_EQ(entries[0].value, 0.5f);
  EXPECT_FLOAT_EQ(entries[1].value, 1.5f);
  EXPECT_FLOAT_EQ(entries[2].point.y, 10.0f);

  // The capacity bounds both the writes and the returned count, and the earliest segments win.
  EXPECT_EQ(zyn::CollectMarkupPointsInRadius(entries, 1, markup, centre, 6.0f), 1u);
  EXPECT_FLOAT_EQ(entries[0].value, 0.5f);

  // With this flag and no neighbours the last segment is left out, so three become two.
  markup.flags = 0x400000;
  EXPECT_EQ(zyn::CollectMarkupPointsInRadius(entries, 4, markup, centre, 6.0f), 2u);
  EXPECT_EQ(zyn::CollectMarkupPointsInRadius(entries, 4, markup, centre, 4.0f), 0u) << "every point lies 5 away";
}

TEST(JumpRecordsTest, TopEndHeightIsTheHigherOfTheFirstAndLastPoints) {
  ::test::MarkupDataBlock block({{0, 0, 3}, {0, 0, 50}, {1, 0, 7}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  // The middle point at 50 is ignored; only the ends, 3 and 7, are compared.
  EXPECT_FLOAT_EQ(zyn::GetMarkupTopEndHeight(markup), 7.0f);
}

}  // namespace jump_records_test
