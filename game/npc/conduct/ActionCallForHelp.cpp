/*
 * Acts at both ends of the call: the constructor moves the conductor's shared alarm time forward,
 * and the destructor raises the alarm itself, so an interrupted call still alerts. KindTuning
 * gives PerformanceAction the definition's values for the performances in between.
 */
#include "game/npc/conduct/ActionCallForHelp.h"

#include <algorithm>

#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/goap/GoapActionPreconditions.h"

bool Action_CallForHelp::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams,
                                      float& cost) {
  return CallForHelpPrecondition(agent, wanted, stepParams, cost);
}

Action_CallForHelp::Action_CallForHelp(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : PerformanceAction(plan, step, actionIndex) {
  // A longer alarm already under way is not cut short.
  BattleConductor& conductor = BattleConductor::Get();
  // At 8000 an alarm until 9000 moves to 10000, while one until 12000 stays.
  conductor.alarmUntil = std::max(conductor.alarmUntil, NpcNow() + kCallSpacingMs);
}

Action_CallForHelp::~Action_CallForHelp() {
  ReleaseConductTicket(ticket);
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return;
  const uint32_t now = NpcNow();
  // A last call time of 0 counts as no call yet; after a call at 10000 the next may come from
  // 17500.
  const bool spaced = npc->lastCallForHelpTime == 0 || now - npc->lastCallForHelpTime >= kAlarmSpacingMs;
  if (zyn::Instance* target = npc->GetAttackTarget(); spaced && target != nullptr) npc->CallForHelp(target);
  if (npc->npcData->callBarSeconds > 0.0f) AvoidFor(npc->npcData->callBarSeconds);
}

PerformanceAction::Tuning Action_CallForHelp::KindTuning(const NpcData& data) const {
  return Tuning{data.callPerformances, data.callBarSeconds, data.callRequest, data.engageDistance};
}
