#pragma once
// The game-side state of a replicated player's remote calls: its revive partners, the
// interaction and respawn requests it waits on, the respawn it was given and who killed it
// last. Kept on every station's copy; nothing of it is replicated.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct NetPlayerCallState {
  /// The kill kind before any kill.
  static constexpr int8_t kNoKillKind = -1;

  uint32_t reviveTarget = 0;   ///< handle of the replicated player she revives; 0 none
  uint32_t revivorHandle = 0;  ///< handle of the replicated player reviving her; 0 none
  bool reviveCompleted = false;
  bool interactPending = false;  ///< a request sent from here awaits its answer
  bool respawnRequested = false;
  uint32_t respawnFriend = 0;    ///< handle of the replicated player to spawn on; 0 none
  bool respawnPending = false;   ///< a respawn arrived and was not yet ended by a death
  Vector3 respawnPosition = {};
  Euler respawnRotation = {};
  int32_t respawnUnitId = 0;
  uint32_t killerInfoHandle = 0;  ///< the killer's player-info; 0 none
  int8_t killKind = kNoKillKind;
  bool killerAvenged = true;
  /// The replicated enemy flag the combat object last took (-1: none yet).
  int8_t takenEnemyFlag = -1;
};

}  // namespace zyn
