#pragma once
// The small measures NPC population shares: squares and squared distances, the larger and
// smaller of two windows, a handle's instance while it lives, the unit an instance is in and
// the player nearest a point.
//
//   if (population::DistanceSquared(a, b) > population::Square(reach)) return;

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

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

/// The stream unit the instance is in now (0 without one).
inline uint16_t CurrentUnitOf(const zyn::Instance& instance) {
  const zyn::StreamComponent* stream = zyn::GetStreamComponent(&instance);
  return stream != nullptr ? stream->currentUnitId : 0;
}
/// The instance of the player nearest the point, or null.
inline zyn::Instance* NearestPlayerTo(const zyn::Vector3& point) {
  const zyn::Player* player = zyn::GetPlayerList().FindNearestPlayer(point);
  return player != nullptr ? player->instance : nullptr;
}

}  // namespace population
