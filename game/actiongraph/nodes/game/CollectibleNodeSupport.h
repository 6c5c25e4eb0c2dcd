#pragma once
// What the collectible node families share: the player a player-character instance carries,
// and the collectible flags of her record.
//
//   if (zyn::Player* player = zyn::nodes::collectibles::PlayerOf(Resolve(*this, player_))) ...

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/records/PlayerTraitSet.h"

namespace zyn::nodes::collectibles {

/// The player of an instance that is a player character, or null.
inline Player* PlayerOf(Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kPlayerFlag) != 0 ? Player::Of(instance) : nullptr;
}

/// The collectible flags of the player's record, or null.
inline CollectibleFlags* FlagsOf(const Player& player) {
  PlayerInfo* info = player.GetPlayerInfo();
  return info != nullptr ? &info->traits.Collectibles() : nullptr;
}

}  // namespace zyn::nodes::collectibles
