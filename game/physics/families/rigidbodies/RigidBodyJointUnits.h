#pragma once
// Which axes of a rigid-body object's joint are angular (degrees in messages and answers)
// and which linear, by the joint's physics kind; the message setters and the query readouts
// share the one rule.

#include <cstdint>

#include "engine/instance/FrameTimeScale.h"

namespace zyn {

enum class JointAxisUnit : uint8_t { kNone, kLinear, kAngular };

/// Degrees to radians.
inline constexpr float kRigidBodyDegree = 0.017453292f;
/// Degrees per second to radians per 30 Hz frame.
inline constexpr float kRigidBodyDegreePerSecond = 0.00058177643f;
/// Per second to per 30 Hz frame.
inline constexpr float kRigidBodyPerSecond = FrameTimeScale::kSecondsPerFrame;

/// The unit of axis 0-2 of a joint kind; kNone for kinds without message axes (and axes
/// above 2).
JointAxisUnit RigidBodyJointAxisUnit(uint8_t kind, int32_t axis);

}  // namespace zyn
