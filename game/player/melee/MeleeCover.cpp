/*
 * Judges cover in two steps: whether the character is in cover, then whether something exposes it
 * there. IsCharacterCovered builds on IsCharacterInCover, so the caller's choice of cover kinds
 * applies to both. That choice affects players only; an NPC is judged by its own flags.
 */
#include "game/player/melee/MeleeCover.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/input/StateControlOwner.h"

namespace zyn {

namespace {
/// The controller whose presence the player's cover test needs.
constexpr uint32_t kCoverController = 1;
}  // namespace

bool IsCharacterInCover(Instance* character, bool standingCounts, bool crouchCounts) {
  if (const NpcMeleeState* npc = MeleeNpcOf(character)) return (npc->coverFlags & NpcMeleeState::kInCover) != 0;
  const Player* player = MeleePlayerOf(character);
  if (player == nullptr) return false;
  return (standingCounts && player->cover.IsStandingExplorationCover()) || (crouchCounts && player->cover.IsCrouchCover());
}

bool IsCharacterCovered(Instance* character, bool standingCounts, bool crouchCounts) {
  if (!IsCharacterInCover(character, standingCounts, crouchCounts)) return false;
  if (const NpcMeleeState* npc = MeleeNpcOf(character)) return (npc->stanceFlags & NpcMeleeState::kExposedStance) == 0;
  const Player* player = MeleePlayerOf(character);
  if (player == nullptr || GetStateControlOwner().Controller(*character, kCoverController) == nullptr) return false;
  bool exposed = false;
  // A missing entry counts as not exposed; `exposed` matters only when the lookup succeeds.
  return !player->GetStateControlBool(kEntryExposedInCover, &exposed, Player::kMergedController) || !exposed;
}

}  // namespace zyn
