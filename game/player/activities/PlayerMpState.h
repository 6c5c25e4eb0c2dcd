#pragma once
// What a player keeps for her multiplayer activities: the friend she would spawn on and the
// last spawn-on-friend state announced, a pending spawn with its deadline, whether the spawn
// moved her camera, the last revive position, the carried-object word, and her follow object
// with the step counter that holds it back for two steps.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// The object that follows a downed or carried player: it moves only past 75 units.
struct PlayerFollow {
  static constexpr float kMoveDistance = 75.0f;
  Vector3 position = {};
  bool placed = false;  ///< false until it is first placed

  /// Moves to the position when it lies more than 75 units away (or when nowhere yet).
  void SetPosition(const Vector3& to) {
    const float dx = to.x - position.x, dy = to.y - position.y, dz = to.z - position.z;
    if (placed && dx * dx + dy * dy + dz * dz <= kMoveDistance * kMoveDistance) return;
    position = to;
    placed = true;
  }
  void Reset() { *this = PlayerFollow{}; }
};

struct PlayerMpState {
  InstanceHandle friendHandle{0, 0};  ///< the friend to spawn on; {0, 0}: none
  uint8_t spawnOnFriend = 0;          ///< the last state announced to the HUD
  uint8_t spawnPending = 0;
  uint8_t cameraMoved = 0;            ///< the spawn move carried her following camera
  uint32_t spawnDeadlineMs = 0;       ///< play clock at which a pending spawn ends
  Vector3 revivePosition = {};
  uint32_t carriedObject = 0;         ///< her carried-object word
  PlayerFollow follow;
  uint32_t followSteps = 0;
};

}  // namespace zyn
