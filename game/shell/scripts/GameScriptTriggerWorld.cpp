/*
 * Feeds the trigger pass from the player list and tells player objects by a flag in their object
 * data.
 */
#include "game/shell/scripts/GameScriptTriggerWorld.h"

#include "engine/instance/Instance.h"
#include "engine/world/triggers/TriggerWorld.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

uint32_t GameScriptTriggerWorld::PlayerCount() { return GetPlayerList().Count(); }

Instance* GameScriptTriggerWorld::PlayerInstance(uint32_t index) {
  const Player* player = GetPlayerList().GetPlayer(index);
  return player != nullptr ? player->instance : nullptr;
}

bool GameScriptTriggerWorld::IsPlayerClass(Instance& instance) {
  // An instance without object data is no player; the null test must precede the flag read.
  return instance.objectData != nullptr && (instance.objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

void InstallGameScriptTriggerWorld() {
  static GameScriptTriggerWorld world;
  InstallScriptTriggerWorld();
  // Comes after InstallScriptTriggerWorld, so that the world with the players is the last one
  // installed.
  TriggerWorldSlot().Install(world);
}

}  // namespace zyn
