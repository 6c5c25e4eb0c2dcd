/*
 * Sorts a seize target into a class, picks the distance band for that class, and tests whether the
 * NPC's facing and the target's motion suit the strike. The intercept test feeds
 * FillPreAttackRequest through runsIn, which decides whether a request is played before the
 * strike. Apart from the record that is filled, these functions only read their inputs, and they
 * expect npcData to be set wherever a band or limit comes from it.
 */
#include "game/npc/actions/SeizeRules.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/player/Player.h"

namespace {

constexpr float kRightAngle = 1.5707964f;
constexpr float kLooseTolerance = 0.0436332f;  // 2.5 degrees
constexpr float kTightTolerance = 0.0174533f;  // 1 degree

}  // namespace

float TargetHealthFraction(const zyn::Instance& target) {
  const zyn::HealthComponent* health = zyn::FindHealthComponent(&target);
  return health != nullptr ? health->HealthFraction() : 1.0f;
}

SeizeTargetClass ClassifySeizeTarget(NpcComponent& npc, zyn::Instance& target) {
  SeizeTargetClass c;
  c.player = zyn::Player::Of(&target) != nullptr;
  // Anything but a player leaves here with both flags false, so SeizeBand gives it the normal band
  // even with the alternative seize on.
  if (!c.player) return c;
  c.vulnerable = GetNpcStrikeWorld().SeizeVulnerable(target);
  c.weak = TargetHealthFraction(target) <= npc.npcData->seizeAttack.seizeWeakHealth;
  return c;
}

MeleeBand SeizeBand(NpcComponent& npc, zyn::Instance& target) {
  const NpcSeizeBlock& s = npc.npcData->seizeAttack;
  const SeizeTargetClass c = ClassifySeizeTarget(npc, target);
  const bool alternative = (s.seizeFlags & NpcSeizeBlock::kAlternativeSeize) != 0;
  // Tested before weak, so a player who is both vulnerable and weak gets the vulnerable band.
  if (alternative && c.vulnerable) return {true, s.seizeVulnerableBandMin, s.seizeVulnerableBandMax};
  if (alternative && c.weak) return {true, s.seizeWeakBandMin, s.seizeWeakBandMax};
  return {true, s.seizeBandMin, s.seizeBandMax};
}

bool SeizeAngleAllows(NpcComponent& npc, const GOAP::AttackEffect& effect, const zyn::Vector3& point) {
  const NpcSeizeBlock& s = npc.npcData->seizeAttack;
  // A facing limit of zero or less means no limit.
  if ((effect.attackEffectFlags & GOAP::AttackEffect::kCloseApproach) != 0 || !(s.seizeMaxFacing > 0.0f)) return true;
  if (std::fabs(GetInstanceYawDifferenceToPoint(*npc.instance, point)) * kNpcDegreesPerRadian <= s.seizeMaxFacing)
    return true;
  // A turn distance of 0 turns this exception off. With a limit of 60 degrees and a turn distance
  // of 300, a point 90 degrees off is refused at 299 and allowed at 300.
  return s.seizeTurnDistance != 0.0f && zyn::Distance(npc.instance->position, point) >= s.seizeTurnDistance;
}

bool RunsIntoNpc(NpcComponent& npc, zyn::Instance& target, float predictSeconds, float interceptDistance, float distance) {
  zyn::Vector3 velocity{};
  target.GetVelocity(velocity);
  const zyn::Vector3 motion = {velocity.x * predictSeconds, velocity.y * predictSeconds, velocity.z * predictSeconds, 0.0f};
  const float length = std::sqrt(zyn::Dot3(motion, motion));
  const zyn::Vector3& own = npc.instance->position;
  const zyn::Vector3 toNpc = {own.x - target.position.x, own.y - target.position.y, own.z - target.position.z, 0.0f};
  const float toLength = std::sqrt(zyn::Dot3(toNpc, toNpc));
  // The length checks keep the division away from zero, and the clamp keeps rounding from pushing
  // the cosine outside the range acos accepts. A target moving at 400 for 0.5 seconds covers 200,
  // which passes a distance of 150 if it heads towards the NPC.
  if (length > distance && length > 0.0f && toLength > 0.0f &&
      std::acos(std::fmax(-1.0f, std::fmin(1.0f, zyn::Dot3(motion, toNpc) / (length * toLength)))) <= kRightAngle)
    return true;
  const zyn::Vector3 predicted = {target.position.x + motion.x, target.position.y + motion.y,
                                  target.position.z + motion.z, 0.0f};
  return zyn::Distance(predicted, own) <= interceptDistance;
}

void FillPreAttackRequest(GoapActionParams& record, NpcComponent& npc, zyn::Instance& target, int32_t request,
                          bool runsIn, float interceptAngle) {
  GOAP::InputActionArguments& pre = GOAP::InputActionArgumentsOf(record);
  // Clears whatever the record held, so the early return below leaves only the face target and the
  // loose tolerance set.
  pre = GOAP::InputActionArguments{};
  pre.faceInstance = target.handle;
  pre.faceTolerance = kLooseTolerance;
  if (runsIn || request == 0) return;
  pre.actionId = request;
  pre.faceTolerance = kTightTolerance;
  pre.faceFirst = std::fabs(npc.GetTargetInfo(target).facingAngle) < interceptAngle ? 0 : 1;
}
