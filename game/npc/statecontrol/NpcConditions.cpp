#include "game/npc/statecontrol/NpcConditions.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_conditions {

namespace {

bool TimedRecordActive(zyn::StateControl* ctx, Cond cond, uint32_t record) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  return npc != nullptr && cond->Negate(npc->timedRecords[record].active);
}

bool EntryBool(zyn::StateControl* ctx, Cond cond, int16_t entry) {
  if (GetInstanceNpcComponent(ctx->owner) == nullptr) return false;
  uint8_t on = 0;
  return cond->Negate(ctx->GetPropertyBool(entry, &on) && on != 0);
}

}  // namespace

bool RequestedTransitionIs(zyn::StateControl* ctx, Cache, Cond cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr) return false;
  return cond->Negate(zyn::StateControlCondition::OperandInt(cond, ctx) == npc->requestedTransition);
}

}  // namespace npc_conditions

namespace npc_conditions {

bool TimedRecordAActive(zyn::StateControl* ctx, Cache, Cond cond) { return TimedRecordActive(ctx, cond, 0); }
bool TimedRecordBActive(zyn::StateControl* ctx, Cache, Cond cond) { return TimedRecordActive(ctx, cond, 1); }

bool TargetDistanceAtLeast(zyn::StateControl* ctx, Cache cache, Cond cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr) return false;
  const zyn::Instance* target = npc->GetAttackTarget();
  if (target == nullptr) target = npc->GetTarget();
  if (target == nullptr) return false;
  const float dx = target->position.x - npc->instance->position.x;
  const float dy = target->position.y - npc->instance->position.y;
  return zyn::StateControl::CompareFloat(ctx, cache, cond, std::sqrt(dx * dx + dy * dy),
                                         zyn::StateControl::kCompareAtLeast);
}

bool Entry267(zyn::StateControl* ctx, Cache, Cond cond) { return EntryBool(ctx, cond, npc_entries::kFlag267); }
bool Entry268(zyn::StateControl* ctx, Cache, Cond cond) { return EntryBool(ctx, cond, npc_entries::kFlag268); }
bool Entry269(zyn::StateControl* ctx, Cache, Cond cond) { return EntryBool(ctx, cond, npc_entries::kFlag269); }
bool Entry458(zyn::StateControl* ctx, Cache, Cond cond) { return EntryBool(ctx, cond, npc_entries::kFlag458); }
bool Entry459(zyn::StateControl* ctx, Cache, Cond cond) { return EntryBool(ctx, cond, npc_entries::kFlag459); }

}  // namespace npc_conditions
