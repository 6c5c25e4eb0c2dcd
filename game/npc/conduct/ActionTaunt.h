#pragma once
// The taunt (row 6 of the action-kind table): the NPC walks into its taunt band around a
// player or an active NPC (the wanted effect's subject), faces it and taunts it for its
// definition's number of performances, with the battle conductor's taunt slot and its squad's
// leave. A subject lying on the ground (its up axis turned more than 45 degrees from the
// NPC's) is not taunted.
//
//   auto* taunt = new Action_Taunt(plan, step, actionIndex);
//   taunt->Start();   then every frame taunt->Update(dt) until it gives 1 or 2

#include "game/npc/conduct/PerformanceAction.h"

class Action_Taunt final : public PerformanceAction {
 public:
  /// The battle conductor's slot type of taunts.
  static constexpr int32_t kTauntSlot = 9;

  /// Not from a cover spot that forbids taunts; a live player or active NPC; the conductor's
  /// slot free; the subject in view and within reach (on the navigation beyond the band); the
  /// squad's leave; then the walk into the band (requirement 0) facing it, in sight at the end.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_Taunt(GoapPlan& plan, uint8_t step, int32_t actionIndex) : PerformanceAction(plan, step, actionIndex) {}

  /// Nothing to do when an earlier step begins.
  int32_t OnEvent(int32_t) override { return kRunning; }

 protected:
  Tuning KindTuning(const NpcData& data) const override;
  /// The slot taken and given back, the squad's leave, the band's end and an upright subject.
  int32_t CheckStart(NpcComponent& npc, zyn::Instance& subject) override;
  /// Done once its squad moves on: not holding, its move order under way while it stands.
  bool EndsEarly(NpcComponent& npc) override;
};
