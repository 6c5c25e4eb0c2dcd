/*
 * Works out where a fleeing NPC should run and whether a newly found destination should replace
 * the current one. FleeDestinationAway blends facing, the direction away from the threat and a
 * sway that changes with time, then passes the end point through the caller's projection and falls
 * back to a shorter or sideways run when the result is cut short. The functions keep no state:
 * time comes in as seconds, so equal inputs give equal directions.
 */
#include "game/npc/actions/FleeGeometry.h"

#include <cmath>

#include "platform/processor/PortableMath.h"

namespace {

/// A threat nearer than this horizontally gives no direction of its own (squared).
constexpr float kNoDirectionSq = 1.0f;
/// The share of the forward vector, of the direction away, of the wobble and of the side sway.
constexpr float kForwardShare = 0.3f;
constexpr float kAwayShare = 0.3f;
// Shifts weight between running away and swaying sideways, according to how far the NPC already
// faces away.
constexpr float kAlignmentShare = 0.2f;
constexpr float kWobbleShare = 0.2f;
constexpr float kSideShare = 0.3f;
constexpr float kSideSwayRate = 1.1f;
constexpr float kShortWobbleShare = 0.3f;
constexpr float kShortSideShare = 0.4f;
/// A run projected unchanged measures its full length only up to float rounding.
constexpr float kFullRunTolerance = 1e-5f;
/// A new destination this near the current one never replaces it (squared 100).
constexpr float kSameDestinationSq = 10000.0f;
/// A current destination away from the threat beyond this stays against one toward it (squared 500).
constexpr float kFarAwayDestinationSq = 250000.0f;

float Dot(const zyn::Vector3& a, const zyn::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

zyn::Vector3 Normalised(const zyn::Vector3& v) {
  const float length = std::sqrt(Dot(v, v));
  // Zero, NaN and infinite lengths yield the zero vector instead of spreading through the later
  // sums.
  if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {v.x / length, v.y / length, v.z / length, 0.0f};
}

zyn::Vector3 Minus(const zyn::Vector3& a, const zyn::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

}  // namespace

zyn::Vector3 FleeAwayDirection(const zyn::Vector3& base, const zyn::Vector3& threat, const zyn::Vector3& forward) {
  const zyn::Vector3 flat = {base.x - threat.x, base.y - threat.y, 0.0f, 0.0f};
  // The difference is flattened, so height plays no part; `forward` is returned as given,
  // including its height.
  return Dot(flat, flat) > kNoDirectionSq ? Normalised(flat) : forward;
}

zyn::Vector3 FleeRunDirection(const zyn::Vector3& forward, const zyn::Vector3& away, float seconds) {
  // With unit vectors k runs from -1 to 1. Facing away (k = 1) gives an away weight of 0.5 and a
  // side weight of 0.1 x sway; facing the threat (k = -1) swaps them to 0.1 and 0.5 x sway.
  const float k = Dot(forward, away);
  const float sway = zyn::Sin(kSideSwayRate * seconds);
  const float awayWeight = kAwayShare + kAlignmentShare * k;
  const float sideWeight = (kSideShare - kAlignmentShare * k) * sway;
  const float wobbleX = zyn::Sin(seconds), wobbleY = zyn::Cos(seconds);
  // (-away.y, away.x) is the away direction turned a quarter turn in the plane, so the sign of
  // sway picks the side.
  const zyn::Vector3 sum = {
      kForwardShare * forward.x + awayWeight * away.x + kWobbleShare * wobbleX - sideWeight * away.y,
      kForwardShare * forward.y + awayWeight * away.y + kWobbleShare * wobbleY + sideWeight * away.x,
      kForwardShare * forward.z + awayWeight * away.z, 0.0f};
  return Normalised(sum);
}

zyn::Vector3 FleeSideDirection(const zyn::Vector3& away, float seconds) {
  const float side = kShortSideShare * zyn::Sin(kSideSwayRate * seconds);
  return Normalised({kShortWobbleShare * zyn::Sin(seconds) - side * away.y,
                     kShortWobbleShare * zyn::Cos(seconds) + side * away.x, 0.0f, 0.0f});
}

zyn::Vector3 FleePulledBack(const zyn::Vector3& from, const zyn::Vector3& reached) {
  const zyn::Vector3 run = Minus(reached, from);
  const float length = std::sqrt(Dot(run, run));
  if (!(length > 0.0f)) return from;
  // A run shorter than kFleePullBack would give a negative share and a point behind `from`;
  // FleeDestinationAway calls this only for runs beyond kFleeFarRun.
  const float share = (length - kFleePullBack) / length;
  return {from.x + share * run.x, from.y + share * run.y, from.z + share * run.z, 0.0f};
}

float FleeSafeDistance(float fleeDistance, bool fromInstance) {
  return fleeDistance * (fromInstance ? kFleeSafeFromInstance : kFleeSafeFromPoint);
}

// Zero, negative and NaN tunings take the default.
float FleeReplanSeconds(float tuned) { return tuned > 0.0f ? tuned : kFleeDefaultReplanSeconds; }

bool KeepsFleeDestination(const zyn::Vector3& found, const zyn::Vector3& current, const zyn::Vector3& npcAt,
                          const zyn::Vector3& toThreat) {
  const zyn::Vector3 shift = Minus(found, current);
  if (Dot(shift, shift) < kSameDestinationSq) return true;
  const zyn::Vector3 toFound = Minus(found, npcAt), toCurrent = Minus(current, npcAt);
  // A new destination nearer to the NPC than the current one is turned down as well.
  if (Dot(toFound, toFound) < Dot(toCurrent, toCurrent)) return true;
  // The dot products tell the sides apart: positive lies toward the threat, negative away from it.
  return Dot(toThreat, toFound) > 0.0f && Dot(toThreat, toCurrent) < 0.0f &&
         Dot(toCurrent, toCurrent) > kFarAwayDestinationSq;
}

zyn::Vector3 FleeDestinationAway(const zyn::Vector3& npcAt, const zyn::Vector3& base, const zyn::Vector3& threat,
                                 const zyn::Vector3& forward, float seconds, float fleeDistance,
                                 const FleeProjection& project) {
  const zyn::Vector3 away = FleeAwayDirection(base, threat, forward);
  const zyn::Vector3 v = FleeRunDirection(forward, away, seconds);
  const float length = kFleeLengthFactor * fleeDistance;
  // The projection may move the end point, so the run actually gained is measured again below.
  const zyn::Vector3 reached = project({npcAt.x + length * v.x, npcAt.y + length * v.y, npcAt.z + length * v.z, 0.0f});
  const zyn::Vector3 run = Minus(reached, npcAt);
  const float d = std::sqrt(Dot(run, run));
  if (d >= length * (1.0f - kFullRunTolerance)) return reached;
  // A shortened but still long run is kept, ended a little early and projected again because the
  // point has moved.
  if (d > kFleeFarRun) return project(FleePulledBack(npcAt, reached));
  // Too little room that way: a full-length run is tried from wobble and side sway alone, without
  // the facing or away shares.
  const zyn::Vector3 side = FleeSideDirection(away, seconds);
  return project({npcAt.x + length * side.x, npcAt.y + length * side.y, npcAt.z + length * side.z, 0.0f});
}
