// A squad's claim on its target through the battle conductor's engagement records, the
// attack grants of its members and the pacing of their attacks.
#include <cstdint>
#include <limits>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadFamily.h"
#include "game/npc/squads/SquadNavigation.h"
#include "game/player/profile/PlayerProfileManager.h"

namespace {

using namespace squad_settings;

constexpr int32_t kPacingEasyDifficulty = 0;
constexpr int32_t kPacingHardDifficulty = 2;
// The data record's mode that chooses the engagement mode by distance and size.
constexpr uint8_t kModeBySize = 3;
// In mode 3 a squad this much beyond the repositioning radius keeps its distance.
constexpr float kModeBySizeMargin = 50.0f;
// The bound is inclusive: in mode 3 a squad of six still goes close, and a seventh member makes it
// wait unless modifier A is set.
constexpr int32_t kModeBySizeMembers = 6;
// A member's reach margin grows by this much for every member of its squad.
constexpr float kGoalMarginPerMember = 25.0f;

// The float the current difficulty adds to a tuned value: `easy` at 0, `hard` at 2.
float PacingDifficultyAddition(const SquadSettings& settings, uint32_t easy, uint32_t hard) {
  // A difficulty other than 0 or 2 adds nothing, so the base value alone is the tuning for the
  // level between them.
  const int32_t difficulty = zyn::PlayerProfileManager::GetCurrentProfile().GetDifficulty();
  if (difficulty == kPacingEasyDifficulty) return settings.Float(easy);
  if (difficulty == kPacingHardDifficulty) return settings.Float(hard);
  return 0.0f;
}

// A pause in seconds: the base, the difficulty's addition and the wide formation's.
float PauseSeconds(const Squad& squad, uint32_t base, uint32_t easy, uint32_t hard, uint32_t wide) {
  const SquadSettings& settings = squad.Settings();
  // The sum is not clamped. A negative result is passed on, and CountMemberAttack reads a negative
  // long pause as "no long pause".
  return settings.Float(base) + PacingDifficultyAddition(settings, easy, hard) +
         (squad.wideFormation ? settings.Float(wide) : 0.0f);
}

// The squad of a claimant instance, when it is a squad object's.
const Squad* ClaimantSquad(const EngagementClaimant& claimant) {
  // Gives null for a claimant that has no squad. TryEngage skips those, so they do not take part
  // in its comparison of distances.
  return GetSquadOfInstance(zyn::GetInstance(claimant.claimant));
}

}  // namespace

// The null and alert checks come before the conductor is asked. A squad whose record has the wide
// mode, with bit 0 of kModeTwoAlwaysEngages set, passes without a claim in the conductor's
// records.
bool Squad::CanEngage(zyn::Instance* engaged) const {
  if (engaged == nullptr || IsAlertHold()) return false;
  if (data_ != nullptr && data_->mode == kModeWide && (settings_.Byte(kModeTwoAlwaysEngages) & 0x1) != 0) return true;
  BattleConductor& conductor = BattleConductor::Get();
  return conductor.TryActivate(owner, conductor.FindRecord(engaged));
}

// Tries the cheap answer first, then asks for an engagement, and goes on only if the squad is at
// least left waiting. A null argument stands for the squad's own target; with neither, the answer
// is false.
bool Squad::TryEngage(zyn::Instance* engaged) {
  if (engaged == nullptr) engaged = Target();
  if (engaged == nullptr) return false;
  if (CanEngage(engaged)) return true;
  BattleConductor& conductor = BattleConductor::Get();
  if (!conductor.IsWaiting(owner, engaged)) {
    if (conductor.RequestEngagement(owner, engaged, true)) return true;
    // Asked a second time because the request just made may have put the squad among the waiting.
    // If it is still not there, the target is closed to it for now.
    if (!conductor.IsWaiting(owner, engaged)) return false;
  }
  if (conductor.CountWaiting(engaged) > 1) {
    // Among squads waiting on one target the nearest goes first.
    const float mine = zyn::DistanceSquared3(owner->position, engaged->position);
    // Squared distances are enough, since they are only compared with each other. With this squad
    // 20 units away (400) and another 15 away (225), this one gives way. At equal distances
    // neither blocks the other.
    uint32_t count = 0;
    const EngagementClaimant* claimants = conductor.GetClaimants(engaged, &count);
    for (uint32_t i = 0; i < count; ++i) {
      const Squad* other = ClaimantSquad(claimants[i]);
      if (other != nullptr && other != this && zyn::DistanceSquared3(other->owner->position, engaged->position) < mine)
        return false;
    }
  }
  return conductor.RequestEngagement(owner, engaged, false);
}

// Turns the record's mode and the two modifiers into the mode to fight in. CanEngage has already
// refused a null target here, so the distance test below can read its position.
uint8_t Squad::EngagementMode(zyn::Instance* engaged) const {
  if (data_ == nullptr || !CanEngage(engaged)) return kModeWait;
  const bool modifierA = settings_.Byte(kModeModifierA) != 0;
  const bool modifierB = settings_.Byte(kModeModifierB) != 0;
  switch (data_->mode) {
    case kModeWide:
      return modifierB ? kModeClose : kModeWide;
    case kModeWait:
      return modifierA ? kModeClose : kModeWait;
    case kModeBySize: {
      // With kRepositionLow at 300 the limit is 350: a squad at 350 or more goes wide unless
      // modifier B is set. Nearer than that, the choice falls to its size and modifier A.
      const float keepOff = settings_.Float(kRepositionLow) + kModeBySizeMargin;
      if (!modifierB && zyn::Distance(owner->position, engaged->position) >= keepOff) return kModeWide;
      return memberCount > kModeBySizeMembers && !modifierA ? kModeWait : kModeClose;
    }
    default:
      return data_->mode;
  }
}

// Counts a member once if it bears at least one of the three marks and its attackTime is recent
// enough. Old marks therefore stop counting by age, without having to be cleared.
int32_t Squad::CountAttackers() const {
  const uint32_t now = NpcNow();
  int32_t attacking = 0;
  for (int32_t i = 0; i < memberCount; ++i) {
    const SquadMember& member = members[i];
    const bool flagged = (member.flags & SquadMember::kAttacking) != 0 || member.attackCounted || member.outsideLimits;
    // The unsigned difference stays right when the millisecond clock wraps round.
    if (flagged && now - member.attackTime < kCountsAsAttackingMs) ++attacking;
  }
  return attacking;
}

int32_t Squad::AttackerCap() const {
  return DifficultyAdjusted({settings_.Int(kMaxAttackers), settings_.Int(kMaxAttackersEasy),
                             settings_.Int(kMaxAttackersHard)});
}

// With commit false this asks whether there is room under the cap and marks no member; with commit
// true it starts the engagement if needed and marks the attacker, without counting again. Even the
// asking call has effects: it sets engagementMode and, through TryEngage, may file a request with
// the conductor.
bool Squad::RequestAttack(NpcComponent& npc, zyn::Instance* attacked, bool commit) {
  const uint32_t now = NpcNow();
  if (now < attackLockUntil || !TryEngage(attacked)) return false;
  engagementMode = EngagementMode(attacked);
  if (!commit) {
    const int32_t attacking = CountAttackers();
    return attacking < AttackerCap() && attacking < kMostAttackers;
  }
  // Runs once per engagement, until Disengage clears the flag. Later grants leave the pacing
  // counters running and do not push attackModeUntil further out.
  if (!engaged) {
    engaged = true;
    ++GetSquadFamilyCounts().engagements;
    attackResetTime = 0;
    attackModeUntil = now + NpcMsOf(settings_.Float(kAttackTurnSeconds));
    attackersThisRound = 0;
    attacksThisRound = 0;
    // A new engagement clears the hold-off after a hit and the losses that may rout it.
    attackAllowedAt = 0;
    membersLost = 0;
  }
  if (SquadMember* member = MemberEntry(npc.instance)) {
    member->flags |= SquadMember::kAttacking;
    // Restarts the window in which CountAttackers counts this member.
    member->attackTime = now;
  }
  return true;
}

// Sets the pause that follows a member's attack on the squad's own target. Attacks on others are
// ignored, and so is a member whose attack is already counted.
void Squad::CountMemberAttack(NpcComponent& npc, zyn::Instance* attacked) {
  zyn::Instance* own = Target();
  if (own == nullptr || attacked != own) return;
  SquadMember* member = MemberEntry(npc.instance);
  if (member == nullptr || member->attackCounted) return;
  const uint32_t now = NpcNow();
  // Marked before the early returns below, so an attack that causes no pause still shows up in
  // CountAttackers.
  member->attackCounted = true;
  member->attackTime = now;
  const float uncounted = settings_.Float(kUncountedRange);
  if (engagementMode == kModeClose &&
      zyn::DistanceSquared3(npc.instance->position, own->position) < uncounted * uncounted)
    return;
  // Squads of up to kPacedAbove members attack without a pause between them.
  if (memberCount <= settings_.Int(kPacedAbove)) return;
  const int32_t every = settings_.Int(kLongPauseEvery);
  if (every > 1) {
    // With `every` at 3, the first and second attacks get the short pause; the third sets the
    // counter back to 0 and gets the long one. At 1 or less, no long pause is used.
    ++attacksThisRound;
    if (attacksThisRound >= every) {
      attacksThisRound = 0;
      const float longPause = PauseSeconds(*this, kLongPause, kLongPauseEasy, kLongPauseHard, kLongPauseWide);
      // A negative long pause falls through to the short one, with the counter already back at 0.
      if (longPause >= 0.0f) {
        attackResetTime = now + NpcMsOf(longPause);
        return;
      }
    }
  }
  attackResetTime = now + NpcMsOf(PauseSeconds(*this, kShortPause, kShortPauseEasy, kShortPauseHard, kShortPauseWide));
}

// Renews the squad's claim with the conductor when an engaged squad's member attacks the shared
// target, and notes the time for that member.
void Squad::NoteAttack(NpcComponent& npc, zyn::Instance* attacked) {
  zyn::Instance* own = Target();
  if (!engaged || own == nullptr || attacked != own) return;
  BattleConductor& conductor = BattleConductor::Get();
  conductor.RefreshClaimant(owner, own);
  conductor.RequestEngagement(owner, own, false);
  if (SquadMember* member = MemberEntry(npc.instance)) member->lastAttackTime = NpcNow();
}

void Squad::UpdateAttackMode() {
  zyn::Instance* own = Target();
  BattleConductor& conductor = BattleConductor::Get();
  const uint32_t now = NpcNow();
  // The turn's end matters only when someone else wants the target: with nobody waiting, the squad
  // keeps its attack mode past attackModeUntil. A lost target, disbanding or an empty squad ends
  // it at once.
  if (own != nullptr && !disbanded && memberCount > 0 && (now < attackModeUntil || conductor.CountWaiting(own) == 0)) {
    // A pause still running is dropped as soon as no member counts as attacking.
    if (now < attackResetTime && CountAttackers() == 0) attackResetTime = 0;
    return;
  }
  // Only an attack mode that is on ends: ending it again every frame would keep pushing the
  // lock out and the squad could never attack while another claimant waits.
  if (!engaged) return;
  Disengage();
  Bark(kSquadBarkEngagementGivenUp);
}

// Gives up the claim but keeps the target. The lock set here makes RequestAttack refuse for
// kTurnEndLock seconds, which leaves waiting squads an opening.
void Squad::Disengage() {
  if (Target() != nullptr) BattleConductor::Get().ReleaseInstance(owner, nullptr, -1);
  engagementMode = kModeWait;
  engaged = false;
  attackLockUntil = NpcNow() + NpcMsOf(settings_.Float(kTurnEndLock));
}

bool Squad::MajorityCanReachTarget() const {
  zyn::Instance* own = Target();
  if (own == nullptr) return false;
  // More than half of all entries: 3 of 4, and 3 of 5. An entry without an NPC still counts in the
  // total but cannot count as reaching.
  const int32_t majority = memberCount / 2 + 1;
  const float grace = settings_.Float(kReachGraceSeconds);
  int32_t reaching = 0;
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr) continue;
    const float radius = npc->npcData->extraReachRadius;
    // Whether the reach test applies to this member yet. Within the grace time, or with a negative
    // radius, it is taken as reaching and navigation is not asked.
    const bool counts = !(grace > 0.0f) || npc->SecondsSinceMark() >= grace;
    if (radius >= 0.0f && counts && GetSquadNavigation().IsTargetUnreachable(*npc, *own, radius)) continue;
    if (++reaching >= majority) return true;
  }
  return false;
}

bool Squad::MemberAtGoal(const SquadMember& member) const {
  NpcComponent* npc = MemberNpc(member);
  if (npc == nullptr) return false;
  // Larger squads need more room round the goal: four members add 100 to the NPC's own approach
  // distance.
  const float margin = static_cast<float>(memberCount) * kGoalMarginPerMember + npc->npcData->approachDistance;
  const zyn::Vector3& at = npc->instance->position;
  const float fromGoal = zyn::Distance(at, npc->goalPoint);
  if (fromGoal <= margin) return true;
  if (!npc->moveAllowed) return false;
  const zyn::Vector3 navigable = GetSquadNavigation().ProjectOnLayer(*npc, npc->goalPoint);
  // A goal off the navigable ground cannot be stood on, so its gap to that ground is allowed on
  // top. With a margin of 150 and a goal 80 away from the ground, 230 is near enough.
  return fromGoal <= zyn::Distance(npc->goalPoint, navigable) + margin;
}

bool Squad::EnoughAtGoal(float fraction) const {
  int32_t live = 0, atGoal = 0;
  for (int32_t i = 0; i < memberCount; ++i) {
    // Detached members and empty entries count on neither side of the share.
    if (MemberNpcAt(i) == nullptr || (members[i].flags & SquadMember::kDetached) != 0) continue;
    ++live;
    if (MemberAtGoal(members[i])) ++atGoal;
  }
  if (live == 0) return false;
  // The share is bounded by the members before it is made a count: a tuned fraction far above
  // 1 (or not a number) asks for every member instead of overflowing the conversion.
  const float share = static_cast<float>(live) * fraction;
  const int32_t needed = !(share < static_cast<float>(live)) ? live : static_cast<int32_t>(share);
  // The share is cut to a whole number but is at least one: half of 5 gives 2, and a tenth of 5
  // gives 0, raised to 1.
  return atGoal >= (needed > 1 ? needed : 1);
}

float Squad::AverageThreat(zyn::Instance* instance) const {
  // The largest float means "no score". It is kept out of the sum, which it would swamp, and is
  // returned when no active member has a score.
  constexpr float kNoScore = std::numeric_limits<float>::max();
  float sum = 0.0f;
  uint32_t scored = 0;
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || !npc->active) continue;
    const float score = npc->ThreatScore(instance);
    if (score == kNoScore) continue;
    sum += score;
    ++scored;
  }
  if (scored == 0) return kNoScore;
  float average = sum / static_cast<float>(scored);
  const float grudge = threat.Get(instance);
  // The squad's own grudge lowers the average: scores of 100 and 300 give 200, and a grudge of 2
  // at weight 10 makes it 180.
  if (grudge > 0.0f) average -= grudge * settings_.Float(kThreatBiasWeight);
  return average;
}
