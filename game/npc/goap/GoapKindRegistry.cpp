/*
 * Looks up and replaces native kind entries by number, and makes the action object of a plan step
 * from them. Lookups return copies, and replacements go into mutable tables copied on first use,
 * so the fixed tables stay unchanged. CreatePlanAction follows the plan's agent to its definition,
 * row and factory, then hands the object to the plan.
 */
#include "game/npc/goap/GoapKindRegistry.h"

#include <array>

#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

// The registry starts from the fixed tables (both constant-initialised, so ready before
// any caller); tests replace single entries.
std::array<GoapGoalKind, kGoapGoalKinds>& GoalKinds() {
  static std::array<GoapGoalKind, kGoapGoalKinds> kinds = GOAP::GoalCheckTable;
  return kinds;
}
std::array<GoapActionKind, kGoapActionKinds>& ActionKinds() {
  static std::array<GoapActionKind, kGoapActionKinds> kinds = GOAP::ActionKindTable;
  return kinds;
}

bool InTable(int32_t kind, uint32_t size) { return kind >= 0 && static_cast<uint32_t>(kind) < size; }

}  // namespace

GoapGoalKind GoapGoalKindAt(int32_t kind) { return InTable(kind, kGoapGoalKinds) ? GoalKinds()[kind] : GoapGoalKind{}; }
GoapActionKind GoapActionKindAt(int32_t kind) {
  return InTable(kind, kGoapActionKinds) ? ActionKinds()[kind] : GoapActionKind{};
}

void RegisterGoapGoalKind(int32_t kind, const GoapGoalKind& entry) {
  if (InTable(kind, kGoapGoalKinds)) GoalKinds()[kind] = entry;
}
void RegisterGoapActionKind(int32_t kind, const GoapActionKind& entry) {
  if (InTable(kind, kGoapActionKinds)) ActionKinds()[kind] = entry;
}

GOAP::Action* CreatePlanAction(GoapPlan& plan, uint8_t step, int32_t actionType) {
  // A missing agent, definition or row does not fail the step: each yields an empty kind and so a
  // plain action.
  const GoapAgentDefinition* definition = plan.Agent() != nullptr ? plan.Agent()->Definition() : nullptr;
  const GoapActionRow* row = definition != nullptr ? definition->Row(actionType) : nullptr;
  const GoapActionKind kind = row != nullptr ? GoapActionKindAt(row->nativeClass) : GoapActionKind{};
  GOAP::Action* action = kind.create != nullptr ? kind.create(plan, step, actionType) : nullptr;
  // A created action proves that the row exists and its class is in range. It is counted before
  // the push, so one refused by a full stack counts too.
  if (action != nullptr) ++GetGoapKindCounts().created[row->nativeClass];
  if (action == nullptr) action = new GOAP::Action(plan, step, actionType);
  // A refused push has already destroyed the action, so the pointer must not be returned.
  return plan.Push(action) ? action : nullptr;
}
