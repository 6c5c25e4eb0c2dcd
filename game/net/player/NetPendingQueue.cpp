/*
 * Turns players into network handles and back: Push lays a pair down as value, then handle, so Pop
 * finds the handle in the last word and the value just below it, and the two must keep that order.
 */
#include "game/net/player/NetPendingQueue.h"

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"
#include "game/player/Player.h"
#include "net/objects/RefTemplate.h"

namespace zyn {

void NetPendingQueue::Push(Player* player, int32_t value) {
  const Instance* instance = player != nullptr ? player->instance : nullptr;
  list_.PushBack(value);
  list_.PushBack(static_cast<int32_t>(instance != nullptr ? instance->netHandle : 0u));
}

bool NetPendingQueue::Pop(Player** player, int32_t* value) {
  const uint32_t size = list_.Size();
  if (size < 2) return false;
  const auto handle = static_cast<uint32_t>(list_[size - 1]);
  const int32_t popped = list_[size - 2];
  list_.PopBack();
  list_.PopBack();
  *value = popped;
  NetPlayer* object = handle != 0 ? Corvane::RefTemplate<NetPlayer>(Corvane::DOHandle(handle)).GetTyped() : nullptr;
  Player* found = object != nullptr ? Player::Of(object->GetGameInstance()) : nullptr;
  // The pair is already removed and *value written here; *player stays untouched.
  if (found == nullptr) return false;
  *player = found;
  return true;
}

}  // namespace zyn
