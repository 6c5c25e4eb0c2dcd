/*
 * Turns probe readings into a heading to steer by, and a threat into its strength at a distance.
 * The heading starts from the longest free probe, is shifted by which sides hit, and is returned
 * with the obstacle distance and blocked flag that the crow's moves and state choice depend on.
 * Neither function keeps state, so the caller supplies the current turn speed and fills in its own
 * heading where the answer says to keep it.
 */
#include "game/actiongraph/nodes/npc/CrowSteering.h"

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/math/Curves.h"

namespace zyn::nodes {

namespace {

/// The share of the turn speed a bird in flight adds when every probe is blocked.
constexpr float kFlightBlockedTurnShare = 0.17453292f;
/// On the ground the way is open when the forward probe's hit lies this much farther than
/// the blocked distance (its hit distance counts this much short).
constexpr float kOpenWayMargin = 50.0f;

enum class Chosen { kForward, kLeft, kRight };

bool Hits(const ProbeElementReading* element) { return element != nullptr && element->hit; }

Vector3 Segment(const ProbeElementReading& element) {
  return {element.end.x - element.start.x, element.end.y - element.start.y, element.end.z - element.start.z, 0.0f};
}

/// The horizontal part of a distance along the segment.
float HorizontalPart(const ProbeElementReading& element, float distance) {
  // A segment going 3 across and 4 down has length 5, so a distance of 10 along it gives 6.
  const Vector3 segment = Segment(element);
  const float length = segment.Length();
  return length > 0.0f ? distance * segment.LengthXY() / length : 0.0f;
}

}  // namespace

ProbeHeading ChooseProbeHeading(const HeadingProbes& probes, bool onGround, float turnSpeed) {
  ProbeHeading way;
  // Without a forward reading nothing is chosen, and the caller must test found.
  if (probes.forward == nullptr) return way;
  const ProbeElementReading& forward = *probes.forward;
  const ProbeElementReading* chosen = &forward;
  Chosen side = Chosen::kForward;
  if (forward.hit) {
    // A side wins only if it hits strictly farther away, so ties keep the forward probe, then the
    // left.
    if (Hits(probes.left) && probes.left->hitDistance > chosen->hitDistance) {
      chosen = probes.left;
      side = Chosen::kLeft;
    }
    if (Hits(probes.right) && probes.right->hitDistance > chosen->hitDistance) {
      chosen = probes.right;
      side = Chosen::kRight;
    }
  }
  way.found = true;
  way.heading = HeadingOf(Segment(*chosen));
  const bool leftHits = Hits(probes.left);
  const bool rightHits = Hits(probes.right);
  if (rightHits && !leftHits) way.heading += kRadiansPerDegree;
  if (leftHits && !rightHits) way.heading -= kRadiansPerDegree;
  // All three hit: on the ground the bird turns a quarter circle, negative only if the right probe
  // was longest.
  if (forward.hit && leftHits && rightHits) {
    if (onGround)
      way.heading += side == Chosen::kRight ? -kHalfPi : kHalfPi;
    else
      way.heading += kFlightBlockedTurnShare * turnSpeed;
  }
  way.heading = WrapAngleTwoPi(way.heading);
  if (onGround) {
    // Zero means no hit on the ground, which is why blocked below also requires a distance above
    // zero.
    way.obstacleDistance = forward.hit ? HorizontalPart(forward, forward.hitDistance) : 0.0f;
    const float open = forward.hit ? forward.hitDistance - kOpenWayMargin : Segment(forward).LengthXY();
    way.keepHeading = open > kBlockedDistance;
  } else {
    way.obstacleDistance = forward.hit ? forward.hitDistance : kNoObstacle;
  }
  way.blocked = way.obstacleDistance > 0.0f && way.obstacleDistance < kBlockedDistance;
  return way;
}

float ThreatStrengthAt(const ThreatStimulus& threat, float distance) {
  const float radius = threat.outerRadius;
  if (threat.distanceFalloff == 0 || !(radius > 0.0f)) return threat.amount;
  // A curve replaces the linear falloff, so the inner radius plays no part.
  if (threat.falloffCurve != nullptr) return threat.amount * threat.falloffCurve->Evaluate(distance / radius);
  const float inner = threat.innerRadius;
  if (distance <= inner) return threat.amount;
  const float span = radius - inner;
  // Amount 10 with radii 20 and 100 gives 5 at distance 60; past the outer radius the weight is
  // held at zero.
  const float weight = span > 0.0f ? 1.0f - (distance - inner) / span : 0.0f;
  return threat.amount * (weight > 0.0f ? weight : 0.0f);
}

}  // namespace zyn::nodes
