// The gait and speed factor of a moving NPC, and the goal variables its animation reads: a
// slow-down ramp near the destination, sprint bursts far from it (paced by the battle
// conductor), the post-attack boost, the hurry factor, and overrides that pin it to 1.
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcStateEntries.h"

namespace {

/// A sprint starts only above this share of the definition's speed reference.
constexpr float kSprintSpeedShare = 0.75f;
/// Seconds since the boost stamp before the approach boost applies.
constexpr uint32_t kBoostSettleMs = 1000;
/// The locomotion record's first flag bit, which holds sprints back.
constexpr uint32_t kLocomotionHoldBit = 0x1;

void SetSprinting(NpcComponent& npc, bool on, uint32_t now) {
  const NpcData& data = *npc.npcData;
  npc.locomotion.sprinting = on;
  const float seconds = on ? zyn::RandomFloatInRange(data.sprintMin, data.sprintMax)
                           : zyn::RandomFloatInRange(data.sprintPauseMin, data.sprintPauseMax);
  npc.sprintTimer = now + NpcMsOf(seconds);
}

bool TimerExpired(uint32_t timer, uint32_t now) { return static_cast<int32_t>(now - timer) >= 0; }

/// The sprint's share of the gait factor: 1 unless sprinting; the sprint factor, ramped down
/// toward 1 inside the sprint's outer distance.
float SprintGait(NpcComponent& npc, float distSq, bool blocked, uint32_t now) {
  const NpcData& data = *npc.npcData;
  const float outer = data.sprintOuterDistance;
  const float inner = data.sprintInnerDistance;
  const zyn::NavMover* mover = npc.locomotion.mover.get();
  const bool sprintBlocked = blocked || (mover != nullptr && mover->IsTurning()) || (npc.locomotion.motion.flags & kLocomotionHoldBit) != 0;
  if (npc.locomotion.sprinting) {
    if (sprintBlocked || (distSq >= 0.0f && distSq <= inner * inner) || TimerExpired(npc.sprintTimer, now)) {
      SetSprinting(npc, false, now);
    }
  } else {
    const float speed = mover != nullptr ? mover->GetSpeed() : 0.0f;
    if (!sprintBlocked && (distSq < 0.0f || distSq > outer * outer) && TimerExpired(npc.sprintTimer, now) &&
        speed > kSprintSpeedShare * data.sprintSpeedReference && BattleConductor::Get().RequestSprint(now)) {
      SetSprinting(npc, true, now);
    }
  }
  if (!npc.locomotion.sprinting) return 1.0f;
  if (distSq >= 0.0f && distSq < outer * outer && outer > inner) {
    return (std::sqrt(distSq) - inner) * (data.sprintFactor - 1.0f) / (outer - inner) + 1.0f;
  }
  return data.sprintFactor;
}

}  // namespace

bool NpcComponent::IsMoveFinished() const {
  // While it flies the ground mover is frozen where it left the ground: the flyer answers.
  if (locomotion.flyer != nullptr) return locomotion.flyer->HasReachedGoal();
  return locomotion.mover != nullptr && locomotion.mover->HasReachedGoal();
}

bool NpcComponent::BoostTestHolds(uint32_t now) const { return now - boostStamp > kBoostSettleMs && !boostBlocked; }

void NpcComponent::UpdateMoveSpeed(float distSq, float speedFactor, bool blocked, bool forceRun, bool noDistanceRun,
                                   bool slowDown, float approachScale, float slowOuter, float slowInner,
                                   float approachBoost) {
  if (npcData == nullptr || instance == nullptr) return;
  const NpcData& data = *npcData;
  const uint32_t now = NpcNow();
  // Gait.
  bool run = forceRun || inFire ||
             (!noDistanceRun && (distSq < 0.0f || distSq >= data.runDistance * data.runDistance));
  if (commands.facingPoint) run = false;
  SetSpeedMode(!run, false);
  // The post-attack boost.
  float boost = 1.0f;
  if (postAttackBoostMs != 0) {
    if (IsMoveFinished()) {
      postAttackBoostMs = 0;
    } else if (now - postAttackBoostStart < postAttackBoostMs) {
      boost = postAttackBoostFactor;
    }
  }
  zyn::VariableRef(instance->handle, "post_attack_run_active").SetInt(boost > 1.0f ? 1 : 0);
  float base = 1.0f;
  float gait = 1.0f;
  if (!StatePropertyTrue(npc_entries::kHoldsMove) && commands.speedOverride == 0) {
    base = speedFactor;
    if (slowDown && distSq < slowOuter * slowOuter) {
      float approach = approachScale;
      if (approachBoost != 1.0f && BoostTestHolds(now)) approach *= approachBoost;
      if (distSq <= slowInner * slowInner) {
        base = approach;
      } else if (base != approach && slowOuter > slowInner) {
        base = approach + (base - approach) * (std::sqrt(distSq) - slowInner) / (slowOuter - slowInner);
      }
    }
    if (static_cast<int32_t>(now - hurryUntil) < 0) base *= data.hurrySpeedFactor;
    if (despawnRequested) {
      gait = data.sprintFactor;
    } else if ((data.hitFlags & NpcData::kSprintBursts) != 0) {
      gait = SprintGait(*this, distSq, blocked, now);
    }
  }
  if (boost > 1.0f) gait = gait < 1.0f ? gait * boost : (gait > boost ? gait : boost);
  const float factor = gait * base;
  if (factor != locomotion.speedFactors[0]) {
    locomotion.speedFactors[0] = factor;
    ApplySpeedScale();
  }
}
