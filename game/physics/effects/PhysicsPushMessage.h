#pragma once
// The physics push: an instance message asking its target to take an impulse, force or
// torque at a point (a ragdoll and a weapon answer it). Runtime only; a zero vector means
// "none".
//
//   zyn::ApplyPhysicsPush(*body, *static_cast<const zyn::PhysicsPushMessage*>(data));

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class PhysicsBody;

inline constexpr uint32_t kPhysicsPushMessage = 0xEC230967u;

struct PhysicsPushMessage {
  Vector3 point;
  Vector3 impulse;
  Vector3 force;
  Vector3 torque;
  Instance* source;
  uint32_t word;
  uint32_t zero;
};

/// Wakes the body and applies each part of the push that is not near zero: the impulse and the
/// force at the point (a near-zero point is the body's position), and the torque.
void ApplyPhysicsPush(PhysicsBody& body, const PhysicsPushMessage& push);

}  // namespace zyn
