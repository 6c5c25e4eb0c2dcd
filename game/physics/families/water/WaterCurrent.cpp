/*
 * Computes the flow of one current at a point by sampling its Bezier segments. FlowAt walks each
 * pair of neighbouring nodes, and CurrentSampleSegment adds every sample within reach to a shared
 * sum and count. A coarse distance test against the control polygon skips far segments before any
 * sampling. The sum is divided by the count at the end, so a denser sampling does not by itself
 * make the flow stronger.
 */
#include "game/physics/families/water/WaterCurrent.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

/// How far along its tangent a node's inner control point lies.
constexpr float kTangentReach = 0.32f;
/// The coarse test's reach, squared, in widths: sqrt(1.5) widths from the control polygon.
constexpr float kCoarseReachSquared = 1.5f;
/// A polygon edge shorter than this (squared) counts as its first point.
constexpr float kShortEdgeSquared = 0.001f;

Vector3 CurrentLerp(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector3 CurrentMinus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

// Projects p on the segment and clamps to its ends. With a = (0,0,0), b = (10,0,0) and p =
// (13,4,0), t is 1.3, clamped to 1, and the result is 9 + 16 = 25.
float CurrentSegmentDistanceSquared(const Vector3& a, const Vector3& b, const Vector3& p) {
  const Vector3 edge = CurrentMinus(b, a);
  const float lengthSquared = edge.LengthSquared();
  // Also keeps the division below away from a zero length.
  if (lengthSquared < kShortEdgeSquared) return CurrentMinus(p, a).LengthSquared();
  const float t = std::clamp(Dot3(CurrentMinus(p, a), edge) / lengthSquared, 0.0f, 1.0f);
  return CurrentMinus(p, CurrentLerp(a, b, t)).LengthSquared();
}

// Tests the three polygon edges and the chord that closes it from c[0] to c[3].
bool CurrentNearPolygon(const Vector3 (&c)[4], const Vector3& p, float reachSquared) {
  return CurrentSegmentDistanceSquared(c[0], c[3], p) <= reachSquared || CurrentSegmentDistanceSquared(c[0], c[1], p) <= reachSquared ||
         CurrentSegmentDistanceSquared(c[1], c[2], p) <= reachSquared || CurrentSegmentDistanceSquared(c[2], c[3], p) <= reachSquared;
}

Vector3 CurrentOffset(const Vector3& position, const Vector3& tangent, float scale) {
  return {position.x + tangent.x * scale, position.y + tangent.y * scale, position.z + tangent.z * scale, position.w};
}

struct CurrentFlowSum {
  Vector3 sum{};
  uint32_t count = 0;
};

void CurrentSampleSegment(const WaterCurrent& current, int32_t k, const Vector3& p, CurrentFlowSum& flow) {
  const WaterCurrentNode& from = current.nodes[k];
  const WaterCurrentNode& to = current.nodes[k + 1];
  // The inner control points lie ahead of the first node and behind the second: a tangent of
  // (100,0,0) moves them by +32 and -32 in x. All four are brought into the unit's space, where p
  // is given.
  const Vector3 c[4] = {TransformPoint(from.position, current.matrix),
                        TransformPoint(CurrentOffset(from.position, from.tangent, kTangentReach), current.matrix),
                        TransformPoint(CurrentOffset(to.position, to.tangent, -kTangentReach), current.matrix),
                        TransformPoint(to.position, current.matrix)};
  const float w0 = std::max(from.width, current.minWidth);
  const float w1 = std::max(to.width, current.minWidth);
  const float r = std::max(w0, w1);
  // For a larger width of 100 the limit is 15000, a distance of about 122.
  if (!CurrentNearPolygon(c, p, kCoarseReachSquared * r * r)) return;
  const int32_t samples = current.samplesPerSegment;
  for (int32_t j = 0; j < samples; ++j) {
    // Needs at least two samples, which FlowAt checks. Five samples give t = 0, 0.25, 0.5, 0.75
    // and 1, so a node between two segments is sampled by both.
    const float t = static_cast<float>(j) / static_cast<float>(samples - 1);
    const float u = 1.0f - t;
    const float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
    const Vector3 at = {b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x,
                        b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y,
                        b0 * c[0].z + b1 * c[1].z + b2 * c[2].z + b3 * c[3].z,
                        b0 * c[0].w + b1 * c[1].w + b2 * c[2].w + b3 * c[3].w};
    const float width = w0 + (w1 - w0) * t;
    const float distanceSquared = CurrentMinus(at, p).LengthSquared();
    // Written as a negated test so that a distance that is not a number is skipped too.
    if (!(distanceSquared <= width * width)) continue;
    // Repeated interpolation of the control points; the difference of the last two points has the
    // curve's direction at t, and its length is normalised away.
    const Vector3 d01 = CurrentLerp(c[0], c[1], t), d12 = CurrentLerp(c[1], c[2], t), d23 = CurrentLerp(c[2], c[3], t);
    Vector3 tangent = CurrentMinus(CurrentLerp(d12, d23, t), CurrentLerp(d01, d12, t));
    // Coincident control points leave the curve without a direction there: no flow to add.
    if (!tangent.IsNormalizable()) continue;
    tangent.NormalizeOrZero();
    const float q = width > 0.0f ? distanceSquared / (width * width) : 0.0f;
    const float speed = from.speed + (to.speed - from.speed) * t;
    // Full speed on the curve, speed times the edge factor at the width. At half the width q is
    // 0.25, so speed 10 with factor 0.2 gives 10 * (0.05 + 0.75) = 8.
    const float s = speed * (current.edgeSpeedFactor * q + (1.0f - q));
    flow.sum += Vector3{tangent.x * s, tangent.y * s, tangent.z * s, tangent.w * s};
    ++flow.count;
  }
}

}  // namespace

Vector3 WaterCurrent::FlowAt(const WaterCurrent& current, const Vector3& point) {
  if (current.samplesPerSegment < 2 || current.nodeCount < 2 || current.nodes == nullptr) return {};
  CurrentFlowSum flow;
  for (int32_t k = 0; k + 1 < current.nodeCount; ++k) CurrentSampleSegment(current, k, point, flow);
  if (flow.count == 0) return {};
  Vector3 out = flow.sum;
  out.DivAssign(static_cast<float>(flow.count));
  if (current.horizontalOnly != 0) out.z = 0.0f;
  return out;
}

}  // namespace zyn
