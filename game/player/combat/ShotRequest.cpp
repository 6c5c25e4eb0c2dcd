// The shot request a player's held weapon fires with when a state fires it for her.

#include "engine/instance/Instance.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

bool Player::BuildShotRequest(Instance* shooter, Instance* weapon, WeaponShotParams* out) {
  if (shooter == nullptr || weapon == nullptr || out == nullptr) return false;
  const Player* player = Player::Of(shooter);
  if (player == nullptr) return false;
  out->weapon = weapon->handle;
  out->shooter = shooter->handle;
  out->target = {0, 0};
  if (player->combat != nullptr) out->aimPoint = player->combat->aimTarget.hitPoint;
  out->aimPointSet = 1;
  return true;
}

}  // namespace zyn
