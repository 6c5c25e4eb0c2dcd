/*
 * Turns what the AimWorld reports about nearby attackers and sensed targets into the player's
 * reactions. UpdateReactiveDodge is a state machine meant to be stepped with the frame: it opens a
 * dodge window on a threat from FindDodgeThreat, closes it when the attack ends, then cools down.
 * CheckIncomingAttack sends her a warning event, limited by a cooldown of its own. The remaining
 * methods weigh, store and aim at targets held through weak references, which are resolved again
 * at each use because the sense entry may be gone.
 */
#include "game/player/aim/CombatReactions.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Curves.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/instance/Instance.h"
#include "game/player/aim/AimUnits.h"
#include "game/player/aim/AimWorld.h"

namespace zyn {

namespace combat_reactions {

/// Bit 11 of an instance's flags marks a character.
constexpr uint16_t kCharacterFlag = Instance::kNpcFlag;
constexpr char kWindowStart[] = "ReactiveDodgeWindowStart";
constexpr char kWindowEnd[] = "ReactiveDodgeWindowEnd";

/// The instance's second matrix row (its y axis); a character faces along its negation.
Vector3 AxisY(const Instance& instance) {
  Matrix world;
  instance.GetWorldMatrix(world);
  return {world.m[1][0], world.m[1][1], world.m[1][2], 0.0f};
}

/// acos of a dot product held in [-1, 1].
float SafeAcos(float dot) { return std::acos(dot > 1.0f ? 1.0f : (dot < -1.0f ? -1.0f : dot)); }

}  // namespace combat_reactions

CombatReactions::~CombatReactions() {
  // StoreTargetWithAngle acquires this reference, so the object has to give it back.
  WeakRef::Release(storedTarget.reference);
  WeakRef::Release(lockedTarget);
}

bool CombatReactions::FindDodgeThreat(InstanceHandle* threat, float* windowMs) {
  if (owner == nullptr) return false;
  AimWorld& world = GetAimWorld();
  const uint32_t count = world.IndividualCount();
  for (uint32_t row = 0; row < count; ++row) {
    Instance* attacker = world.HostileAtRow(*owner, row);
    if (attacker == nullptr || (attacker->flags & combat_reactions::kCharacterFlag) == 0) continue;
    NpcAttack attack;
    bool excluded = false;
    if (!world.CurrentAttack(*attacker, &attack, &excluded) || excluded) continue;
    Vector3 toAttacker = attacker->position;
    toAttacker.SubAssign(owner->position);
    const float d = toAttacker.LengthSquared();
    // Compared as squares to avoid a root: ranges of 100 to 300 accept d from 10000 to 90000.
    if (d > attack.maxRange * attack.maxRange || d < attack.minRange * attack.minRange) continue;
    // The attacker faces along its negated y axis, and the direction to the player is the negated
    // toAttacker. Negating both leaves the angle between them unchanged, so neither is negated
    // here. Wrapping matters for the test below: a difference of 350 degrees has to count as -10.
    const float degrees =
        WrapAnglePi(HeadingDifference(combat_reactions::AxisY(*attacker), toAttacker)) * aim_units::kRadiansToDegrees;
    if (!(std::fabs(degrees) < attack.maxAngleDegrees)) continue;
    if (!(attack.dodgeValue * aim_units::kMsPerSecond > 0.0f)) continue;
    *threat = attacker->handle;
    *windowMs = attack.windowSeconds * aim_units::kMsPerSecond;
    return true;
  }
  return false;
}

void CombatReactions::UpdateReactiveDodge() {
  if (owner == nullptr) return;
  AimWorld& world = GetAimWorld();
  // The enable bit gates only the opening; a window already open or cooling runs on when the bit
  // is cleared.
  if (dodgeState == kDodgeIdle && (dodgeEnableBits & kDodgeEnabled) != 0) {
    InstanceHandle threat{0, 0};
    float window = 0.0f;
    if (FindDodgeThreat(&threat, &window)) {
      dodgeWindow = window;
      dodgeThreat = threat;
      dodgeState = kDodgeOpen;
      world.SendEvent(*owner, combat_reactions::kWindowStart);
    }
  }
  const float frameMs = world.FrameStep() * aim_units::kMsPerFrameUnit;
  if (dodgeState == kDodgeOpen) {
    dodgeTimer += frameMs;
    Instance* attacker = world.Resolve(dodgeThreat);
    NpcAttack attack;
    bool excluded = false;
    // An excluded attack still counts as attacking here, although FindDodgeThreat would not open a
    // window for it.
    const bool attacking = attacker != nullptr && (world.CurrentAttack(*attacker, &attack, &excluded) || excluded);
    if (!attacking) {
      dodgeTimer = 0.0f;
      dodgeThreat = {0, 0};
      dodgeState = kDodgeCooling;
      world.SendEvent(*owner, combat_reactions::kWindowEnd);
    }
  }
  // A window closed just above starts cooling in the same call. The threat's window length serves
  // as the cooling time: with 500 ms and frames of 40 ms, the 13th pass reaches 520 ms and returns
  // to idle.
  if (dodgeState == kDodgeCooling) {
    dodgeTimer += frameMs;
    if (dodgeTimer > dodgeWindow) {
      dodgeState = kDodgeIdle;
      dodgeTimer = 0.0f;
    }
  }
}

void CombatReactions::CheckIncomingAttack(InstanceHandle attacker) {
  if (owner == nullptr) return;
  AimWorld& world = GetAimWorld();
  Instance* npc = world.Resolve(attacker);
  const uint32_t now = world.NowMs();
  // The cooldown is shared by all attackers, so a warning from one also silences the others.
  if (npc == nullptr || now < warningCooldownEndMs) return;
  NpcWarning warning;
  if (!world.Warning(*npc, *owner, &warning) || warning.eventName == nullptr) return;
  if ((warning.flags & NpcWarning::kSkipAllianceTest) == 0 && !warning.hostileToPlayer) return;
  if ((warning.flags & NpcWarning::kWarningEnabled) == 0) return;
  // A frame step of 0 measures no speed at all rather than dividing by it.
  const float step = world.FrameStep();
  if (step <= 0.0f) return;
  Vector3 velocity = world.Velocity(*owner);
  // The world gives the velocity multiplied by the frame step; dividing restores a speed that does
  // not depend on the frame's length.
  velocity.DivAssign(step);
  if (velocity.LengthSquared() < kWarningSpeedSquared) return;
  Vector3 toAttacker = npc->position;
  toAttacker.SubAssign(owner->position);
  // With the attacker at her own position there is no direction to test, so the angle limit is
  // skipped and the warning goes out.
  if (toAttacker.IsNormalizable()) {
    toAttacker.NormalizeOrZero();
    Vector3 facing = combat_reactions::AxisY(*owner);
    facing.MulAssign(-1.0f);
    // 0 degrees means she faces the attacker. An attacker directly at her side gives a dot product
    // of 0, hence 90 degrees, and is dropped under a limit of 60.
    const float degrees = combat_reactions::SafeAcos(Dot3(toAttacker, facing)) * aim_units::kRadiansToDegrees;
    if (degrees > warning.maxAngleDegrees) return;
  }
  world.SendStateEvent(*owner, warning.eventName);
  // Set only once a warning is sent, so rejected attacks cost no cooldown. Sent at 10000 with a
  // cooldown of 3000, the next can pass from 13000 on.
  warningCooldownEndMs = now + warning.cooldownMs;
}

float CombatReactions::GetAimAssistWeight(AimAssistCandidate& candidate) {
  RCObject* entry = WeakRef::Resolve(candidate.reference);
  if (entry == nullptr) return 0.0f;
  AimWorld& world = GetAimWorld();
  Instance* target = world.EntryInstance(*entry);
  if (target == nullptr) return 0.0f;
  const AimSensible sensible = world.Sensible(*target);
  if (!sensible.present || !sensible.hasData) return 0.0f;
  // The candidate's angle is in radians, the curve's range in degrees.
  const float a = EvaluateCurve(candidate.angle * 57.295776f, sensible.angleRange[0], sensible.angleRange[1], 0.0f,
                                1.0f, sensible.angleCurve, sensible.angleCurveCount);
  if (sensible.useDistance == 0) return a;
  const float b = EvaluateCurve(candidate.distance, sensible.distanceRange[0], sensible.distanceRange[1], 0.0f, 1.0f,
                                sensible.distanceCurve, sensible.distanceCurveCount);
  // With an angle weight of 0.8, a distance weight of 0.4 and a share of 0.25, the result is 0.75
  // x 0.4 + 0.25 x 0.8 = 0.5.
  return (1.0f - sensible.weight) * b + sensible.weight * a;
}

void CombatReactions::StoreTargetWithAngle(RCObject* entry, float value, const Vector3& a, const Vector3& b) {
  // An entry that names no instance leaves the previously stored target in place.
  if (entry == nullptr || GetAimWorld().EntryInstance(*entry) == nullptr) return;
  WeakRef::Release(storedTarget.reference);
  storedTarget.reference = WeakRef::Acquire(entry);
  storedTarget.value = value;
  // The negated dot product measures against the reverse of one vector: for unit vectors, opposite
  // directions store 0 and equal ones pi.
  storedTarget.angle = combat_reactions::SafeAcos(-Dot3(a, b));
}

bool CombatReactions::GetLockedTargetDirection(Vector3* out) {
  RCObject* entry = WeakRef::Resolve(lockedTarget);
  if (entry == nullptr || owner == nullptr) return false;
  AimWorld& world = GetAimWorld();
  Instance* target = world.EntryInstance(*entry);
  if (target == nullptr || world.Resolve(target->handle) == nullptr) return false;
  Vector3 direction = target->position;
  direction.SubAssign(owner->position);
  // A target standing on her has no direction to point the aim along.
  if (!direction.IsNormalizable()) return false;
  direction.Normalize();
  *out = direction;
  return true;
}

}  // namespace zyn
