// Where the squad goes: its destination and the members' places around it (formation at a hold
// point; for the target the orbit, the flank or an assault on the surround ring; squad cover on
// the way), its route along its waypoint set, and the squad data record's route read again.
#include <cmath>

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "platform/processor/PortableMath.h"

namespace {

using namespace squad_settings;

// Flank positions are taken only this near the point, in destination tolerances.
constexpr float kFlankNearFactor = 1.25f;
// A target unseen this long is approached straight, in seconds.
constexpr float kUnseenStraightSeconds = 10.0f;
// A lone member flanks this much nearer.
constexpr float kLoneFlankShare = 0.66f;
// The assault starts within this many base ranges of the point.
constexpr float kAssaultReachFactor = 2.5f;
// Squad cover: farther than this from the target (a plain distance compared with the length of
// the offset), none nearer than 300 (squared) to the squad object, and not turning the way by
// more than this angle.
constexpr float kCoverSearchDistance = 562500.0f;
constexpr float kCoverTooNearSquared = 90000.0f;
constexpr float kCoverMostTurnCosine = -0.08715574f;  // the cosine of 1.6580628 rad
constexpr float kCoverAngleLimit = 0.78539816f;
constexpr float kPercent = 0.01f;

float PlainDistance(const zyn::Vector3& a, const zyn::Vector3& b) { return std::sqrt(zyn::DistanceSquared3(a, b)); }

// Whether the directions from `from` to `a` and to `b` part by more than the cover's most turn
// (compared as cosines: the cosine falls as the angle grows); false when either is none.
bool TurnsTooFar(const zyn::Vector3& from, const zyn::Vector3& a, const zyn::Vector3& b) {
  const zyn::Vector3 u = {a.x - from.x, a.y - from.y, a.z - from.z, 0.0f};
  const zyn::Vector3 v = {b.x - from.x, b.y - from.y, b.z - from.z, 0.0f};
  const float lengths = std::sqrt(zyn::Dot3(u, u) * zyn::Dot3(v, v));
  return lengths > 0.0f && zyn::Dot3(u, v) / lengths < kCoverMostTurnCosine;
}

NpcCoverRef CoverRefOf(zyn::UnitMarkerRef ref) { return {ref.unitId, ref.index}; }

}  // namespace

zyn::Vector3 Squad::FlankPosition(const zyn::Vector3& point) const {
  float distance = surroundDistance + (targetProtected ? settings_.Float(kProtectedRangeBonus) : 0.0f);
  if (memberCount == 1) distance *= kLoneFlankShare;
  const float low = settings_.Float(kFlankDistanceMin), high = settings_.Float(kFlankDistanceMax);
  if (distance < low) distance = low;
  if (distance > high && high >= low) distance = high;
  return {point.x + zyn::Cos(surroundAngle) * distance, point.y + zyn::Sin(surroundAngle) * distance, point.z, 0.0f};
}

void Squad::ReleaseSquadCover() {
  if (coverReserved) ReserveCoverPoint(CoverRefOf(squadCover), *owner, false);
  squadCover = {};
  coverReserved = false;
  designatedCoverHolder = {0, 0};
  for (SquadMember& member : members) member.reservedCoverMark = false;
}

zyn::CoverPoint* Squad::GetDesignatedCover() const {
  return coverReserved ? zyn::ResolveCoverPoint(squadCover) : nullptr;
}

bool Squad::TakeDesignatedCover(NpcComponent& member, const zyn::CoverPoint& spot) {
  if (member.instance == nullptr || GetDesignatedCover() != &spot) return false;
  SquadMember holder;  // the holder need not be a member still: only its life counts
  holder.handle = designatedCoverHolder;
  const NpcComponent* held = MemberNpc(holder);
  if (held != nullptr && held != &member) return false;
  designatedCoverHolder = member.instance->handle;
  if (SquadMember* entry = MemberEntry(member.instance)) entry->reservedCoverMark = true;
  return true;
}

void Squad::LeaveDesignatedCover(const NpcComponent& member) {
  if (member.instance == nullptr || !(designatedCoverHolder == member.instance->handle)) return;
  designatedCoverHolder = {0, 0};
  if (SquadMember* entry = MemberEntry(member.instance)) entry->reservedCoverMark = false;
}

void Squad::KeepSquadCover(zyn::Instance* target, zyn::Vector3* goal) {
  const uint32_t now = NpcNow();
  if (coverReserved) {
    const zyn::CoverPoint* cover = zyn::ResolveCoverPoint(squadCover);
    const bool serves = cover != nullptr && IsCoverPointAvailable(cover, owner, now) &&
                        zyn::DistanceSquared3(CoverPointPosition(*cover), owner->position) >= kCoverTooNearSquared &&
                        !TurnsTooFar(owner->position, CoverPointPosition(*cover), *goal);
    if (!serves) ReleaseSquadCover();
  }
  const bool reservesCover = (settings_.Word(kAttackFlags) & kReserveSquadCover) != 0;
  if (reservesCover && !coverReserved && target != nullptr) {
    const float distance = PlainDistance(owner->position, target->position);
    if (distance > kCoverSearchDistance) {
      CoverQuery query;
      query.Setup(owner, target, kCoverSearchDistance, distance, 0, 0.0f, 0.0f);
      query.angleLimit = kCoverAngleLimit;
      query.spawnGroup = introId;
      const bool found = query.Find() != nullptr;
      squadCover = {query.resultRef[0], query.resultRef[1]};
      if (found && ReserveCoverPoint(CoverRefOf(squadCover), *owner, true)) {
        coverReserved = true;
        Bark(kSquadBarkCoverReserved);
      } else {
        squadCover = {};
      }
    }
  }
  if (coverReserved)
    if (const zyn::CoverPoint* cover = zyn::ResolveCoverPoint(squadCover)) *goal = CoverPointPosition(*cover);
}

void Squad::MoveTo(const zyn::Vector3& point) {
  lastPoint = owner->position;
  homePoint = point;
  const bool wasManeuvering = maneuvering;
  maneuvering = false;
  // The requested destination counts while it is pending: a stale one is no request.
  const bool requested = destinationPending && SamePlace(point, requestedDestination);
  zyn::Vector3 goal = point;
  zyn::Instance* target = Target();
  bool assaulting = false;
  if (!requested) {
    // Going somewhere of its own: a squad at its hold point takes formation places around it.
    const zyn::SquadMarker* hold = holdsMarkerReservation ? HoldPointMarker() : nullptr;
    if (hold != nullptr && memberCount > 2 && hold->memberCapacity == 0) {
      Spread(point);
      return;
    }
  } else if (target != nullptr) {
    // A target the squad may not engage now is flanked while it waits its turn.
    const uint8_t mode = CanEngage(target) ? engagementMode : kModeWait;
    if (mode == kModeWide) {
      maneuvering = true;
      goal = OrbitPointOnMesh(point);
    } else if (mode == kModeWait) {
      if (!(PlainDistance(owner->position, point) > kFlankNearFactor * settings_.Float(kDestinationTolerance))) {
        maneuvering = true;
        if (!(NpcSecondsSince(targetSeenAt) > kUnseenStraightSeconds)) goal = FlankPosition(point);
      }
    } else if (mode == kModeClose) {
      const float reach = settings_.Float(kBaseAttackRange) + (targetProtected ? settings_.Float(kProtectedRangeBonus) : 0.0f);
      const bool surrounds = memberCount > 1 || settings_.Byte(kRingForLoneMember) != 0;
      if (surrounds && PlainDistance(owner->position, point) <= kAssaultReachFactor * reach) {
        // The conductor stamps the assault on the target's record; the ring places the members.
        BattleConductor::Get().RefreshClaimant(owner, target);
        maneuvering = true;
        assaulting = true;
        Surround(point);
      }
    }
  }
  if (maneuvering && !wasManeuvering) Bark(kSquadBarkManeuver);
  if (assaulting) return;  // the members have their places
  if (requested) KeepSquadCover(target, &goal);
  advanceDue = false;
  // Every member goes to the place itself (a hold point's few members too), none to its leader.
  for (int32_t i = 0; i < memberCount; ++i) OrderMember(i, goal, -1, false);
}

void Squad::RequestDestination(const zyn::Vector3& point) {
  requestedDestination = point;
  destinationPending = true;
  MoveTo(point);
}

zyn::Vector3 Squad::CurrentWaypointPosition() const {
  if (const zyn::WaypointSet* set = zyn::ResolveWaypointSet(waypointSet)) return zyn::WaypointSetPoint(*set, waypointIndex);
  for (int32_t i = 0; i < memberCount; ++i)
    if (const NpcComponent* npc = MemberNpcAt(i)) return npc->instance->position;
  return owner->position;
}

void Squad::ResumeRoute() {
  if (!destinationPending) return;
  destinationPending = false;
  MoveTo(CurrentWaypointPosition());
}

void Squad::ReturnToRoute() {
  if (destinationPending) {
    MoveTo(requestedDestination);
    return;
  }
  if (holdsMarkerReservation)
    if (const zyn::SquadMarker* hold = HoldPointMarker()) {
      MoveTo({hold->frame[12], hold->frame[13], hold->frame[14], 0.0f});
      return;
    }
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(waypointSet);
  if (set != nullptr && waypointIndex >= 0) MoveTo(zyn::WaypointSetPoint(*set, waypointIndex));
}

void Squad::Advance() {
  zyn::Vector3 next;
  if (NextWaypointPoint(&next)) MoveTo(next);
  if (holdsMarkerReservation && !reservationActive) ActivateReservation();
}

void Squad::SetWaypointSet(zyn::UnitMarkerRef set, int32_t mode, int32_t startNode) {
  if (mode == 1) {
    Disengage();
    target = {0, 0};
  }
  ReleaseReservation(kSquadReleaseForced);
  int32_t nearestNode = -1;
  if (zyn::ResolveWaypointSet(set) == nullptr && (settings_.Byte(kNoNearestNodeSearch) & 0x1) == 0)
    set = zyn::NearestWaypointSet(*owner, settings_.Float(kNodeSearchRadius), &nearestNode);
  waypointSet = set;
  const zyn::WaypointSet* found = zyn::ResolveWaypointSet(set);
  if (found == nullptr) {
    waypointIndex = -1;
    return;
  }
  // A start past the set's points counts as none: the nearest node, not a point of nothing.
  if (startNode < 0 || static_cast<uint32_t>(startNode) >= found->pointCount)
    startNode = nearestNode >= 0 ? nearestNode : zyn::NearestWaypointPoint(owner->position, *found, nullptr);
  waypointIndex = startNode;
  waypointMode = mode;
  MoveTo(zyn::WaypointSetPoint(*found, waypointIndex));
}

void Squad::ResetFromPlacement() {
  if (data_ == nullptr) return;
  introId = data_->introId;
  sparesPlayers = (data_->playerFlags & SquadDataRecord::kSparesPlayers) != 0;
  const zyn::UnitMarkerRef set = data_->waypointSet >= 0 ? zyn::UnitMarkerRef{static_cast<int16_t>(dataUnit_), data_->waypointSet}
                                                         : zyn::UnitMarkerRef{};
  SetWaypointSet(set, 2, 0);
}

void Squad::StepMovement(float dt) {
  const bool holdsAllowed = data_ != nullptr && Target() == nullptr && !alerted &&
                            (data_->flags & SquadDataRecord::kNoHoldPoints) == 0 &&
                            ((data_->flags & SquadDataRecord::kKeepsToWaypoints) == 0 || waypointIndex < 0);
  if (holdsAllowed) UpdateHoldPoint(dt);
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(waypointSet);
  if (destinationPending || advanceDue || set == nullptr || set->pointCount == 0) return;
  const bool atLast = waypointIndex + 1 >= static_cast<int32_t>(set->pointCount);
  const float share = settings_.Float(atLast ? kAdvanceShareAtLast : kAdvanceShareBeforeLast) * kPercent;
  if (!EnoughAtGoal(share)) return;
  advanceDue = true;
  Advance();
}
