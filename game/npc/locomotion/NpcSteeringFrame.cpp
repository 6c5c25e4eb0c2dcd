/*
 * Builds the frame an NPC steers by along one segment of a markup, taken in either direction.
 * SteeringFrame orients the frame along the segment and picks its origin: the point nearest the
 * neighbouring markup in the chain when there is one, otherwise a point found from the NPC's
 * position. ClosestMarkupSegments supplies the first kind, and the optional record keeps the ends
 * and the junction used.
 */
#include "game/npc/locomotion/NpcSteeringFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/geometry/CapsuleMeshTests.h"
#include "engine/collision/geometry/ClosestPointOnSegment.h"
#include "engine/world/markup/Markup.h"
#include "game/npc/locomotion/NpcMotionState.h"

namespace {

constexpr zyn::Vector3 kSteeringUp = {0.0f, 0.0f, 1.0f, 0.0f};

zyn::Vector3 Between(const zyn::Vector3& a, const zyn::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

zyn::Vector3 StepAlong(const zyn::Vector3& from, const zyn::Vector3& direction, float s) {
  return {from.x + direction.x * s, from.y + direction.y * s, from.z + direction.z * s, 0.0f};
}

}  // namespace

bool ClosestMarkupSegments(zyn::Vector3* outA, zyn::Vector3* outB, const zyn::Markup& a, int32_t segment,
                           const zyn::Markup& b) {
  zyn::Vector3 a0;
  zyn::Vector3 a1;
  // Failing here, or finding no segment in b, leaves both outputs untouched.
  if (segment < 0 || !a.GetSegment(segment, &a0, &a1)) return false;
  bool found = false;
  float best = 0.0f;
  for (int32_t i = 0; i < b.segmentCount; ++i) {
    zyn::Vector3 b0;
    zyn::Vector3 b1;
    if (!b.GetSegment(i, &b0, &b1)) break;
    zyn::Vector3 onA;
    zyn::Vector3 onB;
    const float d = zyn::SegmentClosestPoints(a0, a1, b0, b1, &onA, &onB);
    // Strictly nearer is required, so of equally near segments the first one stays.
    if (found && !(d < best)) continue;
    found = true;
    best = d;
    *outA = onA;
    *outB = onB;
  }
  return found;
}

bool SteeringFrame(zyn::Matrix* out, const zyn::Markup& markup, int32_t segment, bool forward,
                   const zyn::Vector3& position, const zyn::Vector3& facing, const NpcMarkupChain* chain,
                   NpcSteeringRecord* record) {
  zyn::Vector3 first;
  zyn::Vector3 second;
  if (segment < 0 || !markup.GetSegment(segment, &first, &second)) return false;
  // Swapping the ends here lets everything below treat travel as running from `from` to `to`.
  const zyn::Vector3 from = forward ? first : second;
  const zyn::Vector3 to = forward ? second : first;
  if (record != nullptr) *record = {from, to};

  const zyn::Vector3 run = Between(to, from);
  const float runLength = run.Length();
  // A segment of no length has no direction, so the NPC's facing stands in and the division by
  // zero is avoided.
  const zyn::Vector3 ahead = runLength > 0.0f ? zyn::MulVectorScalar(run, 1.0f / runLength) : facing;
  const zyn::Markup* neighbour = chain != nullptr ? chain->Neighbour(forward) : nullptr;
  zyn::Vector3 target;
  zyn::Vector3 neighbourPoint;
  // The NPC's position does not matter on this path. A neighbour that yields no segment falls back
  // to the nearest-point path.
  if (neighbour != nullptr && ClosestMarkupSegments(&target, &neighbourPoint, markup, segment, *neighbour)) {
    if (record != nullptr) {
      record->neighbour = neighbour;
      record->junction = target;
      record->neighbourPoint = neighbourPoint;
    }
  } else {
    zyn::ClosestPointOnSegment(nullptr, &target, position, from, to);
    const zyn::Vector3 toTarget = Between(target, position);
    if (!toTarget.IsNearZero() && runLength > 0.0f && zyn::Dot3(toTarget, run) > 0.0f) {
      const float d = toTarget.Length();
      // Rounding can carry this just past 1, where acos would give NaN, hence the clamp below.
      const float cosine = zyn::Dot3(kSteeringUp, toTarget) / d;
      // The steeper the NPC stands above or below the target, the less it is drawn back; one
      // level with it is drawn back to the segment's start.
      const float back = std::fabs(std::tan(std::acos(std::clamp(cosine, -1.0f, 1.0f)))) * d;
      // The cap stops the step at the segment's start, so the target cannot end up behind it.
      target = StepAlong(target, ahead, -std::min(back, zyn::Distance(target, from)));
    }
  }
  // With ahead along +y, the cross product with up gives +x as right. The second axis handed to
  // Build is backwards, hence the negated ahead.
  const zyn::Vector3 right = zyn::Cross(ahead, kSteeringUp);
  out->Build(right, {-ahead.x, -ahead.y, -ahead.z, 0.0f}, kSteeringUp, target);
  return true;
}
