// The player family's query routine: the questions a player answers itself; every other one
// goes to the base answers.

#include <algorithm>
#include <cmath>

#include "engine/instance/BaseQuery.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "engine/world/WorldFlags.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerSaveRecord.h"
#include "game/components/inventory/InventoryItemTypes.h"

namespace zyn {

namespace {
enum PlayerQueryId : uint32_t {
  kIsCharacter = 1,
  kNoneA = 2,
  kPosition = 6,
  kRotation = 7,
  kGroundAnswer = 9,
  kStateFlags = 10,
  kBoneMatrix = 11,
  kSaveRecord = 23,
  kHealth = 29,
  kAtFullHealth = 41,
  kItemAim = 51,
  kNoneB = 101,
  kCarryRecord = 103,
  kTraversalByte = 109,
  kSizeValue = 117,
  kQueryWord = 120,
  kHasAttack = 224,
  kRagdollBody = 226,
  kAimPointOffset = 229,
  kPastPosition = 230,
  kMarkerPoint = 231,
  kContactDepth = 257,
  kLayerBlendInputs = 402,
  kLanding = 362,
  kHeldItem = 377,
  kCarriedInteraction = 384,
  kGrappleItem = 385,
  kNoneC = 390,
};
// The aim point kind of query 229: the body point.
constexpr int32_t kBodyAimPoint = 1;


// The item the player has in use: the first item of its inventory's current slot, or null.
Instance* CurrentItem(const Player& player) {
  return player.inventory != nullptr ? player.inventory->GetSlotInstance(player.inventory->currentSlotKey) : nullptr;
}

Instance* GrappleItem(const Player& player) {
  return player.inventory != nullptr ? player.inventory->FindItemInstanceOfType(kGrappleItemType) : nullptr;
}

// A copy of the bone's matrix the record names, once the instance's matrices hold a pose.
uintptr_t BoneMatrixAnswer(const Instance* instance, const Player& player) {
  const TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr || transform->current == nullptr || transform->matrixCount == 0 ||
      transform->current[0].IsIdentity())
    return 0;
  return reinterpret_cast<uintptr_t>(
      QueryScratchBuffer::PushMatrix(&transform->GetBoneMatrix(player.data.I32(PlayerRecordField::kQueryBone))));
}

// The argument's two floats pick how far back the history is read; without them (or at
// the full lead) the lagged position one read of (1, 0) gives.
constexpr float kFullLead = 0.99f;
constexpr float kNoScale = 0.01f;
uintptr_t PastPositionAnswer(const Instance* instance, const Player& player) {
  const auto* uv = static_cast<const float*>(Instance::QueryData());
  Vector3 past;
  if (uv == nullptr || (uv[0] > kFullLead && uv[1] < kNoScale))
    past = player.GetPastPosition(1.0f, 0.0f);
  else
    past = player.GetPastPosition(std::clamp(uv[0], 0.0f, 1.0f), std::clamp(uv[1], 0.0f, 1.0f));
  return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushFloats3(
      past.x - instance->position.x, past.y - instance->position.y, past.z - instance->position.z));
}

uintptr_t HeldItemAnswer(Instance* instance, const Player& player) {
  if (CurrentItem(player) == nullptr) return 0;
  if (player.inventory->GetSlotItemType(player.inventory->currentSlotKey) != kGrappleItemType)
    return reinterpret_cast<uintptr_t>(instance);
  return reinterpret_cast<uintptr_t>(GrappleItem(player));
}
}  // namespace

uint32_t ProxyContactDepth(const ProxyComponent& proxy, const void* body) {
  // The contacts of the step under way, else those the last step kept.
  const int32_t held = std::max(proxy.acceptedContacts + proxy.ignoredContacts, proxy.lastContacts);
  const uint32_t kept = std::min<uint32_t>(static_cast<uint32_t>(std::max(held, 0)), ProxyComponent::kContactRoom);
  float deepest = 0.0f;
  for (uint32_t n = 0; n < kept; ++n) {
    const ProxyContact& contact = proxy.contacts[n];
    if (contact.other == nullptr) continue;
    const ShapeUserRecord* owner = GetShapeUserRecord(contact.other);
    const bool matches = static_cast<const void*>(contact.other->body) == body ||
                         (owner != nullptr && static_cast<const void*>(owner->owner) == body);
    if (matches) deepest = std::max(deepest, -contact.separation);
  }
  return static_cast<uint32_t>(std::ceil(deepest));
}

uintptr_t PlayerQuery(Instance* instance, uint32_t queryId) {
  Player* player = Player::Of(instance);
  if (player == nullptr) {
    if ((GetWorldFlags().globalFlags & kWorldFlagNonPlayersAnswerZero) != 0) return 0;
    return BaseQuery(instance, queryId);
  }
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
    case kBoneMatrix:
      return BoneMatrixAnswer(instance, *player);
    case kSaveRecord:
      SavePlayerToLevelState(*player);
      return 0;
    case kSizeValue:
      return static_cast<uintptr_t>(static_cast<uint32_t>(static_cast<int32_t>(player->data.F32(PlayerRecordField::kSizeValue))));
    case kRagdollBody:
      return RagdollQuery(*instance, queryId);
    case kAimPointOffset:
      // Asked with no aimer: the body point others aim at.
      return reinterpret_cast<uintptr_t>(QueryScratchBuffer::PushVector(player->GetAimPointOffset(kBodyAimPoint, nullptr)));
    case kPastPosition:
      return PastPositionAnswer(instance, *player);
    case kMarkerPoint:
      return ObjectFamilyBaseQuery(instance, queryId);
    case kLayerBlendInputs: {
      // The answer is written into the argument vector.
      auto* out = static_cast<Vector3*>(const_cast<void*>(Instance::QueryData()));
      if (out != nullptr) player->GetLayerBlendInputs(out);
      return 0;
    }
    case kContactDepth: {
      const ProxyComponent* proxy = FindProxyComponent(instance);
      const void* body = Instance::QueryData();
      return proxy != nullptr && body != nullptr ? ProxyContactDepth(*proxy, body) : 0;
    }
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
