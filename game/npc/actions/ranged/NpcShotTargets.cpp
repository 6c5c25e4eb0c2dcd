/*
 * Answers two yes-or-no questions about a shot's target, reading cover from its NPC component if
 * it has one and otherwise from its player object, while the mode test reads the player object
 * alone.
 */
#include "game/npc/actions/ranged/NpcShotTargets.h"

#include <cstdint>

#include "game/npc/NpcComponent.h"
#include "game/player/Player.h"
#include "game/player/views/PlayerLookSources.h"

namespace {
constexpr int32_t kCharacterModeTwo = 2;
}  // namespace

bool IsHiddenInCover(const zyn::Instance& target) {
  if (const NpcComponent* npc = GetInstanceNpcComponent(&target)) return npc->inCover;
  const zyn::Player* player = zyn::Player::Of(&target);
  return player != nullptr && zyn::GetPlayerLookSources().IsInCover(*player);
}

bool IsCharacterInModeTwo(const zyn::Instance& target) {
  const zyn::Player* player = zyn::Player::Of(&target);
  return player != nullptr && player->facing.modeWord == kCharacterModeTwo;
}
