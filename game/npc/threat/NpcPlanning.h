#pragma once
// What the threat record and the stimuli ask of the NPC's AI controller: a re-plan when the
// threat state changes, and the delay before it reacts to what it heard. The AI controller's
// planning step fills it when it lands; the least planner has no plan to redo and no delay to
// keep, so it does nothing.
//
//   GetNpcPlanning().RequestReplan(npc, false, "Threat State Changed");

#include "engine/core/statics/Service.h"

class NpcComponent;

class NpcPlanning {
 public:
  virtual ~NpcPlanning() = default;
  /// Asks the NPC's planner to choose its plan again (`urgent`: at once), naming why.
  virtual void RequestReplan(NpcComponent& npc, bool urgent, const char* reason) = 0;
  /// Raises the controller's reaction delay to at least `seconds`.
  virtual void RaiseReactionDelay(NpcComponent& npc, float seconds) = 0;
  /// Drops the controller's reaction delay, so it acts on a sighted enemy at once.
  virtual void ClearReactionDelay(NpcComponent& npc) = 0;
};

class LeastNpcPlanning final : public NpcPlanning {
 public:
  void RequestReplan(NpcComponent&, bool, const char*) override {}
  void RaiseReactionDelay(NpcComponent&, float) override {}
  void ClearReactionDelay(NpcComponent&) override {}
};

zyn::ServiceSlot<NpcPlanning>& NpcPlanningSlot();
inline NpcPlanning& GetNpcPlanning() { return NpcPlanningSlot().Get(); }
