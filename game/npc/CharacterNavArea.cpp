#include "game/npc/CharacterNavArea.h"

#include "bfx/AIMiddleware.h"
#include "engine/instance/Instance.h"

namespace zyn {

void GetCharacterNavArea(bfx::AreaHandle* out, const Instance* character, uint32_t queryIndex) {
  out->Reset();
  if (character == nullptr) return;
  GetAIMiddleware().GetNavAreaAtPosition(out, character->position, queryIndex, kCharacterNavAreaHeightRange);
}

}  // namespace zyn
