#pragma once
// The action with which an NPC walks its waypoint set: to each waypoint in the set's order,
// stopping by the waypoint's chance to turn to its orientation, play animations from its list
// and wait, then on to the next one (a looping set never ends, a one-shot set ends after its
// last waypoint). The NPC keeps the set and where it is on it, so that a walk interrupted by
// another action resumes where it stopped. Its requirement is a GOAP::WaypointRequirement.
//
//   auto* walk = new Action_FollowWaypoints(plan, step, actionIndex);   // the kind table's row
//   walk->Start();   then every frame walk->Update(dt) until it gives 1 (set done) or 2

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class GoapAgent;
namespace zyn {
struct WaypointSet;
struct WaypointPoint;
}

class Action_FollowWaypoints : public GOAP::Action {
 public:
  /// Phases of the walk.
  static constexpr int32_t kGo = 0, kWalking = 1, kAtWaypoint = 2, kNextWaypoint = 3, kFinished = 4;

  /// The action-kind table's precondition of row 8: the set exists, no threat bars it, and a
  /// waypoint to walk to remains.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_FollowWaypoints(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// Lets go of the set: its use count, its assignments, the walk itself once it finished or
  /// was assigned here.
  ~Action_FollowWaypoints() override;

  /// 0, or 2 when the NPC does not walk the requirement's set.
  int32_t Start() override;
  /// 0 running, 1 the set is done, 2 failed.
  int32_t Update(float dt) override;

  int32_t Phase() const { return phase_; }
  int32_t AnimationsPlayed() const { return animationsPlayed_; }
  int32_t LastAnimation() const { return lastAnimation_; }
  uint32_t WaitUntil() const { return waitUntil_; }

 private:
  const GOAP::WaypointRequirement& Requirement() const;
  NpcComponent* Npc() const;
  /// Phase 2: the turn, the animations and the wait of a stop; `result` may become 2.
  bool UpdateStop(NpcComponent& npc, const zyn::WaypointPoint& point, const zyn::WaypointSet& set, int32_t index,
                  float dt, int32_t* result);
  /// Starts the next animation of the stop; false when its command did not start.
  bool PlayAnimation(NpcComponent& npc, const zyn::WaypointPoint& point);
  int32_t TicketStatus() const;

  NpcRequestSlot ticket_;
  int32_t phase_ = kGo;
  zyn::Euler stopOrientation_ = {};
  int32_t lastAnimation_ = -1;
  int32_t animationsPlayed_ = 0;
  uint32_t waitUntil_ = 0;  ///< game milliseconds; 0: no wait limit
  uint8_t orientationReady_ = 0;
  uint8_t setVariablesApplied_ = 0;
};

/// The index of the next animation of a stop after `last` (-1: none yet) in the waypoint's
/// list: 0 for a list of one or none, the one after it (wrapping) in order, else a random one
/// other than `last`.
int32_t NextStopAnimation(const zyn::WaypointPoint& point, int32_t last);

/// Whether the NPC stands at the point by its waypoint tuning: within the near radius for
/// arrival kind 1, the far one otherwise; with a height tolerance, counted horizontally and at
/// most that far above the point.
bool NpcAtWaypoint(const NpcComponent& npc, const zyn::Vector3& point, int32_t arrivalKind);
