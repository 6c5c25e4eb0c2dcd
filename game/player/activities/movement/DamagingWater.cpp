/*
 * Asks the water volume around the owner for its damage at each update and, when there is some,
 * sends the owner a damage message that names the volume.
 */
#include "game/player/activities/movement/DamagingWater.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace damaging_water {

/// The volume's answer: its electrified state, the damage it deals.
constexpr uint32_t kQueryDamageAmount = 246;
constexpr int32_t kWaterDamageKind = 8;
constexpr int32_t kWaterDamageCount = 255;

}  // namespace damaging_water

void Water_Damage_Update(StateControl* ctx) {
  using namespace damaging_water;
  if (activity::PlayerOf(ctx) == nullptr) return;
  Instance* volume = GetPlayerSwimWorld().WaterVolumeOf(*ctx->owner);
  if (volume == nullptr) return;
  const auto amount = static_cast<int32_t>(Instance::Query(volume, kQueryDamageAmount));
  // The cast to a whole number comes first, and the amount is not scaled by the frame step: an
  // answer of 2 asks for 60 damage over 30 updates.
  if (amount <= 0) return;
  SendDamageMessage(ctx->owner, MakeDamageMessage(volume, static_cast<float>(amount), kWaterDamageKind,
                                                  kWaterDamageCount, 0, nullptr, nullptr, kDamageExtraByte, nullptr));
}

}  // namespace zyn
