#include "game/player/PlayerFamily.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/core/log/Log.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/player/Player.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/PlayerFrame.h"
#include "game/player/records/PlayerList.h"
#include "game/player/animation/PlayerAnimNatives.h"
#include "game/player/placement/PlayerPlacement.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/progression/PlayerInfoList.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

namespace {
// The object component's flag a player's instance carries: its removal runs the family's
// removal slot. The kept, pool and held flags (0x304) stay with the level's save and restore,
// which rebuild the player's instance like any other.
constexpr uint32_t kPlayerObjectFlags = ObjectComponent::kRunsOnRemove;

// The channels each of the first two animation layers holds, and those layer 0 uses.
constexpr uint32_t kLayerChannels = 15;
constexpr uint32_t kLayerZeroUsedChannels = 8;
constexpr uint32_t kChannelledLayers = 2;

void CreationSlot(Instance* instance, void*) { PlayerCreation(instance); }

// Her proxy tells her of each step (the cloth check); her health tells her of each change and
// asks her about each hit.
void InstallComponentCallbacks(Instance& instance) {
  if (ProxyComponent* proxy = FindProxyComponent(&instance)) {
    proxy->stepCallback = &Player::OnPhysicsStep;
    proxy->flags |= ProxyComponent::kStepCallbackOn;
  }
  if (HealthComponent* health = FindHealthComponent(&instance)) {
    health->changedCallback = &Player::OnHealthChanged;
    health->damageFilter = &Player::FilterDamage;
  }
}

// Each of the first two layers gets its channels; layer 0 uses eight of its channels, takes
// the player's alarm callback (after the recount, which sets its channels up afresh) and drops
// its current channel motion.
void SetUpAnimationChannels(Player& player) {
  AnimComponent* animation = FindLayeredInstance(*player.instance);
  if (animation == nullptr || animation->LayerCount() == 0) return;
  for (uint32_t n = 0; n < kChannelledLayers && n < animation->LayerCount(); ++n) {
    AnimLayer& layer = *animation->GetLayer(n);
    if (layer.channels.size() < kLayerChannels) layer.SetChannelCount(kLayerChannels);
  }
  AnimLayer& first = *animation->GetLayer(0);
  first.SetChannelCount(kLayerZeroUsedChannels);
  InstallPlayerAlarms(player, first);
}
}  // namespace

void RegisterPlayerFamily() {
  InstallPlayerAnimNatives();
  const ObjectFamilyHandlers* current = FindObjectFamily(kPlayerFamily);
  ObjectFamilyHandlers handlers = current != nullptr ? *current : ObjectFamilyHandlers{};
  handlers.birth = &CreationSlot;
  handlers.removal = &CreationSlot;
  handlers.update = &PlayerFrameUpdate;
  handlers.fourth = nullptr;
  handlers.lateUpdate = &PlayerPostPhysics;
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
  if (instance.ballistic == nullptr) CreateBallisticComponent(instance);
  if (player.controlKind == Player::kControlLocal) player.EnterWorld();
  InstallComponentCallbacks(instance);
  player.forceTable.ResetToVerticalSpeed(kDefaultGravity, "Player Init: Start Physics at Zero");
  player.ResetRotation(instance.rotation);
  player.ResetPosition(instance.position);
  player.AttachDefaultHairObject();
  player.fallHeights[0] = instance.position.z;
  player.fallHeights[1] = instance.position.z;
  player.fallHeights[2] = 0.0f;
  player.inventory = FindInventoryComponent(&instance);
  // A character placed by a unit is bound to this machine's record as a spawned one is.
  GetPlayerInfoList().BindLocalPlayer(player);
  player.groundTracker.Bind(instance);
  SetUpAnimationChannels(player);
  // Her frame advances her animation and steps its layers (its steps 19 and 30).
  GetPlayerAnimation().TakeOverAdvance(instance);
  player.SetupAnimation();
  if (player.stateControl != nullptr) {
    player.stateControl->Start(player);
    LogPlayerStateControl(*player.stateControl);
  }
  // A player controlled here takes the input device of the current spawn.
  const int32_t spawnWord = GetPlayerList().spawnWord;
  if (player.controlKind == Player::kControlLocal && spawnWord != PlayerList::kNoSpawnWord) player.inputDevice = spawnWord;
}

}  // namespace zyn
