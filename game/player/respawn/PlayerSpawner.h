#pragma once
// Births player instances and releases them again. A request waits in the spawner's queue
// until its objects are resident and its time has come; the shell processes the queue once
// a frame, and each created player announces "player_instance_added".
//
//   zyn::PlayerSpawner& spawner = zyn::GetPlayerSpawner();
//   zyn::PlayerSpawnRequest request;  request.objectId = id;  request.hasTransform = true; ...
//   int32_t serial = 0;
//   spawner.Enqueue(&serial, request);
//   per frame: spawner.ProcessQueue();
//   spawner.ReleaseInstance(hero);           // the instance goes at the next removal pass
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "game/player/respawn/PendingPlayer.h"

namespace zyn {

class Instance;
class Player;
struct IntroRecord;
struct StreamUnit;

/// A queued player: what to create, where, and when.
struct PlayerSpawnRequest {
  static constexpr uint8_t kPending = 1u << 0;
  uint8_t flags = 0;            ///< kPending: its objects were resident or asked for
  uint32_t dueTime = 0;         ///< game clock ms from which it may spawn
  uint32_t objectId = 0;        ///< the player object
  uint16_t unitId = 0;          ///< the stream unit of the new instance
  int32_t spawnWord = -1;       ///< passed on to the creation
  uint32_t networkHandle = 0;   ///< the player's replicated object, 0 for none
  bool hasTransform = false;    ///< position and rotation below are the placement
  const void* spawnRecord = nullptr;  ///< the network spawn point used without a transform
  const IntroRecord* startPlacement = nullptr;  ///< the start point she is queued at, null for none
  Vector3 position = {};
  Euler rotation = {0, 0, 0, kEulerOrderDefault};
  bool replaces = false;        ///< release `replaced` when this entry spawns
  bool waitForSpawn = false;    ///< a replacement keeps the old instance until it spawns
  InstanceHandle replaced{0, 0};
  int32_t serial = 0;           ///< 0: not assigned yet
  float delay = 0.0f;           ///< seconds from enqueueing to the due time
  PendingPlayer objects;        ///< the objects it waits for (the player object is added)
};

/// A request waiting to be queued: it moves on once `ready` is set, which the arrival of its
/// instance (when it names one) does.
struct StagedPlayerRequest {
  PlayerSpawnRequest request;
  bool ready = false;
  InstanceHandle instance{0, 0};  ///< the created instance it waits for; unset: none
};

/// What one pass over the queue did.
struct PlayerSpawnPass {
  uint32_t attempted = 0;
  uint32_t succeeded = 0;
  uint32_t networkReady = 0;
  bool checkpointTaken = false;
};

class PlayerSpawner {
 public:
  static constexpr const char* kPlayerAddedEvent = "player_instance_added";
  /// The object whose requests are pending at once, even before its load finishes.
  static constexpr const char* kPlayerModelName = "veskathandry";
  /// The reason a released player's record leaves the player-info list with.
  static constexpr uint32_t kReleaseReason = 3;

  /// Births the player instance of a loaded object in a unit at a placement; the new player,
  /// or null (object not loaded, birth refused, no player made). On the host her health timer
  /// takes the game rules' respawn protection (cleared without one); a replica's control input
  /// is stepped in update slot 0, mode 2; a local character is bound to this machine's record.
  Player* Spawn(uint32_t networkHandle, const Vector3& position, const Euler& rotation, uint32_t objectId,
                uint16_t unitId, int32_t spawnWord);
  /// Lets a player instance go: queued for removal (unless already dying), its record out of
  /// the player-info list offline, and out of the spawned set. Nothing for null or a
  /// non-player instance.
  void ReleaseInstance(Instance* instance);
  /// Queues a player that replaces `old`; the old instance goes now, or when the new one
  /// spawns when the request waits. The id is written to `out` (0 without an old instance).
  int32_t* QueueReplacement(int32_t* out, Instance* old, const PlayerSpawnRequest& request);
  /// Queues a request: due now + delay, given a serial when it has none, pending when its
  /// object is the player's own model or resident (else its load is asked for). The serial
  /// is written to `out` (0, not queued, without an object id).
  int32_t* Enqueue(int32_t* out, const PlayerSpawnRequest& request);
  /// Stages a request to be queued once its ready flag is set (or once `instance` arrives).
  void Stage(const PlayerSpawnRequest& request, bool ready, InstanceHandle instance = {0, 0});
  /// A created player instance arrived: the first staged request waiting for it is ready. For
  /// a network player, that player; otherwise the views are assigned again and null is
  /// returned, their result in `views` when given. Null for an instance without a player.
  Player* OnPlayerInstanceAdded(Instance* instance, int32_t* views = nullptr);
  /// The start point of the start unit for a start index: the start table's entry names the
  /// character object and its selector; the unit's placements of the "player" object stand in
  /// for a table, one entry each in placement order, naming the player's own model. The
  /// placement she starts at goes to `placement` when given. Both ids are -1 on failure (no
  /// start unit, no entry for the index, no placement to start at).
  bool FindStartPoint(int32_t index, int32_t* unitId, int32_t* objectId, Vector3* position, Euler* rotation,
                      const IntroRecord** placement = nullptr);
  /// The placement of the unit that a player starts at for the selector (`ChoosePlayerStart`):
  /// its position, and its rotation (only the heading when the placement turns about z only).
  /// False without the unit or a start placement in it.
  static bool ResolveStart(Vector3* position, Euler* rotation, uint32_t objectId, int32_t mode, int32_t unitId,
                           uint8_t selector);
  /// The per-frame pass: staged ready requests join the queue; due pending entries whose
  /// objects are resident spawn and leave it (a local player queued at a start point whose
  /// placement has a path rides it when the shell asks for start-path rides); missing objects
  /// are requested.
  PlayerSpawnPass ProcessQueue();
  /// True while an entry is not pending, waits for objects, or is not yet due.
  bool AnyNotReady() const;
  /// Both arrays emptied (the spawned set stays).
  void Clear();

  /// True when the instance was spawned here and not released since.
  bool WasSpawned(const Instance* instance) const;
  /// The next transform spawn restores its player from the level state.
  void SetFirstSpawn(bool on) { firstSpawn_ = on; }
  bool FirstSpawn() const { return firstSpawn_; }

  Array<PlayerSpawnRequest>& Queue() { return queue_; }
  Array<StagedPlayerRequest>& Staged() { return staged_; }

 private:
  // Creates the entry's player; counts a success only for the checkpoint path.
  Player* CreateFromEntry(const PlayerSpawnRequest& entry, bool* success);
  // True when every object of the entry is resident.
  static bool ObjectsLoaded(const PlayerSpawnRequest& entry);

  Array<StagedPlayerRequest> staged_;
  Array<PlayerSpawnRequest> queue_;
  Array<InstanceHandle> spawned_;
  bool firstSpawn_ = false;
};

/// The placement a player starts at in a unit: offline the unit's default start placement when
/// it has one; otherwise its placements of the "player" object, candidate [selector mod count]
/// (the network's own choice, for a non-zero network selector, is not made here). Null without
/// a unit or a candidate.
const IntroRecord* ChoosePlayerStart(const StreamUnit* unit, uint8_t selector, uint32_t networkSelector);

/// The spawner, made on first use.
PlayerSpawner& GetPlayerSpawner();
/// Restarts the spawn serials (a new game).
void ResetPlayerSpawnSerial();

}  // namespace zyn
