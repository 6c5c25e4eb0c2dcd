/*
 * Resolves a character to a navigation area through a chain of fallbacks: the player's kept area,
 * the NPC's mover, then a lookup at the position. Both functions reset the output first, so an
 * early return leaves it empty.
 */
#include "game/npc/CharacterNavArea.h"

#include "engine/navigation/AIMiddleware.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcLayer.h"
#include "game/player/Player.h"

namespace zyn {

void GetPlayerNavArea(bfx::AreaHandle* out, Player& player, uint32_t queryIndex) {
  out->Reset();
  if (queryIndex >= PlayerNavAreas::kQueries || player.instance == nullptr) return;
  bfx::AreaHandle& kept = player.navAreas.areas[queryIndex];
  // The reference makes the lookup fill the player's own slot. A failed lookup leaves it invalid
  // and is retried next call; a valid one is reused here without checking her position again.
  if (!kept.IsValid()) {
    GetAIMiddleware().GetNavAreaAtPosition(&kept, player.instance->position, queryIndex,
                                           kCharacterNavAreaHeightRange);
  }
  *out = kept;
}

void GetCharacterNavArea(bfx::AreaHandle* out, const Instance* character, uint32_t queryIndex) {
  out->Reset();
  if (character == nullptr) return;
  if (Player* player = Player::Of(character)) {
    GetPlayerNavArea(out, *player, queryIndex);
    return;
  }
  if ((character->flags & Instance::kNpcFlag) != 0 && GetNpcLayer().GetMoverArea(*character, out)) return;
  GetAIMiddleware().GetNavAreaAtPosition(out, character->position, queryIndex, kCharacterNavAreaHeightRange);
}

}  // namespace zyn
