// The squad's next waypoint: the squad marker it holds, the next point of the set it walks, or
// the point of its set that lies best ahead of its way.
#include <cmath>

#include "engine/core/random/Random.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadScript.h"

namespace {

// A point is a candidate ahead only within about 45 degrees of the way.
constexpr float kAheadCosine = 0.707f;
// How much farther than the best a point ahead may lie, as squared-distance factors.
constexpr float kAheadReach = 1.56f;
constexpr float kTurnReach = 16.0f;
// A point may turn the way by less than this much cosine, unless the best points backwards.
constexpr float kTurnCosine = 0.5f;
constexpr float kBackwardCosine = -0.3f;

// The horizontal cosine between the unit direction `way` and `v` (0 for a vertical v).
float HorizontalCosine(float wayX, float wayY, const zyn::Vector3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  return length > 0.0f ? (wayX * v.x + wayY * v.y) / length : 0.0f;
}

}  // namespace

bool Squad::NextWaypointPoint(zyn::Vector3* out) {
  if (holdsMarkerReservation) {
    if (const zyn::SquadMarker* marker = HoldPointMarker()) {
      *out = {marker->frame[12], marker->frame[13], marker->frame[14], 0.0f};
      return true;
    }
    holdsMarkerReservation = false;
    reservationActive = false;
  }
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(waypointSet);
  const bool walking = data_ == nullptr || (data_->walkFlags & SquadDataRecord::kWalksInOrder) != 0;
  if (walking) {
    // An empty set has no point to walk to, where wrapping would name point 0 of nothing.
    if (set == nullptr || set->pointCount == 0) return false;
    const int32_t previous = waypointIndex;
    bool finished = false, produced = true;
    if (++waypointIndex >= static_cast<int32_t>(set->pointCount)) {
      finished = true;
      if (set->mode == zyn::WaypointSet::kWalkOnce) {
        waypointIndex = -1;
        waypointMode = 2;
        waypointSet = {};
        produced = false;
      } else {
        waypointIndex = 0;
      }
    }
    if (produced) *out = zyn::WaypointSetPoint(*set, waypointIndex);
    GetSquadScript().WaypointReached(*owner, previous);
    if (finished) GetSquadScript().WaypointSetFinished(*owner);
    return produced;
  }
  // Choosing: among the set's points, the one that keeps best to the way from lastPoint to
  // homePoint without lying much farther off, with a coin between close calls.
  float wayX = 1.0f, wayY = 0.0f;
  const float dx = homePoint.x - lastPoint.x, dy = homePoint.y - lastPoint.y;
  const float way = std::sqrt(dx * dx + dy * dy);
  if (!SamePlace(lastPoint, homePoint) && way > 0.0f) {
    wayX = dx / way;
    wayY = dy / way;
  }
  *out = homePoint;
  bool haveBest = false;
  float bestC = 0.0f, bestS = 0.0f;
  for (uint32_t i = 0; set != nullptr && i < set->pointCount; ++i) {
    const zyn::Vector3 point = zyn::WaypointSetPoint(*set, static_cast<int32_t>(i));
    if (SamePlace(point, homePoint)) continue;
    const zyn::Vector3 v = {point.x - homePoint.x, point.y - homePoint.y, point.z - homePoint.z, 0.0f};
    const float c = HorizontalCosine(wayX, wayY, v);
    const float s = v.x * v.x + v.y * v.y + v.z * v.z;
    bool take = !haveBest;
    if (haveBest) {
      if (c < bestC && s > bestS) continue;
      bool candidate = false;
      if (c <= bestC) {
        candidate = c > kAheadCosine && s < kAheadReach * bestS;
      } else if (c - bestC < kTurnCosine && bestC > kBackwardCosine && s <= kTurnReach * bestS) {
        candidate = true;
      } else {
        take = true;
      }
      if (candidate) take = (zyn::GlobalRandom().Next() & 1) == 0;
    }
    if (!take) continue;
    haveBest = true;
    bestC = c;
    bestS = s;
    *out = point;
  }
  return true;
}
