// The player family's query routine: the questions a player answers itself; every other one
// goes to the base answers.

#include "engine/instance/BaseQuery.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/HealthComponent.h"
#include "engine/instance/components/HealthComponentArray.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"

namespace zyn {

namespace {
enum PlayerQueryId : uint32_t {
  kIsCharacter = 1,
  kNoneA = 2,
  kPosition = 6,
  kRotation = 7,
  kGroundAnswer = 9,
  kStateFlags = 10,
  kHealth = 29,
  kAtFullHealth = 41,
  kItemAim = 51,
  kNoneB = 101,
  kCarryRecord = 103,
  kTraversalByte = 109,
  kQueryWord = 120,
  kHasAttack = 224,
  kLanding = 362,
  kHeldItem = 377,
  kCarriedInteraction = 384,
  kGrappleItem = 385,
  kNoneC = 390,
};

// The item kind whose instance answers for the player's hands (queries 377 and 385).
constexpr int32_t kGrappleItemType = 5;

// The item the player has in use: the first item of its inventory's current slot, or null.
Instance* CurrentItem(const Player& player) {
  return player.inventory != nullptr ? player.inventory->GetSlotInstance(player.inventory->currentSlotKey) : nullptr;
}

Instance* GrappleItem(const Player& player) {
  return player.inventory != nullptr ? player.inventory->FindItemInstanceOfType(kGrappleItemType) : nullptr;
}

uintptr_t HeldItemAnswer(Instance* instance, const Player& player) {
  if (CurrentItem(player) == nullptr) return 0;
  if (player.inventory->GetSlotItemType(player.inventory->currentSlotKey) != kGrappleItemType)
    return reinterpret_cast<uintptr_t>(instance);
  return reinterpret_cast<uintptr_t>(GrappleItem(player));
}
}  // namespace

uintptr_t PlayerQuery(Instance* instance, uint32_t queryId) {
  const Player* player = Player::Of(instance);
  if (player == nullptr) return BaseQuery(instance, queryId);
  const HealthComponent* health = nullptr;
  switch (queryId) {
    case kIsCharacter:
      return 1;
    case kNoneA:
    case kNoneB:
    case kNoneC:
      return 0;
    case kPosition:
      return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(instance->position));
    case kRotation:
      return reinterpret_cast<uintptr_t>(
          QueryScratchBuffer::PushFloats3(instance->rotation.x, instance->rotation.y, instance->rotation.z));
    case kGroundAnswer:
      return player->groundAnswer;
    case kStateFlags:
      return player->stateFlags;
    case kHealth:
      health = FindHealthComponent(instance);
      return health != nullptr && health->currentHealth >= 1 ? static_cast<uintptr_t>(health->currentHealth) : 0;
    case kAtFullHealth:
      health = FindHealthComponent(instance);
      return health != nullptr && health->currentHealth == health->maximumHealth ? 1 : 0;
    case kItemAim:
      // The item answers for itself; the combat flags that name the record's aim block come
      // with the combat object, which the player does not hold yet.
      if (Instance* item = CurrentItem(*player)) return Instance::Query(item, queryId);
      return 0;
    case kHasAttack:
      return 0;  // no combat object, so no current attack record
    case kLanding:
      return player->landing != 0 || player->landingTimer > 0.0f ? 1 : 0;
    case kHeldItem:
      return HeldItemAnswer(instance, *player);
    case kCarriedInteraction:
      return reinterpret_cast<uintptr_t>(GetInstance(player->carriedInteraction));
    case kGrappleItem:
      return reinterpret_cast<uintptr_t>(GrappleItem(*player));
    case kCarryRecord:
      return reinterpret_cast<uintptr_t>(&player->carry);
    case kTraversalByte:
      return player->traversalByte;
    case kQueryWord:
      return static_cast<uint32_t>(player->queryWord);
    default:
      return BaseQuery(instance, queryId);
  }
}

}  // namespace zyn
