// The player's health feed: her health's percentage goes to the sound mix and to her
// animation graph each time her health changes.

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/components/TypedValue.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/services/presentation/PlayerSoundService.h"

namespace zyn {

namespace {

constexpr const char* kHealthPercentInput = "player_healthpercent";
constexpr float kHealthPercentScale = 100.0f;

}  // namespace

void Player::OnHealthChanged(Instance* instance) {
  const HealthComponent* health = FindHealthComponent(instance);
  // A health without a maximum has no fraction: 0.
  const float fraction = health != nullptr && health->maximumHealth > 0
                             ? static_cast<float>(health->currentHealth) / static_cast<float>(health->maximumHealth)
                             : 0.0f;
  const float percent = kHealthPercentScale * fraction;
  GetPlayerSoundService().SetHealthPercent(percent);
  AnimatedComponent* animated = instance != nullptr ? FindAnimatedComponent(*instance) : nullptr;
  if (animated == nullptr) return;
  Symbol name;  // its reference is released when it goes
  Symbol::FromName(name, kHealthPercentInput, true);
  animated->SetNamedValue(name.Id(), TypedValue::Float(percent));
}

}  // namespace zyn
