#include "game/player/activities/AttachmentEffects.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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
  std::copy(std::begin(ctx->limbLockStates), std::end(ctx->limbLockStates), kept.states);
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
  // By the bytes as they were kept: the values set now write the controller's bytes anew.
  if (kept.states[StateControl::kLimbLocksRestored] != 0) Reapply(*ctx, kRestoreLocks);
  if (kept.states[StateControl::kLimbLocksReleased] != 0) Reapply(*ctx, kept.released);
  if (kept.states[StateControl::kLimbLocksEngaged] != 0) Reapply(*ctx, kept.engaged);
}

}  // namespace zyn
