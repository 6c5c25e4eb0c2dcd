#pragma once
// The payload of "evVN9PrototypeSyncAnim": an animation command to run on the player's first
// layer and where, in world space, its root should stand at the target time. A runtime record
// handed by address, never stored.
//
//   zyn::SyncAnimMessage m{record, 0, animationId, position, {0, 0, heading, 0}, startMs, targetMs};
//   player.combat->TakeSyncAnimTarget(m);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct SyncAnimMessage {
  const void* animationRecord = nullptr;  ///< the command's data
  uint16_t commandKind = 0;               ///< as StateAnimLayer::ExecuteCommand takes it
  int16_t commandArgument = 0;
  Vector3 position = {};
  Vector3 rotation = {};  ///< Euler angles (radians)
  float startTime = 0.0f;   ///< game clock, ms
  float targetTime = 0.0f;  ///< game clock, ms
};

}  // namespace zyn
