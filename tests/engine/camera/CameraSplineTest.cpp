// Camera splines: Bezier evaluation at the ends and between, the nearest parameter, the
// length, the distance search, the track index and interpolations, the unit shift, and the
// unit's camera-spline table as the unit check and GetUnitCameraSpline see it.

#include "engine/camera/CameraSpline.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "tests/support/IndexedUnit.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/units/CameraSplineWriter.h"

namespace zyn::camera_spline_test {

using packer::CameraSplineKeySource;
using packer::CameraSplineSource;

// A straight spline along +X through the points, tangents matching the spacing (so the
// parameter runs evenly).
CameraSplineSource Straight(std::initializer_list<float> xs) {
  // Spacing is the whole span divided by the number of gaps, so {0, 30, 60} gives 60 / 2 = 30. A
  // list of one value, or none, takes the zero branch, which avoids both a division by zero and a
  // read from an empty list. The points must be evenly spaced for the parameter to run evenly.
  CameraSplineSource source;
  const float step = xs.size() > 1 ? (*(xs.end() - 1) - *xs.begin()) / float(xs.size() - 1) : 0.0f;
  for (float x : xs) source.points.push_back({{x, 0, 0}, {step, 0, 0}});
  return source;
}

// A quarter circle of radius 100 from (100, 0) to (0, 100) in four segments.
CameraSplineSource Arc() {
  CameraSplineSource source;
  constexpr float kPi = 3.1415927f;
  constexpr int kSegments = 4;
  // A tangent is the change of position over one whole segment: radius times the angle a segment
  // covers, here 100 * (pi / 2) / 4, about 39.27. Another length would still pass through the
  // points but bulge or flatten between them.
  const float tangent = 100.0f * (kPi / 2.0f) / kSegments;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = (kPi / 2.0f) * float(i) / kSegments;
    // The tangent is the radius direction turned a quarter turn anticlockwise, so at angle 0 the
    // point (100, 0) gets the tangent (0, 39.27).
    source.points.push_back({{100.0f * std::cos(a), 100.0f * std::sin(a), 0}, {-tangent * std::sin(a), tangent * std::cos(a), 0}});
  }
  return source;
}

// Lays out one spline at a time and keeps its memory alive for the test. A new Place call replaces
// the previous layout, so a CameraSpline made earlier in the same test must not be used after the
// next Spline or Place call.
class SplineFixture : public ::testing::Test {
 protected:
  const CameraSplineData* Place(const CameraSplineSource& source) {
    placed_ = std::make_unique<::test::LowPlacedLayout>(packer::LayOutCameraSplineRecords({source}));
    return placed_->As<CameraSplineData>(0);
  }
  CameraSpline Spline(const CameraSplineSource& source) {
    CameraSpline spline;
    spline.Set(Place(source));
    return spline;
  }

 private:
  std::unique_ptr<::test::LowPlacedLayout> placed_;
};

// Compares x, y and z only; w is ignored, so callers may leave any value there.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Two equal segments share the parameter range, so 0.5 is the joint at x = 30 and 0.25 the middle
// of the first segment at 15. A parameter below 0 and a NaN both have to give the first point
// rather than pick a segment out of range.
TEST_F(SplineFixture, EvaluatesEndsSegmentsAndPlacement) {
  CameraSpline spline = Spline(Straight({0, 30, 60}));
  ExpectNear(spline.Evaluate(0.5f), {30, 0, 0, 0});
  ExpectNear(spline.Evaluate(0.25f), {15, 0, 0, 0});
  ExpectNear(spline.Evaluate(-1.0f), {0, 0, 0, 0});
  ExpectNear(spline.Evaluate(std::numeric_limits<float>::quiet_NaN()), {0, 0, 0, 0});
  // Just below 1 stays on the last segment; 1 is the last point exactly.
  const Vector3 below = spline.Evaluate(0.999f);
  EXPECT_LT(below.x, 60.0f);
  // 0.999 of the 60 units is 59.94, so the last segment is still being interpolated here.
  EXPECT_NEAR(below.x, 59.94f, 1e-3f);
  // The largest float below 1 is where rounding could push the segment index one past the end.
  EXPECT_NEAR(spline.Evaluate(std::nextafter(1.0f, 0.0f)).x, 60.0f, 1e-3f);
  EXPECT_EQ(spline.Evaluate(1.0f).x, 60.0f);

  CameraSplineSource moved = Straight({0, 30, 60});
  // Elements 12 and 14 are the x and z of the translation, so the middle point (30, 0, 0) comes
  // out at (35, 0, 7): the placement applies to the evaluated result.
  moved.placement[12] = 5.0f;  // translation row
  moved.placement[14] = 7.0f;
  ExpectNear(Spline(moved).Evaluate(0.5f), {35, 0, 7, 0});
}

// Without points the nearest parameter is 1 and the point is the origin, while a single point
// answers 0 and itself. q starts at ones so that the first check proves it is written even for an
// empty spline.
TEST_F(SplineFixture, EmptyAndOnePointSplines) {
  CameraSpline empty = Spline(CameraSplineSource{});
  Vector3 q = {1, 1, 1, 0};
  EXPECT_EQ(empty.NearestParameter({5, 5, 5, 0}, &q), 1.0f);
  ExpectNear(q, {0, 0, 0, 0});
  ExpectNear(empty.Evaluate(0.3f), {0, 0, 0, 0});
  EXPECT_EQ(empty.Length(), 0.0f);

  CameraSpline one = Spline(Straight({12}));
  // A lone point has no segment to interpolate, so a parameter inside or outside 0 to 1 makes no
  // difference.
  for (float u : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) ExpectNear(one.Evaluate(u), {12, 0, 0, 0});
  EXPECT_EQ(one.NearestParameter({40, 3, 0, 0}, &q), 0.0f);
  ExpectNear(q, {12, 0, 0, 0});
  EXPECT_EQ(one.Length(), 0.0f);
  // The 10 units asked for cannot be reached on a spline without length, so the parameter stays 0.
  EXPECT_EQ(one.ParameterAtDistance({40, 3, 0, 0}, 10.0f, false), 0.0f);
}

TEST_F(SplineFixture, NearestParameterFindsTheClosestPointOnACurve) {
  CameraSpline arc = Spline(Arc());
  // Points inside and outside the arc, some near the joints of the refinement samples.
  for (float angle : {0.05f, 0.3f, 0.39f, 0.7854f, 1.2f, 1.5f}) {
    // Both radii lie 40 units off the arc of radius 100, one on its inner and one on its outer
    // side. The angle 0.7854 is a quarter of pi, the joint between the second and third segments.
    for (float radius : {60.0f, 140.0f}) {
      const Vector3 p = {radius * std::cos(angle), radius * std::sin(angle), 0, 0};
      Vector3 q;
      const float u = arc.NearestParameter(p, &q);
      ASSERT_GE(u, 0.0f);
      ASSERT_LE(u, 1.0f);
      // The returned point and the returned parameter must describe the same place on the curve.
      ExpectNear(q, arc.Evaluate(u), 1e-2f);
      float brute = 1e30f;
      // The reference is the best of 4001 samples. The arc is about 157 units long, so they lie
      // roughly 0.04 apart, far finer than the allowed error of 0.5 percent, which is 0.2 at a
      // distance of 40.
      for (int k = 0; k <= 4000; ++k) brute = std::min(brute, Distance(p, arc.Evaluate(float(k) / 4000.0f)));
      // The chords pick the segment and 16 sub-chords refine it: within a fraction of a percent.
      EXPECT_NEAR(Distance(p, q), brute, 0.005f * brute) << angle << " " << radius;
    }
  }
  // On a straight line the parameter follows the foot of the perpendicular.
  CameraSpline line = Spline(Straight({0, 30, 60}));
  Vector3 q;
  // The point (15, 5) projects to (15, 0), and 15 of 60 units is 0.25.
  EXPECT_NEAR(line.NearestParameter({15, 5, 0, 0}, &q), 0.25f, 1e-3f);
  ExpectNear(q, {15, 0, 0, 0});
}

TEST_F(SplineFixture, LengthLeavesTheLastThirtySecondOfEachSegment) {
  // Each 30-unit segment counts for 31/32 of its length, 29.0625, so the two add up to 58.125
  // instead of 60.
  EXPECT_NEAR(Spline(Straight({0, 30, 60})).Length(), 60.0f * 31.0f / 32.0f, 1e-3f);
}

TEST_F(SplineFixture, ParameterAtDistanceSearchesBothWays) {
  CameraSpline line = Spline(Straight({0, 50, 100}));
  // The search starts at the spline point nearest to the given position, x = 10 or parameter 0.1,
  // and moves toward the end until it is 30 units away, near x = 40. The distance is met within 1
  // percent, not exactly.
  const float ahead = line.ParameterAtDistance({10, 0, 0, 0}, 30.0f, false);
  EXPECT_NEAR(Distance(line.Evaluate(ahead), {10, 0, 0, 0}), 30.0f, 0.3f);
  EXPECT_GT(ahead, 0.1f);
  // The search must leave a usable step in stepCache, clearly above zero.
  EXPECT_GT(line.stepCache, 1e-6f);
  // With the last argument true the search runs toward the start: 80 - 30 = 50.
  const float behind = line.ParameterAtDistance({80, 0, 0, 0}, 30.0f, true);
  EXPECT_NEAR(line.Evaluate(behind).x, 50.0f, 0.5f);
  // A distance beyond the end: the search stops at the end after its 64 steps.
  line.Set(line.data);
  EXPECT_NEAR(line.ParameterAtDistance({90, 0, 0, 0}, 500.0f, false), 1.0f, 1e-3f);

  // Coincident points: no length to step, the nearest parameter answers.
  CameraSplineSource still;
  still.points = {{{5, 5, 0}, {0, 0, 0}}, {{5, 5, 0}, {0, 0, 0}}};
  CameraSpline point = Spline(still);
  const float u = point.ParameterAtDistance({0, 0, 0, 0}, 10.0f, false);
  // The zero length must not turn into a NaN or an infinity. Which parameter comes back is left
  // open, because they all give the same point.
  EXPECT_TRUE(std::isfinite(u));
  EXPECT_GE(u, 0.0f);
  EXPECT_LE(u, 1.0f);
}

TEST_F(SplineFixture, TracksSortByKindAndTimeAndInterpolate) {
  CameraSplineSource source = Straight({0, 10});
  // The seven keys are listed out of order in both kind and time, and have to end up as three
  // tracks, each sorted by time.
  source.keys = {
      {.time = 0.6f, .kind = kCameraTrackDistance, .value = 20.0f},
      {.time = 0.2f, .kind = kCameraTrackDistance, .value = 10.0f, .interpolation = kCameraKeyCatmullRom},
      {.time = 0.5f, .kind = kCameraTrackFieldOfView, .value = 1.0f},
      {.time = 0.5f, .kind = kCameraTrackFieldOfView, .value = 2.0f},
      {.time = 0.2f, .kind = kCameraTrackFieldOfView, .value = 0.0f},
      {.time = 0.0f, .kind = kCameraTrackOffset, .value = 4.0f, .z = 8.0f},
      {.time = 1.0f, .kind = kCameraTrackOffset, .value = 6.0f, .z = 10.0f, .interpolation = 0},
  };
  CameraSpline spline = Spline(source);
  ASSERT_EQ(spline.tracks.Count(), 3u);
  EXPECT_EQ(spline.tracks[0].kind, kCameraTrackDistance);
  EXPECT_EQ(spline.tracks[2].kind, kCameraTrackOffset);
  // A kind without keys has no track, so callers must be ready for null.
  EXPECT_EQ(spline.FindTrack(kCameraTrackYaw), nullptr);

  const CameraSplineTrack& distance = *spline.FindTrack(kCameraTrackDistance);
  // Catmull-Rom before the first key: the formula with the first key's value three times,
  // the second's, and f the first key's time.
  const float f = 0.2f;
  // With values 10, 10, 10 and 20 and f = 0.2 this is 0.04 - 0.2 + 10 = 9.84. The sample time 0.1
  // has no part in it.
  EXPECT_NEAR(distance.Evaluate(0.1f).value, 5 * f * f * f - 5 * f * f + 10, 1e-4f);
  // Past the last key its value is held.
  EXPECT_NEAR(distance.Evaluate(0.9f).value, 20.0f, 1e-6f);

  // Equal times keep their stored order: the later-stored key is the last.
  const CameraSplineTrack& fov = *spline.FindTrack(kCameraTrackFieldOfView);
  constexpr float kRadian = 0.017453292f;
  // Field of view is keyed in degrees and evaluated in radians. At exactly 0.5 the first of the
  // two equal-time keys answers, and any later time gets the second, which makes a hard jump from
  // 1 to 2 degrees.
  EXPECT_NEAR(fov.Evaluate(0.5f).value, 1.0f * kRadian, 1e-6f);
  EXPECT_NEAR(fov.Evaluate(0.7f).value, 2.0f * kRadian, 1e-6f);
  // 0.35 is halfway between the keys at 0.2 and 0.5, so the result is half of the way from 0 to 1
  // degree.
  EXPECT_NEAR(fov.Evaluate(0.35f).value, 0.5f * kRadian, 1e-6f);
  EXPECT_NEAR(fov.Evaluate(0.1f).value, 0.0f, 1e-6f);

  const CameraTrackValue offset = spline.FindTrack(kCameraTrackOffset)->Evaluate(0.5f);
  EXPECT_EQ(offset.kind, kCameraTrackOffset);
  // An offset key carries two numbers, its value going to x and its z to z: halfway from 4 to 6 is
  // 5, and from 8 to 10 is 9.
  ExpectNear(offset.vector, {5, 0, 9, 0}, 1e-5f);
}

// Ease-in lags behind the straight line at the halfway point, about 12.93, and ease-out leads it
// by the same amount, about 17.07.
TEST(CameraSplineInterpolation, EaseCurvesBetweenTwoKeys) {
  struct Case {
    uint32_t interpolation;
    float expected;  // at the halfway point from 10 to 20
  };
  const Case cases[] = {{kCameraKeyLinear, 15.0f},
                        {kCameraKeyEaseIn, 10.0f + 10.0f * (1.0f - std::sqrt(0.5f))},
                        {kCameraKeyEaseOut, 10.0f + 10.0f * std::sqrt(0.5f)},
                        {kCameraKeyEaseInOut, 15.0f},
                        {4, 15.0f}};  // unknown: linear
  for (const Case& c : cases) {
    // The first key of a pair decides the curve; the second keeps 0 in every case.
    const CameraSplineKey keys[2] = {{0.0f, kCameraTrackDistance, 10.0f, 0.0f, c.interpolation},
                                     {1.0f, kCameraTrackDistance, 20.0f, 0.0f, 0}};
    CameraSplineTrack track;
    track.kind = kCameraTrackDistance;
    // The track stores pointers, so the loop must bind by reference and the array must outlive the
    // track. Keys are pushed in time order because nothing sorts them here.
    for (const CameraSplineKey& key : keys) track.keys.PushBack(&key);
    EXPECT_NEAR(track.Evaluate(0.5f).value, c.expected, 1e-4f) << c.interpolation;
  }
}

// Loads units into one slot of the global stream unit array. That slot and the recorded unit
// shifts outlive a test, so the destructor resets both; otherwise the next test would not start
// with the unit unloaded.
class UnitSplineFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kUnitId = 77;
  ~UnitSplineFixture() override {
    slot_ = StreamUnit{};
    CameraComponentArray::Get().ForgetUnitOffsets(kUnitId);
  }
  std::unique_ptr<::test::IndexedUnit> Load(const std::vector<CameraSplineSource>& splines) {
    packer::UnitSource source;
    source.unitId = kUnitId;
    source.cameraSplines = splines;
    auto unit = std::make_unique<::test::IndexedUnit>(source);
    unit->LoadInto(slot_, kUnitId);
    return unit;
  }
  bool Check(const ::test::IndexedUnit& unit) {
    // Starts empty, so lastReason is a valid string even when the check writes nothing.
    char reason[160] = {};
    const bool ok = CheckUnitData(unit.data, {unit.placed.data(), static_cast<uint32_t>(unit.placed.size())}, reason,
                                  sizeof reason);
    lastReason = reason;
    return ok;
  }
  // A reference, so assigning to it changes the global array itself.
  StreamUnit& slot_ = GetStreamUnits()[9];
  std::string lastReason;
};

TEST_F(UnitSplineFixture, FetchWritesTheUnitAndFollowsItsShift) {
  EXPECT_EQ(GetUnitCameraSpline(kUnitId, 0), nullptr);  // not loaded
  auto unit = Load({Straight({0, 30}), Straight({100, 200})});
  ASSERT_TRUE(Check(*unit)) << lastReason;
  // Two splines were loaded, so index 2 is the first one out of range.
  EXPECT_EQ(GetUnitCameraSpline(kUnitId, 2), nullptr);
  CameraSplineData* second = GetUnitCameraSpline(kUnitId, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->unit.Get(), &slot_);
  CameraSpline spline;
  spline.Set(second);
  ExpectNear(spline.Evaluate(0.0f), {100, 0, 0, 0});
  const Vector3 placement = {1, 1, 0, 0};
  CameraComponentArray::Get().RecordUnitShift(kUnitId, {0, 0, 0, 0}, &placement);
  CameraComponentArray::Get().RecordUnitShift(kUnitId, {5, 6, 7, 0}, nullptr);
  // The spline is not set again after the shifts, so evaluation has to pick them up by itself. The
  // recorded placement is subtracted from the later shift: 100 + 5 - 1 = 104, 0 + 6 - 1 = 5 and 0
  // + 7 - 0 = 7.
  ExpectNear(spline.Evaluate(0.0f), {104, 5, 7, 0});
  ExpectNear(spline.Point(1), {204, 5, 7, 0});
}

TEST_F(UnitSplineFixture, TheUnitCheckRefusesBrokenTables) {
  CameraSplineSource keyed = Straight({0, 30});
  keyed.keys = {{.time = 0.5f, .kind = kCameraTrackPull, .value = 2.0f}};
  auto unit = Load({keyed});
  // The intact unit must pass first, or the refusals below would prove nothing.
  ASSERT_TRUE(Check(*unit)) << lastReason;
  CameraSplineData& spline = unit->data->contents->cameraSplines.Get()[0];

  struct Fault {
    const char* reason;
    void (*apply)(UnitContents&, CameraSplineData&);
  };
  const Fault faults[] = {
      {"camera spline count", [](UnitContents& c, CameraSplineData&) { c.cameraSplineCount = 1000000; }},
      {"points of camera spline", [](UnitContents&, CameraSplineData& s) { s.pointCount = 1000000; }},
      {"points of camera spline", [](UnitContents&, CameraSplineData& s) { s.points = nullptr; }},
      {"keys of camera spline", [](UnitContents&, CameraSplineData& s) { s.keyCount = 0x8000000; }},
      {"key kind of camera spline", [](UnitContents&, CameraSplineData& s) {
         const_cast<CameraSplineKey*>(s.keys.Get())->kind = 8;
       }},
      {"key kind of camera spline", [](UnitContents&, CameraSplineData& s) {
         const_cast<CameraSplineKey*>(s.keys.Get())->kind = 0;
       }},
  };
  for (const Fault& fault : faults) {
    // Every fault is applied to a newly loaded unit, so faults do not add up and the reason
    // belongs to one of them alone.
    auto fresh = Load({keyed});
    fault.apply(*fresh->data->contents, fresh->data->contents->cameraSplines.Get()[0]);
    EXPECT_FALSE(Check(*fresh)) << fault.reason;
    // A substring match leaves room for further text in the reason, around the part named here.
    EXPECT_NE(lastReason.find(fault.reason), std::string::npos) << lastReason;
  }
  EXPECT_EQ(spline.keyCount, 1u);
}

}  // namespace zyn::camera_spline_test
