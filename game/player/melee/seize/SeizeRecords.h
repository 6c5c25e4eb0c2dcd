#pragma once
// The run-time records of a seize: one participant per character and one session per seize
// (used in the attacker's record, read by the defender through its partner). A character's
// pair lives with it: a player's at the end of her activity record, an NPC's in its melee
// state. Never stored, loaded or sent: pointers are pointer-sized.
//
//   zyn::SeizeParticipant* p = zyn::GetSeizeParticipant(character);
//   if (zyn::IsSeizeInProgress(character)) ...

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

struct SeizeMove;
struct SeizeSide;
struct SeizePlacementSide;

enum class SeizeState : int32_t {
  kIdle = 0,
  kStarting = 1,
  kStruggle = 3,
  kHitZero = 4,
  kHitMax = 5,
  kWaiting = 6,
  kAborted = 7,
  kTimeUp = 8,
  kDetached = 9,
  kDecided = 10,
};

enum class SeizeGoalStatus : int32_t { kNone = 0, kWon = 1, kLost = 2, kDraw = 3, kKilled = 4 };

struct SeizeParticipant {
  uint8_t inputTriggered = 0;  ///< a stick flick fired in this frame's input pass
  uint8_t attacker = 0;        ///< the character is the attacker of its seize
  uint8_t startFailed = 0;
  uint8_t timedOut = 0;
  InstanceHandle partner = {};
  uint32_t tapCooldownEnd = 0;  ///< game clock ms: taps before it are not applied
  uint32_t timedInputNext = 0;  ///< game clock ms of the next continuous or drain step
  void* rumbleEffect = nullptr;
  uint32_t rumbleId = 0;
  std::vector<uint32_t> recentTaps;  ///< expiry times (game clock ms) of taps in the last second
  int32_t inputUpdates = 0;
  float lastStickValue = 0.0f;  ///< the axis value that last fired a flick
  uint8_t killedByMoveDamage = 0;
  SeizeGoalStatus goal = SeizeGoalStatus::kNone;
  const SeizeSide* side = nullptr;
  InstanceHandle linked = {};
  const SeizePlacementSide* placementSide = nullptr;
  uint8_t replicaBound = 0;  ///< an NPC attacker bound to its replicated seize
};

struct SeizeSession {
  /// The end of the struggle in the start-time base. Kept whole: a low word compared
  /// sign-extended would time every move out at once once that base passes 2^31 ms.
  int64_t endTime = 0;
  int32_t beginTime = 0;   ///< game clock ms: the struggle begins once the clock passes it
  uint32_t checkTime = 0;  ///< game clock ms: the outcome is checked from it on
  float meter = 0.0f;
  SeizeState state = SeizeState::kIdle;
  const SeizeMove* move = nullptr;
  uint64_t startTime = 0;  ///< network time online, the game clock offline
  int32_t updates = 0;     ///< meter updates run
  InstanceHandle linked = {};
  float pendingMeter = 0.0f;  ///< added by the animation's seize logic, committed by the meter
  int32_t pendingMode = 0;    ///< 1 dropped outside the struggle, 2 also taken while starting
};

/// A character's pair: its participant, then its session.
struct SeizeRecord {
  SeizeParticipant participant;
  SeizeSession session;
};

}  // namespace zyn
