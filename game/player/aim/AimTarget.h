#pragma once
// What the player keeps of her aim for the shot and the HUD: the point she aims at, where the
// aim ray hit and how far, the instance, group and part it hit. The combat object updates it
// each frame (UpdateAimTarget in the aim-target mode, else UpdateAimPoint).
//
//   zyn::UpdateAimTarget(aim, -1, &player.aimTarget);
//   shot.point = player.aimTarget.hitPoint;

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class WeaponAim;

struct AimTarget {
  Vector3 aimPoint = {};
  Vector3 farPoint = {};          ///< the camera's point 10000 units ahead
  Vector3 hitPoint = {};          ///< where the aim ray hit (the far point on a miss)
  float aimDistance = 0.0f;       ///< from the ray's start to the hit
  float cameraDistance = 0.0f;    ///< from the camera to the hit
  InstanceHandle aimedInstance{0, 0};
  int32_t aimedGroup = -1;        ///< its collision group, -1 for none
  Vector3 aimedPartPosition = {};
  InstanceHandle aimedPart{0, 0};
  int32_t aimedPartIndex = -1;
  Vector3 hitPosition = {};       ///< the hit point, or the ray's end on a miss
};

/// Her aim point: the replicated one when her network player has it, else 100 units ahead
/// of her chest along her facing (or her target markup's direction for types 1 and 9).
const Vector3& UpdateAimPoint(Instance& player, AimTarget* target);
/// The aim-target step: the aim query element's hit along the camera gives the aim and hit
/// points, the distances, the aimed instance and group, and her targets' nearest aimed part.
void UpdateAimTarget(WeaponAim& aim, int32_t element, AimTarget* target);

}  // namespace zyn
