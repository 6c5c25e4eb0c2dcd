#pragma once
// The small measures NPC population shares: squares and squared distances, the larger and
// smaller of two windows, and a handle's instance while it lives.
//
//   if (population::DistanceSquared(a, b) > population::Square(reach)) return;

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace population {

inline float Square(float value) { return value * value; }
inline float Larger(float a, float b) { return a > b ? a : b; }
inline float Smaller(float a, float b) { return a < b ? a : b; }
inline float DistanceSquared(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}
/// The handle's instance unless it is gone or being removed.
inline zyn::Instance* LiveInstance(zyn::InstanceHandle handle) {
  zyn::Instance* instance = zyn::GetInstance(handle);
  return instance != nullptr && !instance->IsDying() ? instance : nullptr;
}

}  // namespace population
