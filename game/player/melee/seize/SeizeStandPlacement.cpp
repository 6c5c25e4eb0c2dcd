/*
 * Works out where attacker and defender should stand when a seize starts and publishes it through
 * instance variables. A move's placement record takes over completely when it resolves. Otherwise
 * both characters' targets are derived from the same stand point, so that their heights match and
 * they face each other. No state is kept between calls: the result depends on the positions at
 * that moment.
 */
#include "game/player/melee/seize/SeizeStandPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/seize/SeizeAnchors.h"
#include "game/player/melee/seize/SeizeGround.h"
#include "game/player/melee/seize/SeizePlacement.h"
#include "game/player/melee/seize/SeizeRecords.h"

namespace zyn {

namespace {
// In frames, the unit of "sync_anim_time": at 30 frames per second this is half a second.
constexpr float kSyncAnimResetFrames = 15.0f;
constexpr float kStandFramesPerSecond = 30.0f;
/// A ground this close to the defender's height leaves the stand point where it is.
constexpr float kStandGroundTolerance = 1.1920929e-07f;
// Characters look along negative y at rest, so a published rotation is the turn from this vector
// to the wanted facing.
constexpr Vector3 kStandModelForward{0.0f, -1.0f, 0.0f, 0.0f};

VariableRef Sync(const Instance& character, const char* name) {
  return VariableRef::MakeInstanceVariable(character, name);
}

// The facing is expected to be horizontal. A facing of (1, 0, 0) gives a quarter turn about z, and
// 0.2 seconds are published as 6 frames.
void PublishSync(const Instance& character, const Vector3& position, const Vector3& facing, float seconds, bool wait) {
  Quaternion q;
  q.FromTwoVectors(kStandModelForward, facing);
  Sync(character, "sync_anim_pos").SetVector(position.x, position.y, position.z);
  Sync(character, "sync_anim_rot").SetQuaternion(q.x, q.y, q.z, q.w);
  Sync(character, "sync_anim_time").SetFloat(seconds * kStandFramesPerSecond);
  Sync(character, "sync_anim_wait").SetBool(wait ? 1 : 0);
  Sync(character, "sync_anim_height_adjusted").SetBool(0);
}

}  // namespace

void ResetSyncAnimVariables(Instance* character, bool wait) {
  if (character == nullptr) return;
  // Using the character's own position and rotation as the target leaves nothing to align.
  const Vector3& p = character->position;
  Sync(*character, "sync_anim_pos").SetVector(p.x, p.y, p.z);
  const Quaternion q = character->GetRotationQuaternion();
  Sync(*character, "sync_anim_rot").SetQuaternion(q.x, q.y, q.z, q.w);
  Sync(*character, "sync_anim_time").SetFloat(kSyncAnimResetFrames);
  Sync(*character, "sync_anim_wait").SetBool(wait ? 1 : 0);
  Sync(*character, "sync_anim_height_adjusted").SetFloat(0.0f);
}

Vector3 ComputeSeizeStandPoint(const Instance& from, const Instance& to, float distance, bool snap, bool* adjusted) {
  // Points from `to` towards `from`. With `to` at (10, 0, 2), `from` at (14, 3, 2) and a distance
  // of 2, the direction is (0.8, 0.6) and the point (11.6, 1.2, 2).
  const Vector3 d = HorizontalDirection(to, from.position);
  Vector3 point{to.position.x + d.x * distance, to.position.y + d.y * distance, to.position.z, 0.0f};
  *adjusted = false;
  if (snap) {
    const float ground = GroundHeightAtPoint(point);
    if (std::fabs(ground - to.position.z) > kStandGroundTolerance) {
      // The point is raised but never lowered: for a `to` at height 2, ground at 2.3 gives 2.3,
      // while ground at 1.5 leaves 2 and still counts as adjusted.
      point.z = std::max(to.position.z, ground);
      *adjusted = true;
    }
  }
  return point;
}

void SetAttackerSyncVariables(Instance* attacker, Instance* defender, float distance, float seconds, bool snap,
                              bool wait) {
  if (attacker == nullptr || defender == nullptr) return;
  bool adjusted = false;
  const Vector3 p = ComputeSeizeStandPoint(*attacker, *defender, distance, snap, &adjusted);
  const Vector3 n = HorizontalDirection(*defender, attacker->position);
  // The direction runs from defender to attacker, so it is negated to make the attacker look back
  // at the defender.
  PublishSync(*attacker, p, {-n.x, -n.y, 0.0f, 0.0f}, seconds, wait);
}

void SetDefenderSyncVariables(Instance* attacker, Instance* defender, float distance, float seconds, bool snap,
                              bool wait) {
  if (attacker == nullptr || defender == nullptr) return;
  bool adjusted = false;
  const Vector3 p = ComputeSeizeStandPoint(*attacker, *defender, distance, snap, &adjusted);
  const Vector3 n = HorizontalDirection(*defender, attacker->position);
  // Taking the stand point's height keeps both on one level when the attacker's spot was raised
  // onto higher ground.
  PublishSync(*defender, {defender->position.x, defender->position.y, p.z, 0.0f}, n, seconds, wait);
}

void SetupSeizePlacement(Instance* attacker, Instance* defender, SeizeSession* session) {
  if (attacker == nullptr || defender == nullptr || session == nullptr || session->move == nullptr) return;
  const SeizeMove& move = *session->move;
  if (const SeizePlacement* placement = MeleeData::Of(attacker).Record(move.placement.Get())) {
    // Returns early, so the stand variables below are not published by this function for such a
    // move.
    ApplySeizePlacement(attacker, defender, placement, true, GetInstance(session->linked));
    return;
  }
  Sync(*attacker, "seize_attack_active_id").SetInt(move.activeId);
  Sync(*defender, "seize_attack_active_id").SetInt(move.activeId);
  // A move without a positive maximum publishes 0 and avoids the division; a meter of 30 out of
  // 120 gives 0.25.
  const float ratio = move.meterMaximum > 0.0f ? session->meter / move.meterMaximum : 0.0f;
  Sync(*attacker, "seize_meter_normalized").SetFloat(ratio);
  Sync(*defender, "seize_meter_normalized").SetFloat(ratio);
  SetAttackerSyncVariables(attacker, defender, move.standDistance, move.placementTime, true, false);
  SetDefenderSyncVariables(attacker, defender, move.standDistance, move.placementTime, true, false);
}

}  // namespace zyn
