/*
 * Turns state events and property writes of an NPC's state control into changes on its
 * NpcComponent. Each handler finds the component through the context's owner and does nothing
 * without one. Many only set a flag or value that other NPC code picks up later, while others call
 * straight into the component, the shell or the request slots. On-set handlers may receive a null
 * value, and they differ in whether that means false or no change.
 */
#include "game/npc/statecontrol/NpcStateHandlers.h"

#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_handlers {

namespace {

NpcComponent* Npc(const zyn::StateControl* ctx) { return GetInstanceNpcComponent(ctx->owner); }

// A null value reads as false, so handlers that follow the truth value switch off when the
// property has none.
bool IsTrue(const zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  return value != nullptr && zyn::StateControlValue::ToBool(value, ctx);
}

constexpr uint32_t kProxyStateBit = 2;

void StartCooldown(zyn::StateControl* ctx, int32_t mode) {
  if (NpcComponent* npc = Npc(ctx)) npc->StartTargetCooldown(mode);
}

// `which` indexes a two-element array, so only 0 and 1 are valid. A null value keeps the previous
// tuning.
void SetThreatTuning(zyn::StateControl* ctx, const zyn::StateControlValue* value, uint32_t which) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && value != nullptr) npc->stateFlags.threatTuning[which] = zyn::StateControlValue::ToFloat(value, ctx);
}

}  // namespace

void RequestAimEvade_Update(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) npc->stateFlags.aimEvadeRequest = true;
}

// The handler signature carries only the context, so each attack kind needs its own function to
// pass its number.
void TargetCooldown0_Exit(zyn::StateControl* ctx) { StartCooldown(ctx, 0); }
void TargetCooldown1_Exit(zyn::StateControl* ctx) { StartCooldown(ctx, 1); }
void TargetCooldown2_Exit(zyn::StateControl* ctx) { StartCooldown(ctx, 2); }

void JoinTimeScale_Enter(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) GetNpcShell().AddToTimeScaleList(*npc->instance);
}

void LeaveTimeScale_Exit(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) GetNpcShell().RemoveFromTimeScaleList(*npc->instance);
}

void WatchedKey_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr) return;
  // Only a missing value or a false bool clears the key. Any other type stores its payload as it
  // is, without conversion.
  const bool falseTruth = value == nullptr || (value->type == zyn::StateControlValue::kBool && value->payload == 0);
  npc->stateFlags.watchedKey = falseTruth ? 0 : value->payload;
}

void Entry285Bit_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  if (NpcComponent* npc = Npc(ctx)) npc->stateFlags.entry285Bit = IsTrue(ctx, value);
}

void Entry286Bit_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  if (NpcComponent* npc = Npc(ctx)) npc->stateFlags.entry286Bit = IsTrue(ctx, value);
}

void ModeWords_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr || value == nullptr) return;
  // A true bool means keep the current words; a false one goes on to the integer conversion.
  if (value->type == zyn::StateControlValue::kBool && value->payload != 0) return;
  const int32_t word = zyn::StateControlValue::ToInt(value, ctx);
  npc->stateFlags.modeWords[0] = word;
  // A word of 3 replaces the first and leaves the second alone; a word of 0 resets both.
  if (word == 0) npc->stateFlags.modeWords[1] = 0;
}

void TurnRate_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr) return;
  // Bools are kept out of the numeric path so that true selects the stored override and is not
  // taken for a rate.
  if (value != nullptr && value->type != zyn::StateControlValue::kBool &&
      zyn::StateControlValue::IsFloatReadable(value->type)) {
    const float rate = zyn::StateControlValue::ToFloat(value, ctx);
    if (rate > 0.0f) {
      npc->SetTurnRate(false, rate);
      return;
    }
  }
  // Reached by null, bools, unreadable types and numbers not above 0: a value of -2 ends here as
  // false with rate 0. IsTrue comes first because it rejects null before the type is read.
  npc->SetTurnRate(IsTrue(ctx, value) && value->type == zyn::StateControlValue::kBool, 0.0f);
}

void ThreatTuning0_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) { SetThreatTuning(ctx, value, 0); }
void ThreatTuning1_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) { SetThreatTuning(ctx, value, 1); }

void HeadTracking_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  if (NpcComponent* npc = Npc(ctx)) npc->threat.SetHeadTracking(IsTrue(ctx, value));
}

void ProxyNear_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  // Note the negation: a true value, but also a null one, is inverted before it is passed on, so
  // null gives true here.
  if (NpcComponent* npc = Npc(ctx)) npc->SetProxyMaskBit(!IsTrue(ctx, value), kProxyStateBit);
}

void CommandTicket_Exit(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr) return;
  // Starts at the value meaning no report, so a state that leaves the status entry unset finishes
  // no request on exit.
  int32_t status = NpcRequestSlot::kInvalid;
  ctx->GetPropertyInt(npc_entries::kCommandStatus, &status);
  if (status == NpcRequestSlot::kInvalid) return;
  // A missing command entry leaves id 0, and the request call is still made with it.
  int32_t id = 0;
  ctx->GetPropertyInt(npc_entries::kCommandId, &id);
  npc->FinishRequest(id, status, true);
}

// Only raises the flag; the target search itself does not happen in this handler.
void ReevaluateTarget_Enter(zyn::StateControl* ctx) {
  NpcComponent* npc = Npc(ctx);
  if (npc == nullptr || GetNpcNetwork().Role() == NpcNetRole::kClient) return;
  npc->reevaluateTarget = true;
}

void MaskNativeGoals(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) npc->SetNativeGoalsMasked(true);
}

void UnmaskNativeGoals(zyn::StateControl* ctx) {
  if (NpcComponent* npc = Npc(ctx)) npc->SetNativeGoalsMasked(false);
}

// One-way: a false or null value does not disarm an interval that is already running.
void ArmDataInterval_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && IsTrue(ctx, value)) npc->ArmDataInterval();
}

// Acts at the moment the property is set to true; setting it to false has no effect.
void AbortCommands_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  NpcComponent* npc = Npc(ctx);
  if (npc != nullptr && IsTrue(ctx, value)) npc->AbortRequests(0);
}

// Follows the value both ways, so false or null lifts the suppression again.
void StrafeSuppressed_OnSet(zyn::StateControl* ctx, const zyn::StateControlValue* value) {
  if (NpcComponent* npc = Npc(ctx)) npc->locomotion.strafeSuppressed = IsTrue(ctx, value);
}

}  // namespace npc_handlers
