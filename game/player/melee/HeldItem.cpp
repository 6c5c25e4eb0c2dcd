/*
 * Resolves what a character has in hand by first sorting it into player or NPC, then reading the
 * player's activity record or asking the NPC service; a character that is neither yields null.
 */
#include "game/player/melee/HeldItem.h"

#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

namespace {
const HeldItemBlock* HeldBlockOf(const Player& player) {
  // Either link may be absent, and the result points into the activity record itself, so it is
  // valid only as long as that record.
  const PlayerActivityData* data = player.stateControl != nullptr ? player.stateControl->activityData : nullptr;
  return data != nullptr ? &data->heldItem : nullptr;
}
}  // namespace

Instance* GetHeldItem(Instance* character) {
  if (const Player* player = MeleePlayerOf(character)) {
    const HeldItemBlock* block = HeldBlockOf(*player);
    return block != nullptr && block->inHand != 0 ? GetInstance(block->item) : nullptr;
  }
  return MeleeNpcOf(character) != nullptr ? GetMeleeNpcs().HeldInstance(*character) : nullptr;
}

const HeldItemUse* GetHeldItemUseRecord(Instance* character) {
  const Player* player = MeleePlayerOf(character);
  const HeldItemBlock* block = player != nullptr ? HeldBlockOf(*player) : nullptr;
  // `inHand` is deliberately not tested, unlike in GetHeldItem.
  return block != nullptr ? block->use : nullptr;
}

}  // namespace zyn
