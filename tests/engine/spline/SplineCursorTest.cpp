// Cursors placed, advanced (clamped and wrapping), the closest-point search and paths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/spline/SplineCursor.h"
#include "engine/spline/SplinePath.h"
#include "tools/packer/units/SplineCurveWriter.h"

namespace {

// Four records along x at times 0, 2, 5 and 10 (three segments, total duration 10).
std::vector<uint8_t> AlongX(bool wrap) {
  packer::SplineCurveWriter writer;
  writer.wrap = wrap;
  // No tangents are given, so x eases in and out of every segment by 3u² - 2u³, where u is the
  // fraction of the segment passed. Time and x are therefore not proportional between records.
  writer.AddPoint(0.0f, {0, 0, 0, 1});
  writer.AddPoint(2.0f, {20, 0, 0, 1});
  writer.AddPoint(5.0f, {50, 0, 0, 1});
  writer.AddPoint(10.0f, {100, 0, 0, 1});
  return writer.WriteVectorCurve();
}

const zyn::VectorCurve& CurveOf(const std::vector<uint8_t>& bytes) {
  // The reference points into the caller's bytes, so the vector has to outlive it. A failed check
  // is recorded but does not stop the test.
  EXPECT_EQ(zyn::ValidateVectorCurve(bytes.data(), bytes.size()), nullptr);
  return *reinterpret_cast<const zyn::VectorCurve*>(bytes.data());
}

TEST(SplineCursor, PlaceClampsToTheCurveAndFindsTheSegment) {
  const std::vector<uint8_t> bytes = AlongX(false);
  const zyn::VectorCurve& curve = CurveOf(bytes);
  struct Case {
    // A time on a boundary belongs to the segment it ends: 2 gives segment 0 and 10 gives segment
    // 2. Times outside the curve are clamped, and NaN is placed at the start.
    float t, time;
    uint16_t segment;
  } cases[] = {
      {-3.0f, 0.0f, 0}, {0.0f, 0.0f, 0},  {2.0f, 2.0f, 0},  {2.5f, 2.5f, 1},
      {7.0f, 7.0f, 2},  {10.0f, 10.0f, 2}, {40.0f, 10.0f, 2}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
  };
  for (const Case& c : cases) {
    // The starting values are out of range on purpose, so a field that PlaceCursor failed to write
    // would show.
    zyn::SplineCursor cursor = {99.0f, 9};
    zyn::PlaceCursor(&cursor, curve, c.t);
    EXPECT_EQ(cursor.time, c.time) << c.t;
    EXPECT_EQ(cursor.segment, c.segment) << c.t;
  }
}

// One row of the table below: the curve's wrap setting, the cursor before, the step, the expected
// cursor after, and the expected return value, which is also true when the cursor wraps past an
// end.
struct Step {
  bool wrap;
  float time;
  uint16_t segment;
  float dt;
  float timeAfter;
  uint16_t segmentAfter;
  bool ended;
};

TEST(SplineCursor, AdvanceClampsOrWrapsAtTheEnds) {
  // Stepping forward treats boundaries differently from placing. A clamped cursor ends on record
  // 3, where PlaceCursor would say segment 2, and one that lands exactly on time 2 moves on to
  // segment 1. For the long step, 3 + 1003.5 = 1006.5, and taking off 100 laps of 10 leaves 6.5.
  const Step steps[] = {
      {false, 1.0f, 0, 0.5f, 1.5f, 0, false},
      {false, 1.0f, 0, 5.0f, 6.0f, 2, false},   // across two segment ends
      {false, 9.0f, 2, 3.0f, 10.0f, 3, true},   // clamped at the total duration, on the last record
      {false, 10.0f, 3, 1.0f, 10.0f, 3, true},  // and stays there
      {true, 9.0f, 2, 3.0f, 2.0f, 1, true},     // wraps to 12 - 10 = 2, which ends segment 0
      {true, 9.0f, 2, 2.5f, 1.5f, 0, true},
      {false, 3.0f, 1, -2.0f, 1.0f, 0, false},
      {false, 1.0f, 0, -2.0f, 0.0f, 0, true},   // clamped at the start
      {true, 1.0f, 0, -2.0f, 9.0f, 2, true},    // wraps to -1 + 10
      {false, -4.0f, 1, 0.0f, 0.0f, 1, false},  // no step: a negative time reads as 0
      {true, 3.0f, 1, 1003.5f, 6.5f, 2, true},  // a hundred laps at once
      {true, 3.0f, 1, -1e30f, 0.0f, 0, true},   // more laps than a float counts; ends somewhere
  };
  for (const Step& s : steps) {
    const std::vector<uint8_t> bytes = AlongX(s.wrap);
    zyn::SplineCursor cursor = {s.time, s.segment};
    const bool ended = zyn::AdvanceCursor(&cursor, CurveOf(bytes), s.dt);
    EXPECT_EQ(ended, s.ended) << s.time << " + " << s.dt;
    // At this size a float no longer holds the position within a lap, so the test asks just for a
    // time inside the curve.
    if (std::fabs(s.dt) > 1e20f) {
      EXPECT_TRUE(cursor.time >= 0.0f && cursor.time <= 10.0f) << cursor.time;
      continue;
    }
    EXPECT_FLOAT_EQ(cursor.time, s.timeAfter) << s.time << " + " << s.dt;
    EXPECT_EQ(cursor.segment, s.segmentAfter) << s.time << " + " << s.dt;
  }
}

TEST(SplineCursor, ASinglePointOrANonFiniteStepLeavesNothingToWalk) {
  packer::SplineCurveWriter writer;
  writer.AddPoint(0.0f, {1, 2, 3, 1});
  const std::vector<uint8_t> single = writer.WriteVectorCurve();
  zyn::SplineCursor cursor = {4.0f, 3};
  // One point has no segment to walk. The stale cursor of time 4, segment 3 is set back to the
  // start, and false is returned.
  EXPECT_FALSE(zyn::AdvanceCursor(&cursor, CurveOf(single), 1.0f));
  EXPECT_EQ(cursor.time, 0.0f);
  EXPECT_EQ(cursor.segment, 0);

  const std::vector<uint8_t> bytes = AlongX(true);
  cursor = {3.0f, 1};
  // An infinite or NaN step is refused with the cursor left untouched, unlike the single point
  // case above, which resets it.
  EXPECT_FALSE(zyn::AdvanceCursor(&cursor, CurveOf(bytes), INFINITY));
  EXPECT_FALSE(zyn::AdvanceCursor(&cursor, CurveOf(bytes), std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(cursor.time, 3.0f);
  EXPECT_EQ(cursor.segment, 1);
}

TEST(SplineCursor, ClosestPointSearchesBesideTheNearestRecord) {
  const std::vector<uint8_t> bytes = AlongX(false);
  const zyn::VectorCurve& curve = CurveOf(bytes);
  zyn::Vector3 out;
  zyn::SplineCursor cursor;
  // Nearest record is 2 (x 50): segments 1 and 2 are sampled at whole times 2..5 and 5..10.
  zyn::ClosestPointOnCurve(&out, &cursor, curve, {61.0f, 5.0f, 0.0f, 0.0f});
  EXPECT_EQ(cursor.segment, 2);
  EXPECT_EQ(cursor.time, 6.0f);
  // At time 6, u is 0.2 and x is 50 + 50 * 0.104 = 55.2, which is 5.8 short of 61. At time 7, x is
  // 67.6, which is 6.6 too far, so 6 wins.
  EXPECT_NEAR(out.x, 50.0f + 50.0f * (3 * 0.04f - 2 * 0.008f), 1e-4f);
  // Nearest record 0: only segment 0.
  zyn::ClosestPointOnCurve(&out, &cursor, curve, {-5.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(cursor.segment, 0);
  EXPECT_EQ(cursor.time, 0.0f);
  EXPECT_EQ(out.x, 0.0f);
}

TEST(SplineCursor, ClosestPointSamplesALongSegmentAFixedNumberOfTimes) {
  packer::SplineCurveWriter writer;
  writer.AddPoint(0.0f, {0, 0, 0, 1});
  // One sample per whole time unit would mean three billion steps here, so the search must cap the
  // number of samples for a long segment.
  writer.AddPoint(3e9f, {1000, 0, 0, 1});
  const std::vector<uint8_t> bytes = writer.WriteVectorCurve();
  zyn::Vector3 out;
  zyn::SplineCursor cursor;
  zyn::ClosestPointOnCurve(&out, &cursor, CurveOf(bytes), {1000.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(cursor.time, 3e9f);  // the last of the evenly spread samples is the segment's end
  EXPECT_EQ(out.x, 1000.0f);
}

TEST(SplinePath, AdvanceStopsAtTheFirstEndAndClosestPointPlacesEveryCursor) {
  const std::vector<uint8_t> positions = AlongX(false);
  packer::SplineCurveWriter keys;
  keys.AddKey(0.0f, {0, 0, 0, 1});
  // The keys fall at other times than the position records and run on to 20, so the cursors can be
  // told apart and the position curve ends first.
  keys.AddKey(4.0f, {0, 0, 0, 1});
  keys.AddKey(20.0f, {0, 0, 0, 1});
  const std::vector<uint8_t> rotationBytes = keys.WriteRotationCurve();
  ASSERT_EQ(zyn::ValidateRotationCurve(rotationBytes.data(), rotationBytes.size()), nullptr);
  const auto* rotation = reinterpret_cast<const zyn::RotationCurve*>(rotationBytes.data());

  zyn::SplinePath path;
  path.position = &CurveOf(positions);
  path.rotation = rotation;
  path.second = &CurveOf(positions);
  EXPECT_FALSE(path.Advance(6.0f));
  EXPECT_EQ(path.rotationCursor.time, 6.0f);
  EXPECT_EQ(path.rotationCursor.segment, 1);
  // The position cursor would reach 12, is clamped to 10 and reports the end. Advance returns
  // right there, so the other two cursors keep time 6.
  EXPECT_TRUE(path.Advance(6.0f));  // the position curve ends: the others stay
  EXPECT_EQ(path.positionCursor.time, 10.0f);
  EXPECT_EQ(path.rotationCursor.time, 6.0f);
  EXPECT_EQ(path.secondCursor.time, 6.0f);

  zyn::Vector3 out;
  // The point lies just above record 1, at time 2. That time is found on the position curve and
  // then given to all three cursors; being a boundary, it puts the second one in segment 0.
  path.ClosestPoint(&out, {20.0f, 1.0f, 0.0f, 0.0f});
  EXPECT_EQ(out.x, 20.0f);
  EXPECT_EQ(path.positionCursor.time, 2.0f);
  EXPECT_EQ(path.rotationCursor.time, 2.0f);
  EXPECT_EQ(path.secondCursor.segment, 0);

  zyn::SplinePath rotationOnly;
  rotationOnly.rotation = rotation;
  EXPECT_FALSE(rotationOnly.Advance(3.0f));
  EXPECT_EQ(rotationOnly.rotationCursor.time, 3.0f);
  // Without a position curve there is nothing to search, so the answer is the zero vector and not
  // the query point.
  rotationOnly.ClosestPoint(&out, {5.0f, 5.0f, 5.0f, 0.0f});
  EXPECT_TRUE(out.IsZero());
}

}  // namespace
