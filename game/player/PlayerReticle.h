#pragma once
// What a player's reticle names: an instance and the value the aim gave it. A player keeps
// two, the target she locked and the one the reticle falls back to while the lock names
// nothing live (Player::GetReticleTarget).

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

struct PlayerReticleRecord {
  InstanceHandle handle = {0, 0};
  float value = 0.0f;
};

}  // namespace zyn
