// The player behind an instance, the instances related to the player by number (the advertiser
// among them), her network object, and the orientation that stands on a normal.
#include "engine/core/math/Matrix.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/Player.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/PlayerResponsibleService.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace player_lookups {
// Entry 614: the state uses the loadout's linked weapon in place of the item's own.
constexpr int16_t kEntryAlternateWeapon = 614;
// The numbers GetRelatedInstance answers from what the player keeps.
enum RelatedInstance : int32_t {
  kCarriedOrSlotItem = 0,
  kCarriedOrWeapon = 1,
  kCarriedOrWeaponToo = 2,
  kLinked = 5,
  kAdvertiser = 9,
  kItemOfType13 = 13,
  kSelf = 14,
};
constexpr int32_t kItemType13 = 13;
// A normal this close to straight up turns the forward straight back instead.
constexpr float kUpright = 0.99f;
// The player of a character instance; null for anything else.
Player* CharacterPlayer(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
}
}  // namespace player_lookups

Player* GetPlayerOfInstance(const Instance* instance) {
  namespace pl = player_lookups;
  if (instance == nullptr) return nullptr;
  if (Player* player = pl::CharacterPlayer(instance)) return player;
  if (const Portable* portable = FindPortable(instance))
    if (Player* carrier = pl::CharacterPlayer(GetInstance(portable->carrier))) return carrier;
  if (const WeaponComponent* weapon = FindWeaponComponent(instance)) return Player::Of(weapon->GetHolder());
  if (const ProjectileComponent* projectile = FindProjectileComponent(instance))
    return Player::Of(GetInstance(projectile->shooter));
  return nullptr;
}

Player* GetResponsiblePlayer(const Instance* instance, const Instance* source, const DamageInfo* damage) {
  // The damage kind a player character deals directly.
  static constexpr uint32_t kPlayerDamageKind = 6;
  Player* player = GetPlayerOfInstance(instance);
  if (GetPlayerNetwork().IsOffline()) return player;
  if (player == nullptr && damage != nullptr && damage->kind == kPlayerDamageKind)
    player = player_lookups::CharacterPlayer(GetInstance(damage->source));
  if (player != nullptr && source != nullptr && source == player->instance) {
    if (Player* named = GetPlayerResponsibleService().NamedInstead(*player)) return named;
  }
  return player;
}

Instance* Player::GetRelatedInstance(int32_t n) const {
  namespace pl = player_lookups;
  switch (n) {
    case pl::kCarriedOrSlotItem:
      if (Instance* carried = GetCarriedPortable()) return carried;
      return inventory != nullptr ? inventory->GetSlotInstance(inventory->currentSlotKey) : nullptr;
    case pl::kCarriedOrWeapon:
    case pl::kCarriedOrWeaponToo:
      if (Instance* carried = GetCarriedPortable()) return carried;
      return inventory != nullptr ? inventory->GetEquippedWeapon() : nullptr;
    case pl::kLinked:
      return GetLinkedInstance();
    case pl::kAdvertiser: {
      // The object whose advertisement she plays, once it has started.
      const PlayerActivityData* data = stateControl != nullptr ? stateControl->activityData : nullptr;
      return data != nullptr && data->advertiseStarted != 0 ? GetInstance(data->interaction.advertise.instance)
                                                           : nullptr;
    }
    case pl::kItemOfType13:
      return inventory != nullptr ? inventory->FindItemInstanceOfType(pl::kItemType13) : nullptr;
    case pl::kSelf:
      return instance;
    default:
      return nullptr;
  }
}

Quaternion MakeOrientationFromNormal(const Vector3& normal, const Vector3& forward) {
  namespace pl = player_lookups;
  const Vector3 back = {-forward.x, -forward.y, -forward.z, 0.0f};
  const Vector3 side = Cross(back, normal);
  const Vector3 second = normal.z > pl::kUpright ? back : Cross(normal, side);
  Matrix frame;
  frame.Build(side, second, normal, {});
  Quaternion out;
  out.FromMatrix(frame);
  return out;
}

WeaponComponent* Player::ResolveWeaponComponent(const Instance* item, const StateControl* ctx) {
  WeaponComponent* weapon = FindWeaponComponent(item);
  uint8_t alternate = 0;
  if (weapon == nullptr || ctx == nullptr) return weapon;
  ctx->Entry(player_lookups::kEntryAlternateWeapon).ReadBool(&alternate, ctx);
  return alternate != 0 ? FindWeaponComponent(weapon->GetLinkedWeaponInstance(weapon->ammoKey)) : weapon;
}

NetInstance* Player::GetNetPlayer() {
  if (netPlayer != nullptr) return netPlayer;
  if (instance == nullptr || instance->netHandle == 0) return nullptr;
  netPlayer = GetPlayerNetwork().FindNetPlayer(*instance);
  return netPlayer;
}

}  // namespace zyn
