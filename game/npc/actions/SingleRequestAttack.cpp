/*
 * Plans and starts an attack described by one SingleRequestTuning. The precondition chooses a
 * target, evaluates the attack and writes the slot, approach and cost into the plan; the start
 * repeats the view and sight limits, since the situation may have changed since planning, and adds
 * a height limit. WithinUpdateBand tests distance against a wider band than the one it is given.
 */
#include "game/npc/actions/SingleRequestAttack.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/actions/ActionAttackBase.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"

namespace {

using Effect = GOAP::AttackEffect;
using Move = GOAP::MoveRequirement;

constexpr float kHeightLimit = 187.5f;
constexpr float kNoViewLimitDegrees = 180.0f;
constexpr float kBandHighExtra = 50.0f;

}  // namespace

bool SingleRequestPrecondition(GoapAgent& agent, const GoapActionParams& wanted, float& cost, const SingleRequestTuning& t) {
  AttackPlanning p;
  if (!OpenAttackPlanning(agent, wanted, &p)) return false;
  NpcComponent* npc = p.npc;
  Effect& effect = p.Effect();
  zyn::Instance* subject = p.subject;
  NpcAttackWorld& world = GetNpcAttackWorld();
  zyn::Instance* target = subject;
  // Kept apart from cost, so a refused attack leaves the caller's cost unchanged.
  float planCost = cost;
  if (!world.CanAttackType(*npc, *subject, t.attackType)) {
    target = zyn::GetInstance(effect.alternativeSubject);
    // The subject has already been refused for this attack type, so an alternative that is the
    // same instance is no help.
    if (target == nullptr || target == subject) return false;
    // A plan costing 2 costs 20 against the alternative, which makes the planner favour the
    // subject itself.
    planCost *= kAlternativeSubjectCost;
  }
  if (npc->GetTargetInfo(*target).distance < t.minStartDistance || !t.requestsUsable) return false;
  if (t.needsRecentSight && world.TimeSinceTargetSeen(*npc) > kRecentSightMs) return false;
  AttackQuery q(*npc, *target, t.attackType);
  q.bandMin = t.bandMin;
  q.bandMax = t.bandMax;
  q.pointSearchRange = t.searchRange;
  q.viewAngle = t.viewAngle;
  q.maxAngle = t.maxElevation;
  q.minOwnHealth = t.minHealth;
  if (!EvaluateAttack(agent, *p.wanted, p.step, q)) return false;
  // The slot and the requirement index are read back from the query, so this must follow
  // EvaluateAttack.
  effect.slot = q.slot;
  Move& approach = GOAP::MoveRequirementOf(p.step->childParams[q.requirementIndex]);
  approach.flags2 |= Move::kRepulsorOff | Move::kStopMidBand | Move::kSightAtEnd;
  if (t.approachRuns) approach.flags2 |= Move::kRun;
  approach.speedScale = t.approachSpeed;
  cost = planCost;
  return true;
}

int32_t StartSingleRequest(Action_Attack_Base& attack, NpcComponent& npc, zyn::Instance& target,
                           const SingleRequestTuning& t) {
  if (std::fabs(target.position.z - npc.instance->position.z) > kHeightLimit) return Action_Attack_Base::kFailed;
  // A view angle of 180 or more skips the camera test.
  if (t.viewAngle < kNoViewLimitDegrees && !PlayerCamerasAllow(npc, t.viewAngle)) return Action_Attack_Base::kFailed;
  if (t.needsRecentSight && GetNpcAttackWorld().TimeSinceTargetSeen(npc) > kRecentSightMs)
    return Action_Attack_Base::kFailed;
  const int32_t r = attack.BeginAttack(t.bandMin, t.bandMax, nullptr, t.maxElevation);
  // Earlier commands are dropped only once the attack runs; a failed start leaves them going.
  if (r == Action_Attack_Base::kRunning) npc.AbortCommands(0);
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  strike.ReselectMovementSet(npc);
  strike.SetLookTarget(npc, nullptr);
  return r;
}

bool WithinUpdateBand(NpcComponent& npc, zyn::Instance& target, int32_t slot, float nearEnd, float farEnd) {
  const float d = zyn::Distance(npc.instance->position, GetNpcAttackWorld().AttackPoint(target, slot));
  // A band of 100 to 300 accepts distances from 90 to 380, so small shifts at the edges don't put
  // the target out of band.
  return !(d < nearEnd * kAttackBandLow || d > farEnd * kAttackBandHigh + kBandHighExtra);
}
