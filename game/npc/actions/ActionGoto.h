#pragma once
// The action with which an NPC walks or runs to a point or an instance until it stands within
// a distance band of it: it backs away when too close, leads a moving target, faces its
// target while it moves when near enough, may end early on sight of its target, and settles
// facing the target when asked. Its requirement (a GOAP::MoveRequirement) is read afresh at
// every call, so what other steps write into it is seen. A move to a cover point
// (`MarkupDestination`) leaves the NPC's current cover with its exit animation, reserves the
// point, walks into the point's own band, plays its enter animation and settles in cover.
//
//   step begins:   Action_Goto* go = new Action_Goto(plan, step, actionIndex);   // the kind table's row
//   go->Start();   then every frame go->Update(dt) until it gives 1 (done) or 2 (failed)

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/world/WorldPoint.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/markers/PassagePoints.h"

class GoapAgent;
struct GoapPlanStep;
namespace zyn {
struct CoverPoint;
}

class Action_Goto : public GOAP::Action {
 public:
  // Bits of `gotoFlags`.
  static constexpr uint8_t kBackingAway = 1u << 0;
  static constexpr uint8_t kMoveIssued = 1u << 1;
  static constexpr uint8_t kTicketPending = 1u << 3;
  static constexpr uint8_t kCoverReached = 1u << 4;
  static constexpr uint8_t kCloseStart = 1u << 5;
  static constexpr uint8_t kFacingTarget = 1u << 6;
  static constexpr uint8_t kSliding = 1u << 7;
  /// Phases of the move.
  static constexpr int32_t kLeaveCover = 0, kSlide = 1, kMoving = 2, kArrived = 3, kEnterCover = 4;
  /// The area search around a destination.
  static constexpr float kAreaSearchRange = 1000.0f;
  /// A retreat point lies this many back-away distances behind the NPC.
  static constexpr float kRetreatFactor = 1.5f;

  /// The action-kind table's precondition of row 2: whether a walk can bring the NPC into the
  /// wanted band; adds the distance cost to `cost`.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);
  /// The row's factory.

  Action_Goto(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// Gives back what the move took: the move order stopped, the speed factor 1, the
  /// repulsor on again, the squad followed again, the destination unlinked.
  ~Action_Goto() override;

  /// 0 running, 1 already there, 2 failed.
  int32_t Start() override;
  /// 0 running, 1 done, 2 failed (a failure with `SoftFailure` reports 1).
  int32_t Update(float dt) override;
  /// 0.95 of the base, plus the distance cost beyond the arrival radius.
  float GetCost(float baseCost) override;

  /// The per-frame move step: destination, arrival, backing away, engaging on sight, facing,
  /// speed and the move order. 0 running, 1 done, 2 failed.
  int32_t UpdateMove(NpcComponent& npc, float dt);

  int32_t Phase() const { return phase_; }
  uint8_t Flags() const { return gotoFlags_; }
  const zyn::WorldPoint& Destination() const { return destination_; }
  uint32_t SightSince() const { return sightSince_; }

 private:
  /// The requirement this action serves, read afresh.
  GOAP::MoveRequirement& Requirement() const;
  NpcComponent* Npc() const;
  /// `failed` reported as 1 under `SoftFailure`, else 2.
  int32_t Fail() const;
  /// The phases other than moving; 0 while the approach goes on.
  int32_t UpdateApproach(NpcComponent& npc, float dt);
  /// Phase 4: without a cover point done; with one, the point taken (refused while another
  /// fighter stands at it), its enter animation played and the NPC settled in cover.
  int32_t EnterCoverPoint(NpcComponent& npc, const zyn::CoverPoint* cover, bool done);
  /// Starts a cover animation request; `phaseResult` unless it failed twice in a row.
  int32_t StartCoverAnimation(NpcComponent& npc, int32_t command, int32_t phaseResult);
  /// The teardown's cover step: a point only reserved is let go, a cover not yet reached left
  /// with the reuse penalty, the approach reference cleared.
  void ReleaseCover(NpcComponent& npc);
  /// The event a cover move starts with, by the plan's goal.
  const char* CoverMoveEvent(const NpcComponent& npc) const;
  /// Faces the target once arrived (phase 3); 0 while turning, 1 once done.
  int32_t UpdateArrival(NpcComponent& npc, float dt);
  /// Whether the target instance, live and unless `FixedPosition`, charges at the NPC.
  bool TargetCharges(NpcComponent& npc) const;
  /// The arrival radius: the band's outer edge, shrunk while the target charges.
  float ArrivalRadius(NpcComponent& npc) const;
  /// Sight from the NPC to `target` (aimed at `aim` when given) with the move's options.
  bool Sees(NpcComponent& npc, zyn::Instance* target, const zyn::Vector3* aim, uint8_t options) const;
  /// Decides arrival and engagement within the band; 0 keeps moving, 1 arrived, 2 failed.
  /// `area` and `goal` are the destination's; with `CheckDirectPath` a short enough path there
  /// is needed too.
  int32_t ArrivalDecision(NpcComponent& npc, zyn::Instance* target, const bfx::AreaHandle& area,
                          const zyn::Vector3& goal, float distSq, bool arrivedMover);
  /// Chooses whether to face the attention instance while moving; returns the run and walk
  /// flags and the speed factor. Near a closed cover it runs in facing nothing.
  void ChooseFacing(NpcComponent& npc, zyn::Instance* target, const zyn::Vector3& goal, float distSq, bool closedCover,
                    bool* run, bool* walk, float* speedScale);
  void SetDestination(const zyn::Vector3& point) { destination_.Set(point.x, point.y, point.z); }
  /// Lets the reserved passage point go.
  void ReleasePassage(NpcComponent& npc);
  /// The move target through a passage point: the held one while it still lies on the way to
  /// `goal`, else a newly reserved one (none while backing away), else `goal` itself.
  zyn::Vector3 ThroughPassage(NpcComponent& npc, const zyn::Vector3& goal, bool backing);
  zyn::Vector3 DestinationPoint() const { return {destination_.x, destination_.y, destination_.z, 0.0f}; }

  zyn::WorldPoint destination_;
  int32_t commandFailures_ = 0;
  uint32_t replanAt_ = 0;  ///< game milliseconds at which the next move order goes out
  NpcRequestSlot ticket_;
  int32_t phase_ = kLeaveCover;
  uint32_t sightSince_ = 0;
  uint8_t gotoFlags_ = 0;
  NpcPassageRef passage_;  ///< the passage point reserved on the way; none: -1, -1
};

/// The cover point a requirement walks to (`MarkupDestination`): its reference (none without
/// the flag) and its record (null when the flag is clear or the point is gone).
NpcCoverRef GotoCoverRef(const GOAP::MoveRequirement& r);
zyn::CoverPoint* GotoCoverPoint(const GOAP::MoveRequirement& r);

/// Stops the NPC's move order: the order superseded, the mover told to stop.
void StopNpcMoveOrder(NpcComponent& npc);
/// Lets a paused NPC move again: its move order resumed and its mover running (nothing without
/// a mover or when it may move already).
void SwitchMoverToMoving(NpcComponent& npc);
/// Whether the NPC may face something while it moves at its present speed.
bool NpcMayFaceWhileMoving(const NpcComponent& npc);
/// The NPC stops facing a point and faces along its movement again.
void StopNpcFacing(NpcComponent& npc);
/// The movement actions' speed factor back to 1 (re-applied only when it changes).
void RestoreNpcSpeedFactor(NpcComponent& npc);
/// A movement precondition's flight choice, the wanted value of the step's second requirement:
/// only by flight, or any way (nothing without a step being built).
void StoreStepFlightChoice(GoapPlanStep* step, bool fly);
