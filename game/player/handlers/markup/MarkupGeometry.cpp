/*
 * Answers geometric questions about a markup's polyline for the traversal code. The helpers for
 * ends, length and direction share one clamped segment lookup, while the slope tests look only at
 * type flags and the first segment's pitch. The angle limits are one shared object, read at each
 * test, so changing them takes effect at once, even for tests already installed as callbacks.
 */
#include "game/player/handlers/markup/MarkupGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/MarkupSelectorTests.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::MarkupGeometry {

namespace {

// Type flags of the slope tests: level kinds, vertical kinds, and the pole kind tested both ways.
constexpr uint32_t kLevelKind = 0x2000000;
constexpr uint32_t kVerticalKind = 0x4000000;
constexpr uint32_t kPoleKind = 0x8000000;
constexpr uint32_t kLevelFirstSegmentKind = 0x1000000;
constexpr float kLevelFirstSegmentDegrees = 5.0f;
// A markup lies below an instance when its higher end is less than this above her feet.
constexpr float kBelowMargin = 32.0f;
// Tuning of the player record: the segment spacing, the ladder's reference height.
constexpr uint32_t kSegmentSpacing = 2308;
constexpr uint32_t kLadderReferenceHeight = 2328;

// The pitch of the first segment, start to end, in (-pi, pi]; false without one.
bool FirstSegmentPitch(const Markup& markup, float* pitch) {
  Vector3 a, b;
  if (markup.segmentCount <= 0 || !markup.GetSegment(0, &a, &b)) return false;
  *pitch = WrapAnglePi(PitchBetween(a, b));
  return true;
}

// The selectors are given pointers while the tests take references, so these adapters turn a null
// into a plain false.
bool SelectorBelowInstance(StateControl* ctx, const Markup* markup) {
  return markup != nullptr && ctx != nullptr && ctx->owner != nullptr && IsBelowInstance(*ctx->owner, *markup);
}
bool SelectorFlat(const Markup* markup) { return markup != nullptr && IsFlatEnough(*markup); }
bool SelectorVertical(const Markup* markup) { return markup != nullptr && IsVerticalEnough(*markup); }
bool TestVertical(const Markup& markup) { return IsVerticalEnough(markup); }
bool TestFlat(const Markup& markup) { return IsFlatEnough(markup); }

}  // namespace

AngleLimits& GetAngleLimits() {
  static AngleLimits limits;
  return limits;
}

int32_t GetAdjacentSegment(int32_t segment, float fraction, const Markup& markup) {
  const int32_t last = markup.segmentCount - 1;
  const bool closed = (markup.flags & Markup::kClosedLoop) != 0;
  // With four segments, segment 3 at fraction 0.6 leads to 0 on a closed loop and to -1 on an open
  // markup; segment 0 at 0.2 leads to 3 or -1. A loop of one segment is its own neighbour.
  if (fraction >= 0.5f) {
    if (segment < last) return segment + 1;
    return closed ? 0 : -1;
  }
  if (segment > 0) return segment - 1;
  return closed ? last : -1;
}

bool SegmentEnds(const Markup& markup, int32_t segment, Vector3* start, Vector3* end) {
  if (markup.segmentCount <= 0) return false;
  // The count check above keeps the clamp's upper bound from falling below its lower one.
  return markup.GetSegment(std::clamp(segment, 0, markup.segmentCount - 1), start, end);
}

float SegmentLength(const Markup& markup, int32_t segment) {
  Vector3 a, b;
  return SegmentEnds(markup, segment, &a, &b) ? Distance(a, b) : 0.0f;
}

bool SegmentDirectionXY(const Markup& markup, int32_t segment, Vector3* out) {
  *out = {};
  Vector3 a, b;
  if (!SegmentEnds(markup, segment, &a, &b)) return false;
  Vector3 d = {b.x - a.x, b.y - a.y, 0.0f, 0.0f};
  // A vertical segment has no heading, so it leaves the zero vector already written.
  if (!d.HasLengthXY()) return false;
  d.NormalizeOrZero();
  *out = d;
  return true;
}

Vector3 ClosestPointOnFirstSegment(const Markup& markup, const Vector3& point) {
  Vector3 a, b;
  if (!SegmentEnds(markup, 0, &a, &b)) return point;
  const Vector3 d = activity::Sub(b, a);
  const float length2 = d.LengthSquared();
  // Avoids dividing by zero when both ends coincide. Otherwise, with ends at x = 0 and x = 10, a
  // point at x = 14 gives 1.4, clamped to 1, the far end.
  if (length2 <= 0.0f) return a;
  const float t = std::clamp(Dot3(activity::Sub(point, a), d) / length2, 0.0f, 1.0f);
  return activity::AddScaled(a, d, t);
}

float GetLowestEndHeight(const Markup& markup) {
  // The point index equal to the segment count is the last point. Points in between are not looked
  // at, so a dip in the middle does not count.
  return std::min(markup.GetWorldPoint(0).z, markup.GetWorldPoint(markup.segmentCount).z);
}

int32_t GetSubdivisionCount(const Player& player, const Markup& markup) {
  const float spacing = activity::TuningFloat(player, kSegmentSpacing);
  if (spacing <= 0.0f) return 1;
  // A length of 110 with a spacing of 25 gives 4.4, cut to 4, plus 1 makes 5.
  return static_cast<int32_t>(SegmentLength(markup, 0) / spacing) + 1;
}

bool IsBelowInstance(const Instance& instance, const Markup& markup) {
  const float top = std::max(markup.GetWorldPoint(0).z, markup.GetWorldPoint(markup.segmentCount).z);
  // With the instance at z = 100, a top at 130 passes (98 is below 100) and a top at 132 does not.
  return top - kBelowMargin < instance.position.z;
}

bool IsFlatEnough(const Markup& markup) {
  // The pole kind is accepted here and in the vertical test, so its pitch decides; under the
  // default limits of 20 degrees it cannot pass both.
  if ((markup.flags & (kLevelKind | kPoleKind)) == 0) return false;
  float pitch = 0.0f;
  if (!FirstSegmentPitch(markup, &pitch)) return false;
  return std::fabs(pitch) <= GetAngleLimits().maximumSlope * kRadiansPerDegree;
}

bool IsVerticalEnough(const Markup& markup) {
  if ((markup.flags & (kVerticalKind | kPoleKind)) == 0) return false;
  float pitch = 0.0f;
  if (!FirstSegmentPitch(markup, &pitch)) return false;
  // The lean is measured from +90 degrees only: a pitch of 75 is 15 off and passes the default
  // limit, while -90 is 180 off and fails.
  return std::fabs(WrapAnglePi(pitch - kHalfPi)) <= GetAngleLimits().maximumVerticalDeviation * kRadiansPerDegree;
}

void InstallMarkupSlopeTests() {
  MarkupSelectorTests& selectors = GetMarkupSelectorTests();
  selectors.test601 = &SelectorVertical;
  selectors.test602 = &SelectorBelowInstance;
  selectors.test603 = &SelectorFlat;
  SetPlayerMarkupTests(&TestVertical, &TestFlat);
}

Vector3 GetFirstSegmentRight(const Markup& markup) {
  const Vector3 d = activity::Sub(markup.GetWorldPoint(1), markup.GetWorldPoint(0));
  // A segment along +x gives a vector along -y, as long as the segment's horizontal extent; a
  // vertical segment gives zero.
  return Cross(d, {0.0f, 0.0f, 1.0f, 0.0f});
}

Vector3 GetFirstSegmentNormal(const Markup& markup) { return markup.GetNormal(0); }

bool IsFirstSegmentLevel(const Markup& markup) {
  if ((markup.flags & kLevelFirstSegmentKind) == 0) return false;
  const Vector3 d = activity::Sub(markup.GetWorldPoint(0), markup.GetWorldPoint(1));
  // Comparing the segment with its own horizontal projection makes the order of its two points
  // irrelevant.
  const Vector3 flat = {d.x, d.y, 0.0f, 0.0f};
  return AngleBetweenVectors(d, flat) <= kLevelFirstSegmentDegrees * kRadiansPerDegree;
}

int32_t RungIndexAtHeight(const Player& player, const Markup& ladder, float z) {
  const float spacing = activity::TuningFloat(player, kSegmentSpacing);
  if (spacing == 0.0f) return 0;
  const float base = z + activity::TuningFloat(player, kLadderReferenceHeight);
  // Counted downward from point 0: with a spacing of 30, a gap of 100 gives 3.83 and rung 3, and a
  // gap of 110 gives 4.17 and rung 4. Results can be negative above point 0.
  return static_cast<int32_t>((ladder.GetWorldPoint(0).z - base) / spacing + 0.5f);
}

}  // namespace zyn::MarkupGeometry
