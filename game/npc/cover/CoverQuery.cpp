/*
 * Picks a cover point for an NPC or a squad by scoring points in the loaded units' AI data, where
 * a lower score is better. Setup resets a query and fills its basic limits, and Find then runs it.
 * A Search first prepares shared geometry, then scans the points with cheap filters into a short
 * list sorted by score, and last runs the sight and path checks down that list until one entry
 * passes. Results and counters are written back into the query, and null means no cover was found.
 */
#include "game/npc/cover/CoverQuery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/cover/CoverSearchChecks.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/NpcSquads.h"
#include "platform/processor/PortableMath.h"

namespace {

using zyn::CoverDescriptor;
using zyn::CoverPoint;
using zyn::Vector3;

constexpr float kFlankReach = 500.0f;
constexpr float kTypeAHeight = 300.0f;
constexpr float kRightAngleDegrees = 90.0f;
constexpr float kFlankingScore = 0.5f, kNotFlankingPenalty = 0.75f;
constexpr float kMarkedPenalty = 1000.0f;
constexpr float kSightRange = 150.0f;
constexpr float kCheckRadius = 75.0f;
constexpr float kDangerMargin = 200.0f;
constexpr NpcCoverPathParams kAngledLimits = {10, 2, 1.5f}, kPlainLimits = {20, 5, 2.0f};
constexpr uint32_t kTypeA = 0x2, kTypeB = 0x4, kTypeC = 0x8, kTypeD = 0x10;

// The yaw of points seen from one place along one facing, as zyn::YawDifferenceFromFacing
// gives it, with the facing's own angle worked out once.
class YawFrom {
 public:
  // A default-built object is not valid and answers 0 for every point.
  YawFrom() = default;
  YawFrom(const Vector3& from, const Vector3& facing)
      : from_(from), valid_(facing.x * facing.x + facing.y * facing.y > kShortestFacingSquared),
        facingAngle_(valid_ ? std::atan2(facing.x, facing.y) : 0.0f) {}
  float At(const Vector3& b) const {
    return valid_ ? zyn::WrapAnglePi(facingAngle_ - std::atan2(b.x - from_.x, b.y - from_.y)) : 0.0f;
  }

 private:
  static constexpr float kShortestFacingSquared = 0.01f;
  Vector3 from_ = {};
  // Must stay declared before facingAngle_: members are initialised in declaration order, and that
  // angle's initialiser reads this flag.
  bool valid_ = false;
  float facingAngle_ = 0.0f;
};

// A scanned point with its score. The pointer leads into the loaded unit's own array and owns
// nothing; unitId and index are the reference handed back in the query's result.
struct Candidate {
  CoverPoint* point;
  int16_t unitId, index;
  float score, distanceSq;
  bool flanking;
};

float PointDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The unsigned angle in degrees between two ground directions from `from`.
float AngleBetweenDegrees(const Vector3& from, const Vector3& a, const Vector3& b) {
  const float ax = a.x - from.x, ay = a.y - from.y, bx = b.x - from.x, by = b.y - from.y;
  // Cross product over dot product, so neither side needs normalising: directions (1, 0) and (0,
  // 1) give atan2(1, 0), which is 90 degrees.
  return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) * kNpcDegreesPerRadian;
}

// One run of a query. Prepare must come before Scan, and Scan before Verify, as each reads what
// the one before stored.
class Search {
 public:
  Search(CoverQuery& q, NpcComponent* npc, zyn::Instance* squad) : q_(q), npc_(npc), squad_(squad) {}

  void Prepare() {
    origin_ = q_.useGivenOrigin ? q_.origin : q_.querier->position;
    if (q_.storeOrigin) q_.storedOrigin = origin_;
    if (q_.threat != nullptr) {
      threat_ = q_.threat->position;
      const float length = PointDistance(threat_, origin_);
      // A threat standing exactly on the origin would divide by zero. The zero direction used
      // instead makes each yaw from the origin 0, so points count as lying in front.
      direction_ = length > 0.0f ? Vector3{(threat_.x - origin_.x) / length, (threat_.y - origin_.y) / length,
                                           (threat_.z - origin_.z) / length, 0.0f}
                                 : Vector3{};
      threatFacing_ = GetInstanceForward(*q_.threat);
    } else {
      direction_ = GetInstanceForward(*q_.querier);
    }
    flankSearch_ = (q_.kind == CoverQuery::kFlankOnly || q_.kind == CoverQuery::kPreferFlank) && q_.threat != nullptr &&
                   npc_ != nullptr;
    // A flank search looks further: with a maxDistance of 1000 it reaches 1500. The extra 500
    // serves flanking points, since others still meet their own radius limit in Consider.
    const float reach = flankSearch_ ? q_.maxDistance + kFlankReach : q_.maxDistance;
    maxDistanceSq_ = reach * reach;
    minDistanceSq_ = q_.minDistance * q_.minDistance;
    anyType_ = q_.requireTypeA || q_.requireTypeB || q_.requireTypeC || q_.requireTypeD;
    if (npc_ != nullptr && NpcNow() < npc_->commands.coverReuseUntil) lastCover_ = npc_->coverRefs[NpcComponent::kLastCover];
    squadMembers_ = squad_ != nullptr ? GetCoverSearchChecks().SquadMemberCount(*squad_) : 0;
    sideBand_ = BattleConductor::Get().flankAngleDegrees;
    // The YawFrom objects copy their vectors, so they are built only after origin, direction and
    // threat are final.
    threatYaw_ = YawFrom(threat_, threatFacing_);
    originYawOf_ = YawFrom(origin_, direction_);
    if (flankSearch_) originYaw_ = threatYaw_.At(origin_);
    now_ = NpcNow();
  }

  void Scan() {
    for (uint32_t u = 0; u < zyn::LoadedAiDataCount(); ++u) {
      const zyn::LoadedUnitAiData& unit = *zyn::LoadedAiDataAt(u);
      if (unit.ai == nullptr) continue;
      const zyn::UnitAiArray<CoverPoint>& points = unit.ai->coverPoints;
      CoverPoint* first = points.elements.Get();
      for (uint32_t i = 0; i < points.count; ++i) Consider(first + i, static_cast<int16_t>(unit.unitId), static_cast<int16_t>(i));
    }
  }

  // Tries the kept candidates best score first, so the costly checks stop at the first that
  // passes. When all of them fail the result is null, even if the scan met other points that did
  // not make the list.
  CoverPoint* Verify() {
    for (uint32_t c = 0; c < count_; ++c) {
      const Candidate& k = kept_[c];
      if (!Passes(k)) continue;
      q_.resultRef[0] = k.unitId;
      q_.resultRef[1] = k.index;
      q_.resultFlanking = k.flanking ? 1 : 0;
      return k.point;
    }
    return nullptr;
  }

 private:
  bool TypesPass(uint32_t flags, const Vector3& at) const {
    // With no type asked for, special points are left out. With several asked for, one match is
    // enough, and type A also needs a height within 300 of the origin's.
    if (!anyType_) return (flags & CoverDescriptor::kSpecial) == 0;
    return (q_.requireTypeA && (flags & kTypeA) != 0 && std::fabs(at.z - origin_.z) <= kTypeAHeight) ||
           (q_.requireTypeB && (flags & kTypeB) != 0) || (q_.requireTypeC && (flags & kTypeC) != 0) ||
           (q_.requireTypeD && (flags & kTypeD) != 0);
  }

  bool Full() const { return count_ == CoverQuery::kCandidates; }
  float Worst() const { return kept_[count_ - 1].score; }

  // A point flanks when its angle off the threat's facing lies in the NPC's range and on the same
  // side as the origin. With a flankAngle of 30 and a factor of 2 the range is 30 to 60 degrees,
  // so for an origin at +10, a point at +40 flanks and one at -40 does not.
  bool Flanking(const Vector3& at) const {
    const float yaw = threatYaw_.At(at);
    const float least = npc_->npcData->flankAngle;  // a flank search has an NPC
    const float most = least * npc_->npcData->flankFactor;
    const float degrees = std::fabs(yaw) * kNpcDegreesPerRadian;
    if (degrees < least || degrees > most) return false;
    return (yaw > 0.0f) == (originYaw_ > 0.0f) && yaw != 0.0f && originYaw_ != 0.0f;
  }

  void Consider(CoverPoint* point, int16_t unitId, int16_t index) {
    if ((point->flags & CoverPoint::kDisabled) != 0) return;
    if (!IsCoverPointAvailable(point, npc_ != nullptr ? npc_->instance : nullptr, now_)) return;
    const Vector3 at = CoverPointPosition(*point);
    const CoverDescriptor* descriptor = point->descriptor.Get();
    const uint32_t flags = descriptor != nullptr ? descriptor->flags : 0;
    if (!TypesPass(flags, at)) return;
    const bool marked = (flags & CoverDescriptor::kMarked) == CoverDescriptor::kMarked;
    if ((q_.excludeMarked && marked) || (q_.requireMarked && !marked)) return;
    // Skips the NPC's last cover while its reuse time runs; Prepare fills lastCover_ only during
    // that time.
    if (lastCover_.unitId == unitId && lastCover_.index == index) return;
    if (squad_ != nullptr) {
      // For a squad of four, slots 0 to 3 are refused, while slot 4 or a negative slot passes. A
      // point without a descriptor passes only when the member count is 0.
      if (descriptor == nullptr && squadMembers_ > 0) return;
      if (descriptor != nullptr && descriptor->squadSlot >= 0 && descriptor->squadSlot < squadMembers_) return;
    }
    if (point->groupRestriction != 0 && point->groupRestriction != q_.spawnGroup) return;
    if (point->allianceRestriction != 0 && npc_ != nullptr && point->allianceRestriction != npc_->alliance) return;
    const float dx = at.x - origin_.x, dy = at.y - origin_.y, dz = at.z - origin_.z;
    const float distanceSq = dx * dx + dy * dy + dz * dz;
    if (distanceSq < minDistanceSq_ || distanceSq > maxDistanceSq_) return;
    const float distance = std::sqrt(distanceSq);
    // No cut on the distance against the worst kept score here: a flanking point scores half
    // its threat distance and zone factors may lie below 1, so a far point can still score
    // better. The cut comes once the score is known.
    const bool flanking = flankSearch_ && Flanking(at);
    if (q_.kind == CoverQuery::kFlankOnly && !flanking) return;
    // The yaw from the origin along the direction: for the angle test and a plain score only.
    const bool needsYaw = q_.angleMode != 0 || !flanking;
    const float yaw = needsYaw ? std::fabs(originYawOf_.At(at)) : 0.0f;
    // Mode 1 keeps points within the limit and other non-zero modes keep those beyond it. Both
    // compare radians.
    if (q_.angleMode == 1 && yaw > q_.angleLimit) return;
    if (q_.angleMode != 0 && q_.angleMode != 1 && yaw <= q_.angleLimit) return;
    const float threatDistance = q_.threat != nullptr ? PointDistance(at, threat_) : 0.0f;
    float score = 0.0f;
    if (flanking) {
      score = threatDistance * kFlankingScore;
    } else {
      const float degrees = yaw * kNpcDegreesPerRadian;
      float limit = q_.maxDistance, factor = 1.0f;
      // Zones are measured from the search direction. With a side band of 15, up to 75 degrees is
      // front, 75 to 105 is side and more is rear. A side or rear radius of 0 falls back to
      // maxDistance.
      if (degrees > kRightAngleDegrees + sideBand_) {
        limit = q_.rearRadius > 0.0f ? q_.rearRadius : q_.maxDistance;
        factor = q_.rearFactor;
      } else if (degrees >= kRightAngleDegrees - sideBand_) {
        limit = q_.sideRadius > 0.0f ? q_.sideRadius : q_.maxDistance;
        factor = q_.sideFactor;
      }
      if (distance > limit) return;
      score = distance * factor;
    }
    ++q_.pointsScored;
    // Applied before the penalties below, so those are not scaled. A factor of 0.2 multiplies the
    // score by 1 to 1.2.
    if (q_.randomFactor != 0.0f) score *= 1.0f + zyn::RandomFloatInRange(0.0f, q_.randomFactor);
    if (flankSearch_ && !flanking) {
      // At 400 from the origin and 600 from the threat, a front point scores 400 + 450 = 850
      // before any random factor, against 300 for a flanking point at the same threat distance.
      score += threatDistance * kNotFlankingPenalty;
    } else if (q_.threat != nullptr && q_.yawWeight != 0.0f && PointDistance(threat_, origin_) > 1.0f) {
      // The weight is score per degree off the line to the threat: weight 2 at 45 degrees adds 90.
      // Flanking points of a flank search get this too. A threat within 1 unit of the origin gives
      // no usable line, so nothing is added.
      score += q_.yawWeight * AngleBetweenDegrees(origin_, threat_, at);
    }
    if (marked && !flanking) score += kMarkedPenalty;
    // The score is final here, so a point that cannot enter a full list skips the remaining tests.
    // Full() must be asked first, because Worst() reads the last entry and an empty list has none.
    if (Full() && score > Worst()) return;
    if (q_.threat != nullptr) {
      if (threatDistance < q_.minThreatDistance) return;
      if (q_.maxThreatDistance > 0.0f && threatDistance > q_.maxThreatDistance) return;
      if (!CoverFacesThreat(*point, at, threat_)) return;
    }
    // Without a threat threatDistance is 0, so the ally test then runs only if the NPC's check
    // distance is 0 or less.
    if (marked && npc_ != nullptr && threatDistance >= npc_->npcData->coverAllyCheckDistance &&
        GetCoverSearchChecks().AllyNear(*npc_, at, npc_->npcData->coverAllyRadius))
      return;
    Insert({point, unitId, index, score, distanceSq, flanking});
  }

  // Sorted by score, before any entry of an equal or higher one; at most five.
  void Insert(const Candidate& c) {
    uint32_t at = 0;
    while (at < count_ && kept_[at].score < c.score) ++at;
    if (at == CoverQuery::kCandidates) return;
    const uint32_t last = Full() ? count_ - 1 : count_;
    // Shifts from the back so no entry is overwritten before it moves. In a full list 10, 20, 30,
    // 40, 50, a new 20 goes to position 1 and the 50 drops out.
    for (uint32_t i = last; i > at; --i) kept_[i] = kept_[i - 1];
    kept_[at] = c;
    if (!Full()) ++count_;
    // Counts insertions, including entries pushed out later, so it can exceed the list's size.
    ++q_.candidatesKept;
  }

  bool SightPasses(const Candidate& k) const {
    const NpcData& data = *npc_->npcData;
    const NpcCoverPose* poses = data.coverPoses.Get();
    CoverSearchChecks& checks = GetCoverSearchChecks();
    const Vector3 at = CoverPointPosition(*k.point);
    bool anyPose = false;
    for (uint32_t i = 0; i < data.coverPoseCount && poses != nullptr; ++i) {
      if (poses[i].poseType != k.point->poseType || (poses[i].flags & NpcCoverPose::kUsable) == 0) continue;
      anyPose = true;
      if (checks.SeesThreatFrom(*npc_, at, &poses[i], *q_.threat, kSightRange)) return true;
    }
    // The check without a pose stands in only when no usable pose matches the point's type. If
    // matching poses exist and none sees the threat, the point fails.
    return !anyPose && checks.SeesThreatFrom(*npc_, at, nullptr, *q_.threat, kSightRange);
  }

  bool Passes(const Candidate& k) const {
    // The checks below all work through an NPC, so without one the best-scored candidate is taken
    // as it is.
    if (npc_ == nullptr) return true;
    if (q_.checkSight && q_.threat != nullptr && !SightPasses(k)) return false;
    CoverSearchChecks& checks = GetCoverSearchChecks();
    const Vector3 at = CoverPointPosition(*k.point);
    if (checks.AllyNear(*npc_, at, kCheckRadius)) return false;
    Vector3 onGraph;
    if (!checks.ProjectOntoGraph(*npc_, at, &onGraph)) return false;
    const float gx = onGraph.x - at.x, gy = onGraph.y - at.y;
    // Ground distance only: the graph position may differ in height, but must lie within 75
    // sideways.
    if (gx * gx + gy * gy > kCheckRadius * kCheckRadius) return false;
    const Vector3* danger = q_.threat != nullptr ? &threat_ : nullptr;
    // The avoided radius stays 200 inside the minimum threat distance: 500 gives 300, while 150 is
    // clamped to 0.
    const float dangerRadius = std::max(0.0f, q_.minThreatDistance - kDangerMargin);
    if (!checks.Reachable(*npc_, npc_->instance->position, at, q_.pathParams, danger, dangerRadius)) return false;
    // Unless type B, C or D is asked for, the point must also be reachable from the threat's
    // position.
    if (!q_.requireTypeB && !q_.requireTypeC && !q_.requireTypeD && q_.threat != nullptr &&
        !checks.Reachable(*npc_, threat_, at, q_.pathParams, danger, dangerRadius))
      return false;
    return true;
  }

  CoverQuery& q_;
  NpcComponent* npc_;
  zyn::Instance* squad_;
  Vector3 origin_ = {}, direction_ = {}, threat_ = {}, threatFacing_ = {};
  float minDistanceSq_ = 0.0f, maxDistanceSq_ = 0.0f, sideBand_ = 0.0f, originYaw_ = 0.0f;
  uint32_t now_ = 0;
  YawFrom threatYaw_, originYawOf_;
  bool flankSearch_ = false, anyType_ = false;
  NpcCoverRef lastCover_;
  int32_t squadMembers_ = 0;
  Candidate kept_[CoverQuery::kCandidates] = {};
  uint32_t count_ = 0;
};

}  // namespace

// Resets the whole query first, so options such as kind, required types or weights must be set
// after this call.
void CoverQuery::Setup(zyn::Instance* who, zyn::Instance* from, float minD, float maxD, int32_t mode, float minT,
                       float maxT) {
  *this = CoverQuery();
  querier = who;
  threat = from;
  minDistance = minD;
  maxDistance = maxD;
  angleMode = mode;
  minThreatDistance = minT;
  maxThreatDistance = maxT;
  const NpcComponent* npc = GetInstanceNpcComponent(who);
  if (npc != nullptr) {
    // Mode 1 has its own path limits, both in the NPC's data and in the defaults for a querier
    // without an NPC component.
    pathParams = npc->npcData->coverPaths[mode == 1 ? 1 : 0];
    spawnGroup = npc->spawnGroupId;
  } else {
    pathParams = mode == 1 ? kAngledLimits : kPlainLimits;
  }
}

zyn::CoverPoint* CoverQuery::Find() {
  // Cleared before any early return, so a failed search leaves -1 references rather than those of
  // the previous run.
  resultRef[0] = resultRef[1] = -1;
  resultFlanking = 0;
  pointsScored = candidatesKept = 0;
  if (kind == kNoSearch || querier == nullptr) return nullptr;
  NpcComponent* npc = GetInstanceNpcComponent(querier);
  zyn::Instance* squad = nullptr;
  // A querier that is a squad searches through its leader, whose position, data and last cover
  // then serve the checks; the origin still comes from the query or the squad instance.
  if (npc == nullptr && GetNpcSquads().CarriesSquad(*querier)) {
    squad = querier;
    CoverSearchChecks& checks = GetCoverSearchChecks();
    npc = checks.SquadLeader(*squad);
    NpcCoverRef preset;
    if (!requireTypeC && checks.SquadPresetCover(*squad, &preset)) {
      // A preset cover that resolves is returned at once, without scoring or checks and with both
      // counters at 0. One that does not resolve falls through to the normal search.
      if (zyn::CoverPoint* point = zyn::ResolveCoverPoint({preset.unitId, preset.index})) {
        resultRef[0] = preset.unitId;
        resultRef[1] = preset.index;
        return point;
      }
    }
  }
  if (zyn::LoadedAiDataCount() == 0) return nullptr;
  Search search(*this, npc, squad);
  search.Prepare();
  search.Scan();
  return search.Verify();
}
