#pragma once
// The world's per-frame trigger pass: every registered plane and volume is tested against
// the players, the activators and the members of its trigger groups; crossings call plane
// events at once, volume results are queued as trigger events (holding references on the
// script handles they name) and delivered after the pass, with team occupancy and the
// listeners' memo.
//
//   zyn::UpdateWorldInstances();         // the shell update's first step (world layer)
//   zyn::RequestTriggerRefresh();        // a player placed anew: occupancy is recorded again

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct TriggerPlane;

/// Event kinds.
enum TriggerEventKind : uint32_t {
  kActivatorEntered = 0, kActivatorLeft = 1, kMemberEntered = 2, kMemberLeft = 3, kPlayerEntered = 4,
  kPlayerLeft = 5, kOutOfPlayEntered = 6, kOutOfPlayLeft = 7, kGroupIn = 8, kGroupOut = 9,
};
/// Volume script events beyond kinds 0-5.
inline constexpr uint32_t kTeamOccupancyEvent = 6;
/// A plane crossing's sides.
inline constexpr uint32_t kPlaneOrange = 0;
inline constexpr uint32_t kPlaneBlue = 1;

/// The sphere swept by the instance's probe point (0, 0, objectTuning in its frame) this
/// frame, and the two points (the previous one where it was teleported from, if it was).
struct TriggerSubjectSample {
  Vector3 centre;
  float radius;
  Vector3 previousPoint;
  Vector3 currentPoint;
};
TriggerSubjectSample SampleTriggerSubject(const Instance& instance);

/// Whether the instance's probe crossed the plane's rectangle this frame; `side` gets
/// kPlaneBlue or kPlaneOrange. The sphere test (the instance's movement sphere against
/// centre / radius) runs unless skipped; a teleported instance never crosses.
bool TestTriggerPlaneCrossing(const Instance& instance, const TriggerPlane& plane, uint32_t* side,
                              const Vector3& centre, float radius, bool skipSphereTest);

/// The memo of an instance for a volume's listener key: its entry made when missing, then
/// `inside`, `entered` or `left` set for results 1, 2, 3.
void RecordTriggerMemo(const Instance& instance, uint32_t listenerKey, uint32_t result);

/// Team occupancy records are reserved for this many at game start.
void ReserveTeamOccupancyQueue(uint32_t count);
/// The next volume pass records team occupancy.
void RequestTriggerRefresh();

/// The pass.
void UpdateWorldInstances();

/// What the passes have done since start-up (or the last reset): enough to show in a log
/// that the triggers saw instances come and go.
struct TriggerPassCounts {
  uint32_t passes = 0;
  uint32_t entered = 0;    ///< volume events of an instance coming in (kinds 0, 2, 4, 6, 8)
  uint32_t left = 0;       ///< volume events of an instance going out (kinds 1, 3, 5, 7, 9)
  uint32_t crossings = 0;  ///< plane events raised
};
const TriggerPassCounts& GetTriggerPassCounts();
void ResetTriggerPassCounts();

}  // namespace zyn
