#pragma once
// The getters of the player's facing goal, movement goals and accelerations, sense targets,
// world rotations and rope tug as her animation graph reads them, and the movement groups
// they share with the scalar movement getters. Each getter receives the variable's context
// {owner, symbol of the name read, controller 0} and switches on the symbol; angles handed
// to the graph are in degrees.
//
//   float angle = zyn::PlayerVars::GetFacingValue(&context);         // "player_facinggoal_angle"
//   zyn::Vector3 goal = zyn::PlayerVars::MoveWorldVector(player, symbol);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;

namespace PlayerVars {

/// The parts of a movement group's names, in binding order; the last is "speed" or "amount".
enum MovePart : int32_t { kMoveForward, kMoveRight, kMoveUp, kMoveVector, kMoveAngle, kMoveSpeed, kMovePartCount };
/// The eleven movement groups: the goals of each source, the actual total movement, the
/// jump-landing goal, and the accelerations of each source and in total.
inline constexpr int32_t kMoveGroupCount = 11;

/// The group and part of a movement name; false for any other symbol.
bool FindMoveName(uint16_t symbol, int32_t* group, int32_t* part);
/// The group's world vector (zero for a group out of range).
Vector3 MoveGroupWorldVector(const Player& player, int32_t group);
/// A world vector in the frame of the owner's world matrix: (v . row 0, v . row 1, v . row 2).
Vector3 ToOwnerFrame(const Instance& owner, const Vector3& v);

/// The ten facing-goal and facing-speed floats; 0 for any other name.
float GetFacingValue(void* context);
/// "player_facinggoal_axis_vector": the owner's and the goal's matching rows, dotted.
const float* GetFacingAxisVector(float* out, void* context);
/// A movement group's vector in her frame, by any of its names; zero for other names.
const float* GetMoveVector(float* out, void* context);
/// A movement group's world vector, by any of its names; zero for other names.
const float* GetMoveWorldVector(float* out, void* context);
/// The height difference, distance and elevation of her melee (sense 1) and ranged (sense 0)
/// sense targets; without a target 0, 100000000 and 0.
float GetSenseTargetValue(void* context);
/// Her rotation, her jump target's rotation, her attached markup's rotation about z; other
/// names leave `out`.
const float* GetRotation(float* out, void* context);
/// The pitch from her to the instance her rope tugs at, in degrees; 0 without one.
float GetRopeTugElevation(void* context);

}  // namespace PlayerVars

}  // namespace zyn
