#include "game/player/PlayerFamily.h"

#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/player/Player.h"
#include "game/player/PlayerList.h"

namespace zyn {

namespace {
// The object component's flag a player's instance carries: its removal runs the family's
// removal slot. The kept, pool and held flags (0x304) stay with the level's save and restore,
// which rebuild the player's instance like any other.
constexpr uint32_t kPlayerObjectFlags = ObjectComponent::kRunsOnRemove;

void CreationSlot(Instance* instance, void*) { PlayerCreation(instance); }
}  // namespace

void RegisterPlayerFamily() {
  const ObjectFamilyHandlers* current = FindObjectFamily(kPlayerFamily);
  ObjectFamilyHandlers handlers = current != nullptr ? *current : ObjectFamilyHandlers{};
  handlers.birth = &CreationSlot;
  handlers.removal = &CreationSlot;
  handlers.fourth = nullptr;
  handlers.query = &PlayerQuery;
  handlers.message = &PlayerMessage;
  RegisterObjectFamily(kPlayerFamily, handlers);
}

Player* PlayerCreation(Instance* instance) {
  if (instance == nullptr) return nullptr;
  const ObjectComponent* object = GetObjectComponent(instance);
  if (object != nullptr && (object->stateFlags & ObjectComponent::kBeingRemoved) != 0) {
    GetPlayerList().Remove(instance);
    return nullptr;
  }
  if (Player::Of(instance) != nullptr) return nullptr;  // born once
  Player* player = GetPlayerList().CreatePlayer(*instance);
  PlayerStartUp(*player);
  return player;
}

void PlayerStartUp(Player& player) {
  Instance& instance = *player.instance;
  if (ObjectComponent* object = GetObjectComponent(&instance)) object->stateFlags |= kPlayerObjectFlags;
  instance.flags |= Instance::kPlayerFlag;
  player.verticalSpeed = kDefaultGravity;
  player.fallHeights[0] = instance.position.z;
  player.fallHeights[1] = instance.position.z;
  player.fallHeights[2] = 0.0f;
  player.inventory = FindInventoryComponent(&instance);
  // Refused definitions leave a player without state control: every use of it is skipped.
  if (const char* why = player.stateControls.Create(instance)) Log("[Player] No state control: %s", why);
  player.stateControls.Start();
  // A player controlled here takes the input device of the current spawn.
  const int32_t spawnWord = GetPlayerList().spawnWord;
  if (player.controlKind == Player::kControlLocal && spawnWord != PlayerList::kNoSpawnWord) player.inputDevice = spawnWord;
}

}  // namespace zyn
