#pragma once
// The shot request: what a caller asks of a weapon's shot (who shoots, at what, how the
// projectile is launched). Callers fill it and the fire routine consumes it; a use request
// made for an item (the inventory's equipped-slot walk) starts as this default.
//
//   zyn::WeaponShotParams request;                  // every field at its default
//   request.weapon = bow->handle;
//   zyn::Instance::SendMessage(bow, zyn::kMsgUseItem, &request);
//
// A run-time record only (never stored, loaded or sent): its threat records are real pointers.

#include <cstddef>
#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Launch modes of a shot.
inline constexpr int32_t kLaunchStraight = 0;
inline constexpr int32_t kLaunchArc = 1;
inline constexpr int32_t kLaunchBallistic = 2;
inline constexpr int32_t kLaunchAlongFacing = 3;
/// The entry of `flags` that makes a shot's damage critical.
inline constexpr size_t kShotCriticalFlag = 2;

struct WeaponShotParams {
  InstanceHandle weapon = {};
  InstanceHandle shooter = {};  ///< the holder, filled by the fire routine
  InstanceHandle target = {};
  Vector3 aimPoint = {};
  // One value in all three: the fire node's, or the damage of a player's shot request.
  float launchSpeed = 0.0f;
  float secondLaunchValue = 0.0f;
  float verticalLimit = 0.0f;
  float value0 = 0.0f;
  float defaultAimDistance = -1.0f;  ///< without an aim point: the shooter's model point (0, this, 0)
  float arcSelector = -1.0f;         ///< 0 or more selects the first arc solution
  float value1 = 0.0f;
  Vector3 aimOffset = {};
  float leadFactor = 0.0f;
  float leadLimit = 0.0f;
  int32_t attachmentId = 0;  ///< the attachment point the hit-attachment operations make on the target
  float value2 = -1.0f;
  int32_t index = -1;  ///< a player's shot request: her combat target's unique id, -1 none
  uint8_t aimPointSet = 0;
  uint8_t flags[3] = {};  ///< the third is the critical flag (damage kind 3)
  uint8_t candidateFlag = 0;
  uint8_t dealsDamage = 1;
  uint8_t aimAtTarget = 0;
  int32_t launchMode = kLaunchStraight;
  float ballisticFloats[2] = {25.0f, 0.01f};
  int32_t ballisticWords[3] = {64, 4, 1};
  float ballisticTuning[5] = {20.0f, 1.0f, 0.5f, 15.0f, 1.0f};
  int32_t value3 = 0;
  InstanceHandle lockedTarget = {};
  int32_t aimMode = 2;
  uint8_t flag0 = 0;
  const void* threat = nullptr;        ///< none: the weapon data's default threat record
  const void* secondThreat = nullptr;  ///< none: the weapon data's default second record
  uint8_t flag1 = 0;
};

/// What a traced shot struck (a run-time record).
struct ShotHit {
  bool hit = false;
  Vector3 point = {};
  Vector3 direction = {};       ///< unit direction of the ray
  InstanceHandle instance = {};  ///< {0, 0}: the world or nothing
  int32_t group = -1;
  int32_t subGroup = -1;
  uint32_t surface = 0;
  float distance = 0.0f;  ///< from the shot's origin; the pellets' hit rank (nearer first)
};

/// The message a traced hitscan shot sends the firing instance and the shooter: the ray's
/// direction, then the hit point (the second vector, where a weapon moves its marker).
struct BulletStrikeNotice {
  Vector3 direction;
  Vector3 point;
  Instance* struck;
};

}  // namespace zyn
