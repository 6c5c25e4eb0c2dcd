#pragma once
// What the threat record, the stimuli and the NPC's services ask of its AI controller: a
// re-plan when the threat state (or the NPC's situation) changes, and the delay before it
// reacts to what it heard. The controller answers it (controller/ControllerNpcPlanning.cpp);
// tests put a recording fake in its place.
//
//   GetNpcPlanning().RequestReplan(npc, false, "Threat State Changed");

#include "engine/core/statics/Service.h"

class NpcComponent;

class NpcPlanning {
 public:
  virtual ~NpcPlanning() = default;
  /// Asks the NPC's planner to choose its plan again, naming why: unless `force`, not while
  /// the NPC's first used object keeps it busy or its step may not be interrupted.
  virtual void RequestReplan(NpcComponent& npc, bool force, const char* reason) = 0;
  /// Raises the controller's reaction delay to at least `seconds`.
  virtual void RaiseReactionDelay(NpcComponent& npc, float seconds) = 0;
  /// Drops the controller's reaction delay, so it acts on a sighted enemy at once.
  virtual void ClearReactionDelay(NpcComponent& npc) = 0;
};

zyn::ServiceSlot<NpcPlanning>& NpcPlanningSlot();
inline NpcPlanning& GetNpcPlanning() { return NpcPlanningSlot().Get(); }
