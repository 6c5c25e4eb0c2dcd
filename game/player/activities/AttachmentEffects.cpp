#include "game/player/activities/AttachmentEffects.h"

#include <cstdint>

#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace attachment_effects {

constexpr int16_t kEntryEffects = 99;
/// A value naming one effect by its index; a pointer value addresses a list of indices, as the
/// limb-lock entries name their locks.
constexpr uint16_t kEffectIndexType = 51;

}  // namespace attachment_effects

void AttachmentEffects_PreEnter(StateControl* ctx) {
  using namespace attachment_effects;
  if (activity::PlayerOf(ctx) == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerEffectService& effects = GetPlayerEffectService();
  effects.StopAttachmentEffects(owner);
  const StateControlValue* value = ctx->Entry(kEntryEffects).value;
  if (value == nullptr || !player_values::NamesIndices(value, kEffectIndexType)) return;
  player_values::ForEachNamedIndex(value, kEffectIndexType,
                                   [&](uint32_t index) { effects.StartAttachmentEffect(owner, index); });
}

void AttachmentEffects_Exit(StateControl* ctx) {
  if (activity::PlayerOf(ctx) != nullptr) GetPlayerEffectService().StopAttachmentEffects(*ctx->owner);
}

}  // namespace zyn
