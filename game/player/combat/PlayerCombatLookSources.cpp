/*
 * Answers both look queries straight from the player's cover record and her combat reactions, and
 * keeps no state of its own between calls.
 */
#include "game/player/combat/PlayerCombatLookSources.h"

#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

bool PlayerCombatLookSources::IsInCover(const Player& player) {
  return player.cover.IsCrouchCover() || player.cover.IsStandingExplorationCover();
}

bool PlayerCombatLookSources::GetNearestThreatDirection(const Player& player, Vector3* out) {
  return player.combat != nullptr && player.combat->reactions.GetLockedTargetDirection(out);
}

}  // namespace zyn
