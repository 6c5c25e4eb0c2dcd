/*
 * Turns two damage properties of a running state into damage on its owner's health. Entering deals
 * the entry amount when it is positive, updating takes all the health left if the state names no
 * damage that could land, and leaving reports the exit amount. Each handler looks the health up
 * afresh and deals nothing when there is no owner or no health.
 */
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn::base_entries {

namespace {

constexpr int16_t kEntryDamageAmount = 92;
constexpr int16_t kEntryExitDamage = 93;
constexpr int32_t kDamageTypeNone = -1;
constexpr int32_t kDamageKindDirect = 2;
constexpr int32_t kDamageKindExit = 4;

StateHealth* DamageTarget(StateControl* ctx) {
  return ctx->owner != nullptr ? GetStateControlOwner().Health(*ctx->owner) : nullptr;
}

}  // namespace

void DamageEnter(StateControl* ctx) {
  ctx->work.damageEntryByte = 0;
  StateHealth* health = DamageTarget(ctx);
  float amount = 0.0f;
  if (health != nullptr && ctx->GetPropertyFloat(kEntryDamageAmount, &amount) && amount > 0.0f) {
    health->ReceiveDamage(static_cast<float>(StateControlValue::Truncate(amount)), kDamageTypeNone, kDamageKindDirect,
                          ctx->owner);
  }
}

void DamageUpdate(StateControl* ctx) {
  StateHealth* health = DamageTarget(ctx);
  if (health == nullptr) return;
  float amount = 0.0f;
  int32_t exitAmount = 0;
  const bool hasAmount = ctx->GetPropertyFloat(kEntryDamageAmount, &amount);
  const bool hasExit = ctx->GetPropertyInt(kEntryExitDamage, &exitAmount);
  // A state that names no damage at all (or none that could ever land) is deadly.
  const bool deadly = (!hasAmount && !hasExit) || (amount <= 0.0f && exitAmount < 1);
  // Asks for exactly the health that is left, so 80 left is a hit of 80, and makes no further call
  // once it reaches 0.
  if (deadly && health->Current() > 0) {
    health->ReceiveDamage(static_cast<float>(health->Current()), kDamageTypeNone, kDamageKindDirect, ctx->owner);
  }
}

void DamageExit(StateControl* ctx) {
  ctx->work.damageEntryByte = 0;
  StateHealth* health = DamageTarget(ctx);
  if (health == nullptr) return;
  int32_t exitAmount = 0;
  ctx->GetPropertyInt(kEntryExitDamage, &exitAmount);
  const bool fromExit = exitAmount >= 1;
  // The call is made even without an exit amount: 3 goes out as 3 with the exit kind, 0 or -2 as 0
  // with the direct kind.
  health->ReceiveDamage(fromExit ? static_cast<float>(exitAmount) : 0.0f, kDamageTypeNone,
                        fromExit ? kDamageKindExit : kDamageKindDirect, ctx->owner);
}

}  // namespace zyn::base_entries
