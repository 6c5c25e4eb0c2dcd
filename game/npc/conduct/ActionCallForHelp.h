#pragma once
// The call for help (row 28 of the action-kind table): the NPC stands and shouts about a
// hostile (the wanted effect's subject) for its definition's number of performances; when it
// ends, however it ends, it raises the alarm about its attack target unless it called within
// the last 7.5 s. Creating one holds every other call back for 2 s.
//
//   auto* call = new Action_CallForHelp(plan, step, actionIndex);
//   call->Start();   then every frame call->Update(dt) until it gives 1 or 2

#include "game/npc/conduct/PerformanceAction.h"

class Action_CallForHelp final : public PerformanceAction {
 public:
  /// No NPC calls again for this long after one begins.
  static constexpr uint32_t kCallSpacingMs = 2000;
  /// An NPC's alarms lie at least this far apart.
  static constexpr uint32_t kAlarmSpacingMs = 7500;

  /// Past the battle conductor's alarm, with a live subject.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  /// Holds the other calls back for kCallSpacingMs.
  Action_CallForHelp(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The alarm (at most one per kAlarmSpacingMs), then the common end and the pair's bar.
  ~Action_CallForHelp() override;

 protected:
  Tuning KindTuning(const NpcData& data) const override;
  int32_t CheckStart(NpcComponent&, zyn::Instance&) override { return kRunning; }
  int32_t Finish(const Tuning&) override { return kDone; }
  bool FacesSubject() const override { return false; }
  int32_t EndedStatus(int32_t) const override { return kFailed; }
};
