// Whether her fall kills her: the fall under way, or the landing of a planned jump.
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PlayerActivityWorld.h"
#include "game/player/services/world/PlayerFallWorld.h"

namespace zyn {

namespace fall_lethal {

// Her property that spares her every fall.
constexpr int16_t kEntryFallsSpared = 632;
// Bit 1 of the instance's game-flag word: a fall is under way.
constexpr uint32_t kGameFlagFalling = 1u << 1;
constexpr uint32_t kFallStart = 0, kFallExtra = 2;

bool Falling(const Instance& instance) {
  return instance.gameFlags != nullptr && (instance.gameFlags->gameFlags & kGameFlagFalling) != 0;
}

// The rule on a fall of height h: beyond her lethal height, or a damage her health cannot take.
bool KillsAt(Instance& instance, const Player& player, const HealthComponent& health, float h) {
  PlayerFallWorld& world = GetPlayerFallWorld();
  const float extra = player.fallHeights[kFallExtra];
  const bool beyondLethal = world.LethalFallHeight(instance, extra) < h;
  const float damage = world.FallDamage(instance, h, extra, 1.0f);
  return beyondLethal || !(static_cast<float>(health.currentHealth) > damage);
}

}  // namespace fall_lethal

bool Player::IsFallLethal(Instance* instance, bool planned) {
  namespace fl = fall_lethal;
  Player* player = Of(instance);
  const HealthComponent* health = player != nullptr ? FindHealthComponent(instance) : nullptr;
  if (health == nullptr) return false;
  bool spared = false;
  if (player->GetStateControlBool(fl::kEntryFallsSpared, &spared, kMergedController) && spared) {
    player->lethalFall = 0;
    return false;
  }
  const bool considered = planned || fl::Falling(*instance);
  const float start = player->fallHeights[fl::kFallStart];
  const float extra = player->fallHeights[fl::kFallExtra];
  float h = 0.0f;
  bool measured = false;
  if (planned && activity::TargetMarkup(*player) == nullptr) {
    const float landing = player->candidateTarget.landingHeight;
    // A planned jump that lands nowhere known is always lethal.
    if (landing == TraversalTargetRecord::kNoLandingHeight) {
      player->lethalFall = 1;
      return true;
    }
    if (landing > TraversalTargetRecord::kNoLandingHeight) {
      h = start + extra - landing;
      measured = true;
    }
  }
  if (!measured) {
    RiddenVehicleFall vehicle;
    if (GetPlayerFallWorld().RiddenVehicle(*instance, &vehicle)) {
      if (!vehicle.hasRecord || !vehicle.airborne) return false;
      const bool lethal = start - vehicle.bodyZ > vehicle.lethalDrop;
      player->lethalFall = lethal ? 1 : 0;
      return lethal;
    }
    if (!considered) return false;
    player->lethalFall = 0;
    h = start + extra - instance->position.z;
  }
  const bool lethal = fl::KillsAt(*instance, *player, *health, h);
  player->lethalFall = lethal ? 1 : 0;
  return lethal;
}

void Player::EndLethalFallEffect() {
  if (lethalFallEffect == 0) return;
  lethalFallEffect = 0;
  if (instance != nullptr) GetPlayerActivityWorld().StopFallSoundEffect(*instance);
}

}  // namespace zyn
