// The two line-of-fire rules a thrower and a shooter share: a line that may lob over what
// blocks it, and whether a blocked shot still ends near its target.
#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcSightQuery.h"

namespace {

constexpr float kArcAimRaise = 100.0f;         // lines go to this far above the aimed point
constexpr float kArcEyeHeight = 150.0f;
constexpr float kNearlyReachedShare = 0.95f;   // a line stopped past this share counts as clear
constexpr float kShortestLob = 200.0f;         // a line this short or shorter is never lobbed
constexpr float kLobRise = 0.67f;              // the lob's top rises this share of half the line
constexpr float kNearMissAngle = 0.7853982f;   // 45 degrees either side of the facing
constexpr float kNearTargetShare = 0.8f;
constexpr float kFarTarget = 300.0f;           // from here a near miss is one within this distance

zyn::Vector3 Along(const zyn::Vector3& from, const zyn::Vector3& to, float distance) {
  const float length = zyn::Distance(from, to);
  if (!(length > 0.0f)) return from;
  const float t = distance / length;
  return zyn::Vector3{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t, 0.0f};
}

}  // namespace

bool NpcComponent::TestArcFireLine(const zyn::Vector3* explicitStart, zyn::Instance* target,
                                   const zyn::Vector3& aimPoint, zyn::Vector3* outPoint,
                                   const MuzzleMarker* muzzleMarker, bool fromHead) {
  zyn::Vector3 point = aimPoint;
  point.z += kArcAimRaise;
  NpcSightQuery query;
  query.Init(*this, target);
  query.muzzleMarker = muzzleMarker;
  query.eyeHeight = kArcEyeHeight;
  query.flags |= NpcSightQuery::kExplicitTargetPoint | NpcSightQuery::kBodyShape;
  if (fromHead) query.flags |= NpcSightQuery::kStartAtHeadMarker;
  if (explicitStart != nullptr) {
    query.flags |= NpcSightQuery::kExplicitStart;
    query.start = *explicitStart;
  }
  query.targetPoint = point;
  const zyn::Vector3 start = query.GetStartPoint();
  const float length = zyn::Distance(start, point);
  zyn::Vector3 end = {};
  bool clear = query.Test(&end) || zyn::Distance(start, end) > kNearlyReachedShare * length;
  if (!clear && length > kShortestLob) {
    // Over the top: up to a point above the line's middle, then down to the aimed point.
    zyn::Vector3 top = Along(start, point, 0.5f * length);
    top.z += kLobRise * 0.5f * length;
    query.targetPoint = top;
    if (query.Test(&end)) {
      query.flags |= NpcSightQuery::kExplicitStart;
      query.start = top;
      query.targetPoint = point;
      clear = query.Test(&end) || zyn::Distance(top, end) > 0.5f * kNearlyReachedShare * length;
    }
  }
  if (outPoint != nullptr) *outPoint = end;
  return clear;
}

bool NpcComponent::IsShotNearTarget(const zyn::Vector3& targetPoint, const zyn::Vector3& endPoint,
                                    const zyn::Vector3* start, float fraction) const {
  if (instance == nullptr) return false;
  const zyn::Vector3 from = start != nullptr ? *start : instance->position;
  if (std::fabs(GetAimAngleTo(targetPoint, false)) > kNearMissAngle) return false;
  const float reached = zyn::Distance(from, endPoint);
  const float wanted = zyn::Distance(from, targetPoint);
  if (fraction > 0.0f) return reached >= fraction * wanted;
  if (wanted < kFarTarget) return reached >= kNearTargetShare * wanted;
  return wanted - reached < kFarTarget;
}
