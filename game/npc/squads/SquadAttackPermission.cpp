// The squad's rationing of attacks: whether a member may attack its target now, whether it
// stands where it may attack from and may begin, the grant that records an attack, and the
// attack's end.
#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/player/Player.h"
#include "platform/processor/PortableMath.h"

namespace {

using namespace squad_settings;

constexpr uint32_t kRecentEndMs = 1000;
// Least height gap between a member and its goal point, just after an attack, for the waiver in
// AttackAllowed to apply.
constexpr float kOffDestinationHeight = 150.0f;
constexpr float kSameLevelHeight = 100.0f;
constexpr float kModeOneMargin = 100.0f;
constexpr float kBaseRangeMargin = 50.0f;
constexpr float kAssaultMargin = 100.0f;
constexpr float kStartAssaultMargin = 200.0f;
constexpr float kFarFactor = 1.2f;
constexpr float kSpreadNavRadius = 200.0f;   // a target this near navigable ground can be closed in on
constexpr float kFrontNavRadius = 100.0f;    // a front point this near navigable ground can be stood on
// The square of 250, compared with a squared distance so that no root is needed.
constexpr float kMemberAtGoalSquared = 62500.0f;
constexpr float kFrontDegreesToRadians = 0.017453292f;
constexpr int32_t kEndSendsOnKind = 4;

// The mover's position wins where there is one; the instance position serves only a member without
// a mover.
zyn::Vector3 MemberAt(const NpcComponent& npc) {
  return npc.locomotion.mover != nullptr ? npc.locomotion.mover->GetPosition() : npc.instance->position;
}

// Whether navigable ground of the layer lies strictly within `radius` of the point.
bool NavigableNear(const zyn::Vector3& point, uint32_t layer, float radius) {
  // The distance is measured again after the query, so a point found exactly at the radius does
  // not count.
  zyn::Vector3 nearest = {};
  if (!zyn::GetNavigationQueries().NearestNavigablePoint(point, layer, radius, &nearest)) return false;
  return zyn::DistanceSquared3(nearest, point) < radius * radius;
}

bool IsPlayerCharacter(const zyn::Instance* instance) { return zyn::Player::Of(instance) != nullptr; }

}  // namespace

// Counts each answer once, granted or refused, around AttackAllowed. The three-argument overload
// called in there is a different function and does not pass through these counts.
bool Squad::RequestAttack(NpcComponent& npc, zyn::Instance* attacked, float range, bool checkSpread, bool commit,
                          bool skipRange) {
  const bool granted = AttackAllowed(npc, attacked, range, checkSpread, commit, skipRange);
  SquadFamilyCounts& counts = GetSquadFamilyCounts();
  ++(granted ? counts.attacksGranted : counts.attacksRefused);
  return granted;
}

// Runs the refusals first and asks for the grant last, so a request refused on the way takes no
// grant. It is not a pure query: even a refusal may have changed the target considered or the
// engagement mode.
bool Squad::AttackAllowed(NpcComponent& npc, zyn::Instance* attacked, float range, bool checkSpread, bool commit,
                          bool skipRange) {
  if (IsOnHoldWaypoint()) return false;
  const uint32_t attackFlags = settings_.Word(squad_settings::kAttackFlags);
  // Without limits the answer comes before the member and null checks, and neither the grant nor
  // the bark below happens. Only the hold waypoint still refuses.
  if ((attackFlags & kNoAttackLimits) != 0) return true;
  SquadMember* member = MemberEntry(npc.instance);
  if (member == nullptr || attacked == nullptr || IsAlertHold()) return false;
  const uint32_t now = NpcNow();
  const zyn::Vector3 at = MemberAt(npc);
  const float toTarget = zyn::Distance(at, attacked->position);
  const float assaultRange = ringRadiusMax;
  // A waiver lifts the squad's wait and the member's own interval, but not the cap on attackers.
  bool waived = false;
  if (engagementMode == kModeClose) {
    const float close = settings_.Float(kUncountedRange);
    // Either the target is very near, or the member ended an attack under a second ago, is more
    // than 150 above or below its goal, and has the target within the ring and less than 100 off
    // its own height.
    waived = toTarget < close ||
             (now - member->lastAttackEndAt < kRecentEndMs && std::fabs(at.z - npc.goalPoint.z) > kOffDestinationHeight &&
              toTarget < assaultRange && std::fabs(attacked->position.z - at.z) < kSameLevelHeight);
  }
  // A commit, or a member outside the limits, skips both the squad's wait and the attacker cap;
  // the checks after this block still apply.
  if (!commit && !member->outsideLimits) {
    if (!waived && now < attackAllowedAt) return false;
    const int32_t attacking = CountAttackers();
    if (attacking >= AttackerCap() || attacking >= squad_settings::kMostAttackers) return false;
  }
  if (attacksSuspended || disbanded) return false;
  if (sparesPlayers && IsPlayerCharacter(attacked)) return false;
  if (!npc.IsValidSquadTarget(*attacked)) return false;
  ConsiderTarget(attacked);
  const float interval = settings_.Float(kMemberInterval);
  // The interval grows with the squad: 0.5 with four members makes 2.0 between one member's
  // attacks. A commit does not skip this.
  if (!waived && interval > 0.0f &&
      now - member->lastAttackTime < NpcMsOf(interval * static_cast<float>(memberCount)))
    return false;
  // Asked for their side effects: an active claim on the current target, stale claims dropped.
  if (!CanEngage(Target())) BattleConductor::Get().HasClaimantRoom(attacked);
  // Read only after ConsiderTarget and the claim check, since either may bear on the target. With
  // no current target the range and spread checks below are skipped.
  zyn::Instance* current = Target();
  if (current != nullptr && current != attacked) return false;
  if (targetProtected && (attackFlags & kSparesProtected) != 0) return false;
  // The new mode is stored on the squad, so it outlasts this request and decides the branch taken
  // below.
  if (engagementMode == kModeWait) engagementMode = EngagementMode(attacked);
  float limit = 0.0f, farLimit = surroundDistance;
  if (engagementMode == kModeWide) {
    const zyn::Vector3 ahead = {attacked->position.x - at.x, attacked->position.y - at.y,
                                attacked->position.z - at.z, 0.0f};
    // The target must lie in the half-space ahead of the member; one exactly to the side gives
    // zero and is refused.
    if (!(zyn::Dot3(ahead, GetInstanceForward(*npc.instance)) > 0.0f)) return false;
    limit = settings_.Float(kOrbitSmallestRadius);
  } else if (engagementMode == kModeWait) {
    limit = settings_.Float(kOrbitEngageHigh) + kModeOneMargin;
  } else {
    const float bonus = targetProtected ? settings_.Float(squad_settings::kProtectedRangeBonus) : 0.0f;
    farLimit = assaultRange + kAssaultMargin;
    // With a ringRadiusMax of 300 the far limit is 400, so a base range of 350 plus the 50 margin
    // and a bonus of 60 comes to 460 and is cut to 400.
    limit = std::min(settings_.Float(squad_settings::kBaseAttackRange) + kBaseRangeMargin + bonus, farLimit);
  }
  if (current != nullptr && !skipRange) {
    if (toTarget > limit) return false;
    // A caller's longer range widens only this commit check, never the limit above: a far limit of
    // 500 and a range of 600 allow 720.
    if (commit && toTarget > kFarFactor * std::max(farLimit, range)) return false;
  }
  if (!CheckAttackPosition(npc, attacked)) return false;
  const float loneShare = settings_.Float(kLoneCloseInShare);
  if (checkSpread && current != nullptr && loneShare > 0.0f) {
    // Keeps a member from attacking while too few of the squad are close. With four active, one
    // near and a share of 0.5, 0.25 refuses. A target away from navigable ground is exempt, since
    // the others could not close in on it.
    int32_t active = 0, near = 0;
    for (int32_t i = 0; i < memberCount; ++i) {
      const NpcComponent* other = MemberNpcAt(i);
      // Detached members count on neither side of the share.
      if (other == nullptr || (members[i].flags & SquadMember::kDetached) != 0) continue;
      ++active;
      if (zyn::Distance(MemberAt(*other), current->position) <= limit) ++near;
    }
    if (active > 1 && static_cast<float>(near) / static_cast<float>(active) < loneShare &&
        NavigableNear(current->position, npc.QueryLayer(), kSpreadNavRadius))
      return false;
  }
  // A member already attacking, or outside the limits, needs no new grant.
  if ((member->flags & SquadMember::kAttacking) == 0 && !member->outsideLimits &&
      !RequestAttack(npc, attacked, commit))
    return false;
  Bark(kSquadBarkAttackGranted);
  return true;
}

// Says whether the member stands where it may attack from. In close mode, with three or more
// members, it also wants the member in front of the target where the front can be stood on.
bool Squad::CheckAttackPosition(NpcComponent& npc, zyn::Instance* attacked) {
  if (attacked == nullptr) return false;
  const NpcComponent* attackedNpc = GetInstanceNpcComponent(attacked);
  if (attackedNpc != nullptr && attackedNpc->dead) return false;
  if (MemberIndex(npc.instance) < 0 || !ConsiderTarget(attacked) || IsAlertHold()) return false;
  const zyn::Vector3 at = MemberAt(npc);
  // The leash runs to the aim point, not to the target's position as the other ranges do.
  if (zyn::Distance(at, npc.AimPoint(attacked, -1)) > settings_.Float(kLeashDistance)) return false;
  if (engagementMode != kModeClose || memberCount < 3) return true;
  const zyn::Vector3 facing = npc.AimDirection(attacked, -1);
  const zyn::Vector3 fromTarget = {at.x - attacked->position.x, at.y - attacked->position.y,
                                   at.z - attacked->position.z, 0.0f};
  const float lengths = std::sqrt(zyn::Dot3(fromTarget, fromTarget) * zyn::Dot3(facing, facing));
  // A member standing exactly on the target has no direction from it and counts as in front.
  const float cosine = lengths > 0.0f ? zyn::Dot3(fromTarget, facing) / lengths : 1.0f;
  const float frontCosine = zyn::Cos(settings_.Float(kFrontAngleDegrees) * kFrontDegreesToRadians);
  // The angle is taken to either side of the facing: a setting of 60 gives 0.5, so a member at 45
  // degrees (0.71) passes here and one at 90 (0) goes on to the front point.
  if (!(cosine < frontCosine)) return true;
  const float facingLength = std::sqrt(zyn::Dot3(facing, facing));
  if (!(facingLength > 0.0f)) return true;
  // The facing need not be of unit length: with length 2 and a ringRadiusMin of 300, reach is 150
  // and the front point still lies 300 out.
  const float reach = ringRadiusMin / facingLength;
  const zyn::Vector3 front = {attacked->position.x + facing.x * reach, attacked->position.y + facing.y * reach,
                              attacked->position.z + facing.z * reach, 0.0f};
  // Being off to the side is refused only if the front has ground to stand on; otherwise the side
  // is accepted.
  return !NavigableNear(front, npc.QueryLayer(), kFrontNavRadius);
}

// Answers whether an attack may begin, without taking a grant or testing the attacker cap. Unlike
// in AttackAllowed, the no-limits flag drops only the range, position and goal checks.
bool Squad::CanStartAttack(NpcComponent& npc, zyn::Instance* attacked, bool startHoldOff) {
  const uint32_t now = NpcNow();
  if (attacked == nullptr || now < attackAllowedAt || attacksSuspended || disbanded || IsOnHoldWaypoint()) return false;
  if (sparesPlayers && IsPlayerCharacter(attacked)) return false;
  if (!npc.IsValidSquadTarget(*attacked)) return false;
  ConsiderTarget(attacked);
  if ((settings_.Word(squad_settings::kAttackFlags) & kNoAttackLimits) == 0) {
    const zyn::Vector3 at = MemberAt(npc);
    const float reach = engagementMode == kModeClose ? ringRadiusMax + kStartAssaultMargin : surroundDistance;
    if (zyn::Distance(at, attacked->position) > reach || !CheckAttackPosition(npc, attacked)) return false;
    if (!(zyn::DistanceSquared3(at, npc.goalPoint) < kMemberAtGoalSquared)) return false;
  }
  // Set only on success and shared by the squad: until it passes, this function refuses every
  // member, and so does an uncommitted RequestAttack under limits that is neither waived nor
  // outside them.
  if (startHoldOff) attackAllowedAt = now + NpcMsOf(settings_.Float(squad_settings::kStartHoldOff));
  return true;
}

// Releases the member's attack state. Without the stamp the last end time stays as it was, so the
// recent-end waiver does not open.
void Squad::OnAttackEnded(NpcComponent& npc, int32_t kind, bool stamp) {
  SquadMember* member = MemberEntry(npc.instance);
  if (member == nullptr) return;
  member->flags &= ~SquadMember::kAttacking;
  // The exemption lasts for one attack; the next request meets the limits again.
  member->outsideLimits = false;
  if (stamp) member->lastAttackEndAt = NpcNow();
  // A destination still pending is sent once the attacking flag is down.
  if (destinationPending) MoveTo(requestedDestination);
  if (kind == kEndSendsOnKind && stamp && engagementMode == kModeClose) {
    // The slot is given up before the resend, which would otherwise run with the old one still
    // held.
    member->slot = -1;
    ResendDestination();
  }
}
