#pragma once
// The physics push: an instance message asking its target to take an impulse, force or
// torque at a point (a ragdoll answers it). Runtime only; a zero vector means "none".

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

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

}  // namespace zyn
