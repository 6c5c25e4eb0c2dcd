#pragma once
// The action with which a squad member that has strayed from its squad goes back to it: it
// walks to the squad object, ordering the move anew once a second as the squad moves on,
// until it is near enough to follow the squad (or nearer its slot than the squad object),
// and then follows it. A finished move that did not bring it there, or a stuck one, fails the
// action and keeps the planner from it for a while.
//
//   auto* back = new Action_JoinSquad(plan, step, actionIndex);   // the kind table's row 10
//   back->Start();   then every frame back->Update(dt) until it gives 1 (following) or 2

#include <cstdint>

#include "engine/world/WorldPoint.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"

class GoapAgent;
struct GoapActionParams;

class Action_JoinSquad : public GOAP::Action {
 public:
  /// Stages of the approach: the pre-move slide, the slide done, moving.
  static constexpr int32_t kSlide = 0, kSlid = 1, kMoving = 2;
  /// The move order goes out anew this often (ms).
  static constexpr uint32_t kReorderMs = 1000;

  /// The action-kind table's precondition of row 10: a walking member on the mesh that its
  /// squad knows and that does not follow it yet; beyond the join distance its flight choice
  /// must not end in a landing and cover near the squad object holds it back.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_JoinSquad(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// Gives back the slide (unless the join was completed), the move order, the speed factor
  /// and the squad's tracked position.
  ~Action_JoinSquad() override;

  /// 1 when already near enough the squad, 0 while on the way, 2 without a squad.
  int32_t Start() override;
  /// 0 running, 1 following the squad, 2 failed.
  int32_t Update(float dt) override;

  /// The approach: 2 without a squad or when already following; 1 once within following range
  /// (following from now); else in the moving stage the move order every second; 0.
  int32_t UpdateApproach(NpcComponent& npc, float dt);

  int32_t Stage() const { return stage_; }
  uint32_t NextMoveTime() const { return nextMoveTime_; }
  bool WalkSet() const { return walkSet_ != 0; }
  zyn::Vector3 SquadPosition() const { return {squadPosition_.x, squadPosition_.y, squadPosition_.z, 0.0f}; }

 private:
  NpcComponent* Npc() const;
  void KeepSquadPosition(const zyn::Vector3& at) { squadPosition_.Set(at.x, at.y, at.z); }

  zyn::WorldPoint squadPosition_;  ///< the squad object's position at the last move order
  uint32_t nextMoveTime_ = 0;
  uint32_t stuckSince_ = 0;  ///< game ms; 0: not stuck
  int32_t stage_ = kSlide;
  uint8_t sliding_ = 0;
  uint8_t walkSet_ = 0;    ///< the action set the NPC's gait to walk
  uint8_t completed_ = 0;  ///< the NPC reached following range
};
