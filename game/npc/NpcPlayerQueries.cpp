/*
 * Answers questions about players and the NPC's weapon through short lookup chains, where a null
 * at a tested link ends in a fallback value instead of a dereference.
 */
#include "game/npc/NpcPlayerQueries.h"

#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

bool IsPlayerInStateTwo(const zyn::Instance* instance) {
  const zyn::Player* player = zyn::Player::Of(instance);
  // An instance with no player behind it gives false, the same answer as an unprotected player.
  return player != nullptr && player->npcEngagementState == zyn::Player::kNpcEngagementProtected;
}

zyn::Instance* GetPlayerInstanceById(int32_t id) {
  const zyn::Player* player = zyn::GetPlayerList().FindById(id);
  return player != nullptr ? player->instance : nullptr;
}

// Reads item 0 only; kNoWeaponDefinitionFlags means no definition was found, so compare with it
// before testing bits.
int32_t NpcComponent::GetWeaponDefinitionFlags() const {
  const zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(GetItemInstance(0));
  const zyn::ItemDefinition* definition = weapon != nullptr ? weapon->GetItemDefinition() : nullptr;
  return definition != nullptr ? static_cast<int32_t>(definition->definitionFlags) : kNoWeaponDefinitionFlags;
}
