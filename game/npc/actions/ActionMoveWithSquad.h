#pragma once
// The action with which a squad member keeps its place in the squad's formation: it walks to
// the slot the squad hands it (a better free one when its own is far), through passage points
// on the way, faces the squad's target while it moves when near enough, and paces itself
// against the others: slower behind lower ranks of a mixed squad, faster when it lags behind
// the point member. The point member gets its own path-sharing value for as long as it is one.
// The action ends when the move ends (done within the in-place distance of the slot), and
// fails once the NPC no longer follows its squad.
//
//   auto* keep = new Action_MoveWithSquad(plan, step, actionIndex);   // the kind table's row 9
//   keep->Start();   then every frame keep->Update(dt) until it gives 1 (in place) or 2

#include <cstdint>

#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/markers/PassagePoints.h"

class GoapAgent;
class Squad;
struct GoapActionParams;

class Action_MoveWithSquad : public GOAP::Action {
 public:
  /// Stages of the move: the pre-move slide, the slide done, moving.
  static constexpr int32_t kSlide = 0, kSlid = 1, kMoving = 2;
  /// The slot is chosen again at most this often (ms).
  static constexpr uint32_t kSlotCheckMs = 330;

  /// The action-kind table's precondition of row 9: a walking member on the mesh that is not
  /// in its place, whose slot is reachable as its flight choice says, that is not held in
  /// cover near it and not turned away from its target when it may not face while moving.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_MoveWithSquad(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// Gives back the slide, the point member's path-sharing value, the passage point, the move
  /// order and the speed factor.
  ~Action_MoveWithSquad() override;

  /// 0, or 2 when the NPC has no squad or the squad will not be followed.
  int32_t Start() override;
  /// 0 running, 1 in place, 2 failed.
  int32_t Update(float dt) override;

  /// The facing and speed of a following member: the target faced while it is near and ahead
  /// (or, in the waiting approach, while the squad is engaged), the speed paced against the
  /// squad. Returns whether the NPC faces its target.
  static bool UpdateFormation(NpcComponent& npc, Squad& squad);

  int32_t Stage() const { return stage_; }
  uint32_t NextSlotCheck() const { return nextSlotCheck_; }
  const NpcPassageRef& Passage() const { return passage_; }
  bool PointMode() const { return pointMode_ != 0; }

 private:
  NpcComponent* Npc() const;
  /// The point member's path-sharing value on (`on`) or the saved one back.
  void ApplyPointMode(NpcComponent& npc, bool on);
  /// Steps 4 and 5 of the update: the passage point and the move order; whether the move is
  /// done (`arrived` with no passage point held or reserved).
  bool UpdatePassageAndMove(NpcComponent& npc, bool arrived);

  NpcPassageRef passage_;  ///< the passage point reserved on the way; none: -1, -1
  uint32_t nextSlotCheck_ = 0;
  uint32_t stuckSince_ = 0;  ///< game ms; 0: not stuck
  float savedMoverSpeedValue_ = 0.0f;
  int32_t stage_ = kSlide;
  uint8_t sliding_ = 0;
  uint8_t pointMode_ = 0;
};
