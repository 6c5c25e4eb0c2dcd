// The instance variables an NPC's animation graph reads, written every thinking frame.
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/NpcTargetPoints.h"
#include "game/npc/squads/NpcSquads.h"

namespace {

// How far ahead the NPC looks when nothing draws its eye.
constexpr float kLookAheadDistance = 500.0f;
// The slope is measured between the graph points this far ahead of and behind the NPC.
constexpr float kSlopeReach = 50.0f;
// A step with less horizontal run than this (squared) reads as vertical: kVerticalSlope.
constexpr float kLeastSlopeRunSquared = 1.0f;
constexpr float kLeastVerticalRise = 1.0f;
constexpr float kVerticalSlope = 1e8f;

zyn::Vector3 Along(const zyn::Vector3& from, const zyn::Vector3& direction, float distance) {
  return {from.x + direction.x * distance, from.y + direction.y * distance, from.z + direction.z * distance, 0.0f};
}

// The vertical angle (radians) of the line from `from` up (or down) to `to`.
float VerticalAngle(const zyn::Vector3& from, const zyn::Vector3& to) {
  // Using atan2 keeps a zero run valid. With dx 3, dy 4 and a rise of 5 the run is 5, giving pi/4.
  const float dx = to.x - from.x, dy = to.y - from.y;
  return std::atan2(to.z - from.z, std::sqrt(dx * dx + dy * dy));
}

// Rise over run of the graph between two points; a vertical step reads as +-kVerticalSlope.
float SlopeBetween(const zyn::Vector3& behind, const zyn::Vector3& ahead) {
  const float dx = ahead.x - behind.x, dy = ahead.y - behind.y;
  const float runSquared = dx * dx + dy * dy;
  const float rise = ahead.z - behind.z;
  // Comparing the squared run avoids dividing by a tiny length. A run of 100 with a rise of 20
  // gives 0.2; a run of 0.5 with a rise of 3 gives kVerticalSlope, and with a rise of 0.5 gives 0.
  if (runSquared > kLeastSlopeRunSquared) return rise / std::sqrt(runSquared);
  if (rise > kLeastVerticalRise) return kVerticalSlope;
  if (rise < -kLeastVerticalRise) return -kVerticalSlope;
  return 0.0f;
}

}  // namespace

zyn::Instance* NpcComponent::ChosenTarget() const {
  // With the flag set the attack target is not consulted at all, even if GetTarget returns null.
  if (targetBeforeAttackTarget) return GetTarget();
  if (zyn::Instance* attack = GetAttackTarget()) return attack;
  return GetTarget();
}

zyn::Vector3 NpcComponent::LookPoint() {
  if (useLookAtPoint) return lookAtPoint;
  // This uses GetTarget, not ChosenTarget, so the look angle and distance can concern a different
  // instance than the target angles do.
  if (const zyn::Instance* current = GetTarget()) return current->position;
  if (investigating) return storedPointB;
  zyn::Vector3 patrol;
  // If no patrol point is found, control falls through to the point straight ahead, so the
  // function has a result in every case.
  if (followingWaypoints && GetNpcMovementSteps().PatrolPoint(*this, &patrol)) return patrol;
  return Along(instance->position, GetForward(), kLookAheadDistance);
}

// Picks the chosen target once and derives the combat, facing and vertical values from it, while
// the look point is found separately. Most variables are written on every call, with a neutral
// value when their source is absent; combat_target_acquired and the desired speed are the
// exceptions.
void NpcComponent::UpdateAnimationVariables() {
  const zyn::InstanceHandle self = instance->handle;
  NpcMovementSteps& movement = GetNpcMovementSteps();
  zyn::Instance* chosen = ChosenTarget();
  const bool hostile = IsHostileTo(chosen);
  // A target that is not hostile still counts as acquired if it has an object interaction; a
  // hostile one never sets attackobject.
  const bool attackObject = chosen != nullptr && !hostile && GetNpcObjectInteractions().HasInteraction(*chosen);
  zyn::VariableRef(self, "attackobject").SetBool(attackObject ? 1 : 0);
  const bool acquired = hostile || attackObject;
  // Written just when the value changes, so combatTargetAcquired must stay in step with the
  // variable. Changing one without the other would suppress a needed write.
  if (acquired != combatTargetAcquired) {
    combatTargetAcquired = acquired;
    zyn::VariableRef(self, "combat_target_acquired").SetBool(acquired ? 1 : 0);
  }

  uint32_t squadFlags = 0;
  if (zyn::Instance* squad = GetSquadInstance()) squadFlags = GetNpcSquads().Flags(*squad);
  const bool gathering = (squadFlags & NpcSquads::kSquadGathering) != 0;
  zyn::VariableRef(self, "npc_gathering").SetBool(gathering ? 1 : 0);
  // The gather-point flag counts only while the squad is gathering.
  zyn::VariableRef(self, "npc_atgatherpoint").SetBool(gathering && (squadFlags & NpcSquads::kSquadAtGatherPoint) != 0 ? 1 : 0);

  const zyn::Vector3 look = LookPoint();
  const float lookAngle = GetInstanceYawDifferenceToPoint(*instance, look) * kNpcDegreesPerRadian;
  zyn::VariableRef(self, "npc_angle_to_target").SetFloat(lookAngle);
  // The casts drop the fraction towards zero, so -37.8 becomes -37 and 0.9 becomes 0. The float
  // variable above keeps the full angle.
  zyn::VariableRef(self, "angle_to_target").SetInt(static_cast<int32_t>(lookAngle));
  zyn::VariableRef(self, "distance_to_target").SetInt(static_cast<int32_t>(DistanceTo(look)));

  // Zeros are written when there is no chosen target, so angles from an earlier target do not
  // linger.
  float targetToMe = 0.0f, vertical = 0.0f, verticalMelee = 0.0f;
  if (chosen != nullptr) {
    // Measured from the target's side: how far it would have to turn to face this NPC.
    targetToMe = GetInstanceYawDifferenceToPoint(*chosen, instance->position) * kNpcDegreesPerRadian;
    // Both vertical angles start from this raised point, not from the instance's position, and
    // differ only in the point they end at.
    const zyn::Vector3 eye = Along(instance->position, {0.0f, 0.0f, 1.0f, 0.0f}, npcData->aimHeight);
    const zyn::Vector3 offset = NpcAimOffset(chosen, *instance);
    const zyn::Vector3 aim = {chosen->position.x + offset.x, chosen->position.y + offset.y, chosen->position.z + offset.z, 0.0f};
    vertical = VerticalAngle(eye, aim) * kNpcDegreesPerRadian;
    verticalMelee = VerticalAngle(eye, GetNpcMeleePoints().MeleePoint(*chosen)) * kNpcDegreesPerRadian;
  }
  zyn::VariableRef(self, "npc_angle_target_to_me").SetFloat(targetToMe);
  zyn::VariableRef(self, "npc_vertical_angle_to_target").SetFloat(vertical);
  zyn::VariableRef(self, "npc_vertical_angle_to_melee_target").SetFloat(verticalMelee);

  zyn::Vector3 corner;
  // Without a next corner the look angle stands in, so the variable does not jump to zero.
  const float cornerAngle = movement.NextPathCorner(*this, &corner)
                                ? GetInstanceYawDifferenceToPoint(*instance, corner) * kNpcDegreesPerRadian
                                : lookAngle;
  zyn::VariableRef(self, "npc_angle_to_next_corner").SetFloat(cornerAngle);

  float slope = 0.0f;
  // The slope stays 0 unless the NPC is moving and both sample points project onto the graph. They
  // lie kSlopeReach on either side, about 100 units apart on flat ground, and a positive slope
  // means climbing along the facing direction.
  if (moverRunning && moveAllowed) {
    const zyn::Vector3 forward = GetForward();
    zyn::Vector3 ahead, behind;
    if (movement.ProjectOntoGraph(*this, Along(instance->position, forward, kSlopeReach), &ahead) &&
        movement.ProjectOntoGraph(*this, Along(instance->position, forward, -kSlopeReach), &behind))
      slope = SlopeBetween(behind, ahead);
  }
  zyn::VariableRef(self, "npc_nav_mesh_slope").SetFloat(slope);

  float desiredSpeed = 0.0f;
  // When no speed is available the variable is left alone and keeps its last value, unlike the
  // slope above. The speed is shared over the network only by the side that masters the object.
  if (RunsNpcMovement() && movement.DesiredMoveSpeed(*this, &desiredSpeed)) {
    zyn::VariableRef(self, "npc_desired_move_speed_per_second").SetFloat(desiredSpeed);
    NpcNetwork& network = GetNpcNetwork();
    if (network.MastersObjectOf(*instance)) network.ShareDesiredSpeed(*instance, desiredSpeed);
  }
}
