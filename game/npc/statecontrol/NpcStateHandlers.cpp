#include "game/npc/statecontrol/NpcStateHandlers.h"

#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_handlers {

namespace {

NpcComponent* Npc(const zyn::StateControl* ctx) { return GetInstanceNpcComponent(ctx->owner); }

bool IsTrue(const zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  return value != nullptr && zyn::StateControlValue::ToBool(value, ctx);
}

}  // namespace

void CommandTicket_Exit(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr) return;
  int32_t status = NpcRequestSlot::kInvalid;
  ctx->GetPropertyInt(npc_entries::kCommandStatus, &status);
  if (status == NpcRequestSlot::kInvalid) return;
  int32_t id = 0;
  ctx->GetPropertyInt(npc_entries::kCommandId, &id);
  npc->FinishRequest(id, status, true);
}

void ClearTimedRecordA_Exit(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) npc->timedRecords[0].Clear();
}

void ClearTimedRecordB_Exit(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) npc->timedRecords[1].Clear();
}

void ReevaluateTarget_Enter(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr || GetNpcNetwork().Role() == NpcNetRole::kClient) return;
  npc->reevaluateTarget = true;
}

void ArmDataInterval_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && IsTrue(ctx, value)) npc->ArmDataInterval();
}

void AbortCommands_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && IsTrue(ctx, value)) npc->AbortRequests(0);
}

void StrafeSuppressed_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  if (NpcComponent* npc = Npc(ctx)) npc->locomotion.strafeSuppressed = IsTrue(ctx, value);
}

}  // namespace npc_handlers
