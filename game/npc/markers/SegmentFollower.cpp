/*
 * Moves a point along one straight segment of a markup and searches markups for the point nearest
 * to a position. Init projects a position onto the segment to get the parameter t, Advance raises
 * t, and Point and Frame turn it back into a position, reading the segment's ends anew each time.
 * The follower borrows the markup pointer, so the markup must outlive it. The search functions use
 * no follower state.
 */
#include "game/npc/markers/SegmentFollower.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcGeometry.h"
#include "game/player/motion/PlayerFacing.h"

namespace zyn {
namespace {

/// Seconds of one 30 Hz frame, as the follower's speed is scaled.
constexpr float kFollowerFrameSeconds = 0.033f;
/// cos(45 degrees): the widest turn between a segment and the wanted direction.
constexpr float kNearestMarkupCosine = 0.70710677f;

}  // namespace

void SegmentFollower::Init(const Markup* followed, const Vector3& from, int32_t index, const void* userData) {
  markup = followed;
  segment = index;
  start = from;
  data = userData;
  active = 1;
  // Comes after markup and segment are set, because ParameterOf reads both.
  t = ParameterOf(from);
}

Vector3 SegmentFollower::Point(float at) const {
  Vector3 a = {};
  Vector3 b = {};
  if (markup == nullptr || !markup->GetSegment(segment, &a, &b)) return {};
  const float u = std::clamp(at, 0.0f, 1.0f);
  return vec::Add(a, MulVectorScalar(vec::Sub(b, a), u));
}

// Without a valid segment `along` stays zero and CurrentPoint returns zero, so the frame sits at
// the origin.
Matrix SegmentFollower::Frame() const {
  Vector3 a = {};
  Vector3 b = {};
  Vector3 along = {};
  if (markup != nullptr && markup->GetSegment(segment, &a, &b)) along = vec::Sub(b, a);
  Matrix frame = FacingFrame(along, {0.0f, 0.0f, 1.0f, 0.0f});
  frame.SetTranslation(CurrentPoint());
  return frame;
}

void SegmentFollower::Advance(float speed) {
  Vector3 a = {};
  Vector3 b = {};
  if (markup == nullptr || !markup->GetSegment(segment, &a, &b)) return;
  const float length = vec::Sub(b, a).Length();
  if (!(length > 0.0f)) return;
  // Dividing by the length turns a distance into a share of the segment: speed 100 with a frame
  // time of 1 on a length of 330 adds 100 x 0.033 / 330 = 0.01. A negative speed walks back
  // towards 0.
  t = std::clamp(t + speed * kFollowerFrameSeconds * GetShellNeighbour().FrameTime() / length, 0.0f, 1.0f);
}

float SegmentFollower::ParameterOf(const Vector3& point) const {
  Vector3 a = {};
  Vector3 b = {};
  if (markup == nullptr || !markup->GetSegment(segment, &a, &b)) return 0.0f;
  const Vector3 ab = vec::Sub(b, a);
  const float lengthSquared = ab.LengthSquared();
  if (!(lengthSquared > 0.0f)) return 0.0f;
  // For a segment from (0, 0, 0) to (10, 0, 0), the point (4, 3, 0) gives 40 / 100 = 0.4.
  return std::clamp(Dot3(vec::Sub(point, a), ab) / lengthSquared, 0.0f, 1.0f);
}

// The outputs are written only when a segment qualifies, so callers must preset them or check the
// result.
float NearestMarkupPoint(const Markup& markup, const Vector3& point, const Vector3* direction, Vector3* outPoint,
                         int32_t* outIndex) {
  float best = FLT_MAX;
  Vector3 wanted = {};
  if (direction != nullptr) {
    wanted = *direction;
    wanted.NormalizeOrZero();
  }
  for (int32_t i = 0; i < markup.segmentCount; ++i) {
    Vector3 a = {};
    Vector3 b = {};
    if (!markup.GetSegment(i, &a, &b)) break;
    if (direction != nullptr) {
      Vector3 along = vec::Sub(b, a);
      along.NormalizeOrZero();
      // The absolute value accepts segments running either way along the direction. A segment of
      // no length has a dot product of 0 and is skipped, and a zero `direction` rejects every
      // segment.
      if (std::fabs(Dot3(along, wanted)) < kNearestMarkupCosine) continue;
    }
    float u = 0.0f;
    const float d = PointSegmentDistanceSquared(point, a, b, &u);
    if (d >= best) continue;
    best = d;
    *outPoint = vec::Add(a, MulVectorScalar(vec::Sub(b, a), u));
    *outIndex = i;
  }
  return best;
}

const Markup* NearerMarkupPoint(Vector3* outPoint, int32_t* outSegment, const Markup* a, const Markup* b,
                                const Vector3& point, const Vector3* facing) {
  const Markup* nearer = nullptr;
  float best = FLT_MAX;
  for (const Markup* markup : {a, b}) {
    if (markup == nullptr) continue;
    // Locals keep the farther markup's result from overwriting the outputs already chosen.
    Vector3 at = {};
    int32_t segment = -1;
    const float d = NearestMarkupPoint(*markup, point, facing, &at, &segment);
    // A markup without a qualifying segment returns FLT_MAX and is dropped here too, leaving the
    // outputs untouched.
    if (d >= best) continue;
    best = d;
    nearer = markup;
    *outPoint = at;
    *outSegment = segment;
  }
  return nearer;
}

}  // namespace zyn
