#pragma once
// Setting and reading an instance's rotation and position the way the rest of the game
// expects them: rotations are stored back as order-21 Euler angles (which normalises them),
// and position changes go through the world's instance move.
//
//   zyn::SetInstanceRotationFromQuaternion(crate, aim);
//   zyn::SetInstancePosition(crate, spawnPoint);       // previous position recorded
//   zyn::Euler heading = zyn::GetInstanceHeadingAngles(crate);

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The rotation's order-21 matrix decomposed again into default-order angles.
Euler GetInstanceHeadingAngles(const Instance& instance);
/// The rotation becomes the quaternion's angles in order 21.
void SetInstanceRotationFromQuaternion(Instance& instance, const Quaternion& rotation);
/// The rotation becomes the (default-order) angles' matrix read back in order 21.
void SetInstanceRotationFromEuler(Instance& instance, const Euler& angles);
/// Moves the instance with a full update, recording the previous position.
void SetInstancePosition(Instance& instance, const Vector3& position);
/// The same without recording.
void MoveInstancePosition(Instance& instance, const Vector3& position);
/// The cloth component's frame update at the frame's time step.
void UpdateInstanceCloth(Instance& instance);
/// UpdateInstanceCloth for every instance in used-list order, unless the world is frozen.
void UpdateAllInstanceCloth();

}  // namespace zyn
