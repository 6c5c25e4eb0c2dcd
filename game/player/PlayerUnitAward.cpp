/*
 * Copies the celebration cooldown from the player's record data into a named variable on her
 * instance, and does nothing while she has no instance.
 */
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {

namespace {
constexpr const char* kCelebrationCooldownVariable = "projectile_celebration_cooldown";
}  // namespace

void Player::ApplyUnitAward() {
  if (instance == nullptr) return;
  VariableRef::MakeInstanceVariable(*instance, kCelebrationCooldownVariable).SetFloat(data.F32(PlayerRecordField::kCelebrationCooldown));
}

}  // namespace zyn
