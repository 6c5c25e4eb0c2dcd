/*
 * Passes each game event it hears to the manager it was made with, and offers a static helper that
 * turns an event's payload into the player it names.
 */
#include "game/ui/MenuManagerListener.h"

#include <cstring>

#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/ui/MenuManagerImpl.h"

namespace zyn {
namespace {

constexpr uint32_t kInstancePayloadKind = 5;

}  // namespace

MenuManagerListener::MenuManagerListener(MenuManagerImpl& manager, const char* eventName, uint32_t instanceId)
    : EventListener(MakeEventId(eventName), instanceId, nullptr, kUnsetUserWord, kUnsetUserWord,
                    kRegistered | kImmediate),
      manager_(manager) {}

// No member is touched after the call, because the manager may delete this listener while
// reacting.
void MenuManagerListener::HandleEvent(EventId id, Msg* msg) { manager_.HandleHudEvent(id, msg); }

Player* MenuManagerListener::GetEventPlayer(const void* payload) {
  if (payload == nullptr) return nullptr;
  uint32_t words[2];
  // The first word is the payload's kind and the second the intro id; copying them makes the
  // block's alignment irrelevant.
  std::memcpy(words, payload, sizeof words);  // every payload block holds at least 8 bytes
  if (words[0] != kInstancePayloadKind) return nullptr;
  const Instance* instance = FindInstanceByIntroID(words[1]);
  if (instance == nullptr || (instance->flags & Instance::kPlayerFlag) == 0) return nullptr;
  return GetPlayerOfInstance(instance);
}

}  // namespace zyn
