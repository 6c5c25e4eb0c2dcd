#include "game/player/activities/AttachmentEffects.h"

#include <cstdint>

#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace attachment_effects {

constexpr int16_t kEntryEffects = 99;
constexpr int16_t kEntryRestoreLocks = 96;
constexpr int16_t kEntryEngageLocks = 97;
constexpr int16_t kEntryReleaseLocks = 98;
/// A value naming one effect by its index; a pointer value addresses a list of indices, as the
/// limb-lock entries name their locks.
constexpr uint16_t kEffectIndexType = 51;
/// The limb-lock bytes, in StateControl::limbLockStates order.
enum LockByte : uint32_t { kRestored, kReleased, kEngaged };

/// Entry 96's true value: every lock takes its own settings again.
constexpr StateControlValue kRestoreLocks = {kEntryRestoreLocks, StateControlValue::kBool, 1, 0, 0};

/// A copy of the entry's value, entry id 0 when it holds none.
StateControlValue KeptValue(const StateControl& ctx, int16_t id) {
  const StateControlValue* value = ctx.Entry(id).value;
  return value != nullptr ? *value : StateControlValue{};
}

void Reapply(StateControl& ctx, const StateControlValue& value) {
  if (value.entryId != 0) ctx.SetProperty(&value, nullptr, 0, false);
}

}  // namespace attachment_effects

void AttachmentEffects_PreEnter(StateControl* ctx) {
  using namespace attachment_effects;
  if (activity::PlayerOf(ctx) == nullptr) return;
  // The properties are kept as she enters (the state's own values already set), so leaving
  // undoes what happens to her locks while the state lasts.
  StateControl::LimbLockSnapshot& kept = ctx->limbLockSnapshot;
  for (uint32_t i = 0; i < 3; ++i) kept.states[i] = ctx->limbLockStates[i];
  kept.engaged = KeptValue(*ctx, kEntryEngageLocks);
  kept.released = KeptValue(*ctx, kEntryReleaseLocks);

  Instance& owner = *ctx->owner;
  PlayerEffectService& effects = GetPlayerEffectService();
  effects.StopAttachmentEffects(owner);
  const StateControlValue* value = ctx->Entry(kEntryEffects).value;
  if (value == nullptr || !player_values::NamesIndices(value, kEffectIndexType)) return;
  player_values::ForEachNamedIndex(value, kEffectIndexType,
                                   [&](uint32_t index) { effects.StartAttachmentEffect(owner, index); });
}

void AttachmentEffects_Exit(StateControl* ctx) {
  using namespace attachment_effects;
  if (activity::PlayerOf(ctx) == nullptr) return;
  StateControl::LimbLockSnapshot& kept = ctx->limbLockSnapshot;
  if (const StateControlValue* effects = ctx->Entry(kEntryEffects).value) {
    kept.effectRelease = *effects;
    kept.effectRelease.entryId = kEntryReleaseLocks;
    Reapply(*ctx, kept.effectRelease);
  }
  // The bytes as kept: the re-applied values set them anew.
  const uint8_t restored = kept.states[kRestored];
  const uint8_t released = kept.states[kReleased];
  const uint8_t engaged = kept.states[kEngaged];
  if (restored != 0) Reapply(*ctx, kRestoreLocks);
  if (released != 0) Reapply(*ctx, kept.released);
  if (engaged != 0) Reapply(*ctx, kept.engaged);
}

}  // namespace zyn
