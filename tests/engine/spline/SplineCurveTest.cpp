// Curve validation and evaluation over curves written by the packer's spline writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineEvaluate.h"
#include "tools/packer/units/SplineCurveWriter.h"

namespace {

using packer::SplineCurveWriter;

// The curve is viewed in place, so the reference is good only while the byte vector lives and is
// not resized. Validation answers nullptr for an accepted curve. EXPECT_EQ does not stop the test,
// so evaluation goes on even after a refusal.
const zyn::VectorCurve& AsVectorCurve(const std::vector<uint8_t>& bytes) {
  EXPECT_EQ(zyn::ValidateVectorCurve(bytes.data(), bytes.size()), nullptr);
  return *reinterpret_cast<const zyn::VectorCurve*>(bytes.data());
}

const zyn::RotationCurve& AsRotationCurve(const std::vector<uint8_t>& bytes) {
  EXPECT_EQ(zyn::ValidateRotationCurve(bytes.data(), bytes.size()), nullptr);
  return *reinterpret_cast<const zyn::RotationCurve*>(bytes.data());
}

// Two segments: (0,0,0) at 0, (10,0,0) at 4, (10,20,0) at 8.
std::vector<uint8_t> ThreePoints(bool bezier, SplineCurveWriter::Lanes control = {}) {
  SplineCurveWriter writer;
  writer.bezier = bezier;
  writer.AddPoint(0.0f, {0, 0, 0, 1}, control, control);
  writer.AddPoint(4.0f, {10, 0, 0, 1}, control, control);
  writer.AddPoint(8.0f, {10, 20, 0, 1}, control, control);
  return writer.WriteVectorCurve();
}

TEST(SplineEvaluate, SegmentEndsGiveTheirPointsExactly) {
  for (bool bezier : {false, true}) {
    // Non-zero controls make the exact comparisons count: at either end of a segment they must
    // have no weight at all, or y would not be exactly 0.
    const std::vector<uint8_t> bytes = ThreePoints(bezier, {3, -7, 11, 0});
    const zyn::VectorCurve& curve = AsVectorCurve(bytes);
    zyn::Vector3 at;
    zyn::EvaluateCurve(&at, curve, 1, 4.0f);
    EXPECT_EQ(at.x, 10.0f);
    EXPECT_EQ(at.y, 0.0f);
    zyn::EvaluateCurve(&at, curve, 0, 4.0f);  // the end of segment 0 is the next point
    EXPECT_EQ(at.x, 10.0f);
    EXPECT_EQ(at.y, 0.0f);
    // 123 lies far beyond the last point's time of 8; with no further point to run towards, the
    // time plays no part.
    zyn::EvaluateCurve(&at, curve, 2, 123.0f);  // the last record holds only its point
    EXPECT_EQ(at.y, 20.0f);
    zyn::EvaluateCurve(&at, curve, 900, 1.0f);  // past the records: the last one
    EXPECT_EQ(at.y, 20.0f);
  }
}

TEST(SplineEvaluate, HermiteWithoutControlsIsTheSmoothstepOfItsPoints) {
  const std::vector<uint8_t> bytes = ThreePoints(false);
  const zyn::VectorCurve& curve = AsVectorCurve(bytes);
  for (float s : {0.1f, 0.25f, 0.5f, 0.9f}) {
    zyn::Vector3 at;
    zyn::EvaluateCurve(&at, curve, 0, 4.0f * s);
    // The points are blended by 3s^2 - 2s^3. At s = 0.25, which is time 1 of 4, that is 0.1875 -
    // 0.03125 = 0.15625, so x is 1.5625.
    EXPECT_NEAR(at.x, 10.0f * (3.0f * s * s - 2.0f * s * s * s), 1e-5f) << s;
    EXPECT_EQ(at.y, 0.0f);
  }
}

TEST(SplineEvaluate, BezierTakesTheSecondControlOfItsStartAndTheFirstOfItsEnd) {
  SplineCurveWriter writer;
  writer.bezier = true;
  // The 100s sit in the two controls this segment must not read; either one taken by mistake would
  // put 37.5 into x. The right pair gives 8 * 3/8 = 3, in y from the start point and in z from the
  // end point.
  writer.AddPoint(0.0f, {0, 0, 0, 0}, {100, 100, 100, 0}, {0, 8, 0, 0});
  writer.AddPoint(2.0f, {0, 0, 0, 0}, {0, 0, 8, 0}, {100, 100, 100, 0});
  const std::vector<uint8_t> bytes = writer.WriteVectorCurve();
  zyn::Vector3 at;
  zyn::EvaluateCurve(&at, AsVectorCurve(bytes), 0, 1.0f);  // s = 0.5: weights 3/8 on each control
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_FLOAT_EQ(at.y, 3.0f);
  EXPECT_FLOAT_EQ(at.z, 3.0f);
}

TEST(SplineEvaluate, DerivativeMatchesTheCurvesSlopeAndIsZeroAtTheEnd) {
  for (bool bezier : {false, true}) {
    const std::vector<uint8_t> bytes = ThreePoints(bezier, {1, 2, 3, 0});
    const zyn::VectorCurve& curve = AsVectorCurve(bytes);
    const float t = 5.3f;
    // Both samples, 5.29 and 5.31, lie inside segment 1, which runs from 4 to 8, so the difference
    // spans a single cubic. A much smaller h would drown in float rounding.
    const float h = 1e-2f;
    zyn::Vector3 before, after, slope;
    zyn::EvaluateCurve(&before, curve, 1, t - h);
    zyn::EvaluateCurve(&after, curve, 1, t + h);
    zyn::EvaluateCurveDerivative(&slope, curve, 1, t);
    EXPECT_NEAR(slope.x, (after.x - before.x) / (2 * h), 1e-2f) << bezier;
    EXPECT_NEAR(slope.y, (after.y - before.y) / (2 * h), 1e-2f) << bezier;
    EXPECT_NEAR(slope.z, (after.z - before.z) / (2 * h), 1e-2f) << bezier;
    zyn::EvaluateCurveDerivative(&slope, curve, 2, 8.0f);
    EXPECT_TRUE(slope.IsZero());
  }
}

TEST(SplineEvaluate, RotationKeysAreExactAtTheirTimesAndSlerpedBetween) {
  const float half = std::sqrt(0.5f);
  SplineCurveWriter writer;
  writer.AddKey(0.0f, {0, 0, 0, 1});
  writer.AddKey(2.0f, {0, 0, half, half});  // 90 degrees about z
  const std::vector<uint8_t> bytes = writer.WriteRotationCurve();
  const zyn::RotationCurve& curve = AsRotationCurve(bytes);
  zyn::Quaternion q;
  zyn::EvaluateRotation(&q, curve, 0, 0.0f);
  EXPECT_EQ(q.w, 1.0f);
  zyn::EvaluateRotation(&q, curve, 0, 2.0f);
  EXPECT_EQ(q.z, half);
  zyn::EvaluateRotation(&q, curve, 0, 1.0f);  // 45 degrees
  // A quaternion holds half the turn, here 22.5 degrees or 0.3926991 radians: z is about 0.383 and
  // w about 0.924. A plain average of the two keys would give z = 0.354.
  EXPECT_NEAR(q.z, std::sin(0.3926991f), 1e-4f);
  EXPECT_NEAR(q.w, std::cos(0.3926991f), 1e-4f);
  zyn::EvaluateRotation(&q, curve, 1, 7.0f);  // the last key stands alone
  EXPECT_EQ(q.z, half);
}

struct BrokenCurve {
  const char* name;
  void (*spoil)(std::vector<uint8_t>& bytes);
};

// memcpy lets the offset be unaligned for T, but nothing checks the range: offset + sizeof(T) must
// stay inside the vector. T follows the value, so the record count needs its explicit uint16_t; a
// bare 0 would be an int and overwrite the two bytes after the count.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Vector records follow the header 64 bytes apart. The cases below rely on a start time at byte 48
// of a record, an end time at 52 and an inverse duration at 60, so a layout change must be carried
// into them.
constexpr size_t kFirstSegment = sizeof(zyn::SplineCurveHeader);
// Ordered comparisons with NaN are false, so a check that only refuses values <= 0 would let it
// through.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(SplineValidate, RefusesCurvesTheCursorCouldNotWalk) {
  // Each entry damages a fresh valid curve of three records that lasts 8. Record 1 starts at 4, so
  // an end of 3 runs backwards. Record 2 is the last and holds only a point, yet its end of 9 must
  // still be refused.
  const BrokenCurve cases[] = {
      {"no records", [](std::vector<uint8_t>& b) { Put<uint16_t>(b, 0, 0); }},
      {"more records than bytes", [](std::vector<uint8_t>& b) { Put<uint16_t>(b, 0, 4); }},
      {"header cut", [](std::vector<uint8_t>& b) { b.resize(12); }},
      {"zero duration", [](std::vector<uint8_t>& b) { Put(b, 4, 0.0f); }},
      {"negative duration", [](std::vector<uint8_t>& b) { Put(b, 4, -8.0f); }},
      {"NaN duration", [](std::vector<uint8_t>& b) { Put(b, 4, kNan); }},
      {"infinite duration", [](std::vector<uint8_t>& b) { Put(b, 4, INFINITY); }},
      {"segment ending at its start", [](std::vector<uint8_t>& b) { Put(b, kFirstSegment + 52, 0.0f); }},
      {"segment ending before its start", [](std::vector<uint8_t>& b) { Put(b, kFirstSegment + 64 + 52, 3.0f); }},
      {"NaN segment time", [](std::vector<uint8_t>& b) { Put(b, kFirstSegment + 48, kNan); }},
      {"negative segment time", [](std::vector<uint8_t>& b) { Put(b, kFirstSegment + 48, -1.0f); }},
      {"time past the duration", [](std::vector<uint8_t>& b) { Put(b, kFirstSegment + 128 + 52, 9.0f); }},
      {"infinite inverse duration", [](std::vector<uint8_t>& b) { Put(b, kFirstSegment + 60, INFINITY); }},
      {"zero inverse duration", [](std::vector<uint8_t>& b) { Put(b, kFirstSegment + 64 + 60, 0.0f); }},
  };
  for (const BrokenCurve& c : cases) {
    std::vector<uint8_t> bytes = ThreePoints(false);
    c.spoil(bytes);
    EXPECT_NE(zyn::ValidateVectorCurve(bytes.data(), bytes.size()), nullptr) << c.name;
  }
  std::vector<uint8_t> bytes = ThreePoints(false);
  EXPECT_EQ(zyn::ValidateVectorCurve(bytes.data(), bytes.size()), nullptr);
  EXPECT_NE(zyn::ValidateVectorCurve(nullptr, 0), nullptr);
  // The extra byte lets the same valid content start one byte late. Curves are read in place
  // through a cast, so an address that breaks their alignment has to be refused even though the
  // values are good.
  std::vector<uint8_t> shifted(bytes.size() + 1);
  std::memcpy(shifted.data() + 1, bytes.data(), bytes.size());
  EXPECT_NE(zyn::ValidateVectorCurve(shifted.data() + 1, bytes.size()), nullptr) << "misaligned";
}

TEST(SplineValidate, ASinglePointNeedsNoDurationAndRotationKeysAreCheckedAlike) {
  // A lone point has no segment to run along, so the demand for a positive duration must not apply
  // to it.
  SplineCurveWriter point;
  point.AddPoint(0.0f, {1, 2, 3, 1});
  const std::vector<uint8_t> single = point.WriteVectorCurve();
  EXPECT_EQ(zyn::ValidateVectorCurve(single.data(), single.size()), nullptr);

  SplineCurveWriter keys;
  keys.AddKey(0.0f, {0, 0, 0, 1});
  keys.AddKey(3.0f, {0, 0, 0, 1});
  std::vector<uint8_t> rotation = keys.WriteRotationCurve();
  EXPECT_EQ(zyn::ValidateRotationCurve(rotation.data(), rotation.size()), nullptr);
  EXPECT_NE(zyn::ValidateRotationCurve(rotation.data(), rotation.size() - 1), nullptr);
  Put(rotation, kFirstSegment + 20, 0.0f);  // key 0 ends at its start
  EXPECT_NE(zyn::ValidateRotationCurve(rotation.data(), rotation.size()), nullptr);
}

}  // namespace
