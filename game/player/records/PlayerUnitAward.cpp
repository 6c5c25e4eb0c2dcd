/*
 * Applies the unit award to the player's instance: the cooldown from her record data goes into an
 * instance variable, then the default appearance is applied. Without an instance, nothing happens.
 */
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/services/presentation/PlayerAppearanceService.h"

namespace zyn {

namespace {
constexpr const char* kCelebrationCooldownVariable = "projectile_celebration_cooldown";
constexpr int32_t kDefaultAppearance = 0;
}  // namespace

void Player::ApplyUnitAward() {
  if (instance == nullptr) return;
  VariableRef::MakeInstanceVariable(*instance, kCelebrationCooldownVariable).SetFloat(data.F32(PlayerRecordField::kCelebrationCooldown));
  GetPlayerAppearanceService().ApplyAppearance(*instance, kDefaultAppearance, nullptr, {0, 0, 1});
}

}  // namespace zyn
