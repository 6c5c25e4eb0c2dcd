// The player family's query routine: the questions a player answers itself; every other one
// goes to the base answers.

#include "engine/instance/BaseQuery.h"
#include "engine/instance/Instance.h"
#include "engine/instance/QueryScratchBuffer.h"
#include "engine/instance/components/HealthComponent.h"
#include "engine/instance/components/HealthComponentArray.h"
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
  kNoneB = 101,
  kCarryRecord = 103,
  kTraversalByte = 109,
  kQueryWord = 120,
  kNoneC = 390,
};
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
