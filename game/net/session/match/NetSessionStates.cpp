/*
 * Names the session states and builds the object that runs each one. States with behaviour of
 * their own get their own class, and the others share the base class, which carries only a name. A
 * null result means that the id has no state object, so callers have to check for it.
 */
#include "game/net/session/match/NetSessionStates.h"

#include "game/net/session/match/NetSessionManager.h"
#include "game/net/session/match/NetSessionState_GameOver.h"
#include "game/net/session/match/NetSessionState_Lobby.h"
#include "game/net/session/match/NetSessionStateLeaving.h"

namespace zyn {
namespace {

// Indexed by state id, so the order must follow the ids: entry 9 is "In Game". Id 0 has no name.
constexpr const char* kStateNames[NetSessionManagerBase::kGameStateCount] = {
    nullptr,           "Idle",          "Searching LAN",  " Searching",   "Creating Session", "Joining Session",
    "In Lobby",        "Level Load",    "Post Level Load", "In Game",     "Reset intros",     "Game Over",
    "End of Round",    "End of Level",  "Unload Net Level", "Leaving Session",
};

}  // namespace

const char* SessionStateName(uint16_t id) { return id < NetSessionManagerBase::kGameStateCount ? kStateNames[id] : nullptr; }

std::unique_ptr<NetSessionStateBase> MakeSessionState(NetSessionManager& manager, uint16_t id, const char* name) {
  if (name == nullptr) name = SessionStateName(id);
  switch (id) {
    case NetSessionManager::kStateSearchingStore:
      return nullptr;
    case NetSessionManager::kStateLobby:
      return std::make_unique<NetSessionState_Lobby>(manager);
    case NetSessionManager::kStateGameOver:
      return std::make_unique<NetSessionState_GameOver>(manager);
    case NetSessionManager::kStateLeaving:
      return std::make_unique<NetSessionStateLeaving>(manager, name);
    default:
      // An id without a name, such as 0 or one past the table, yields null unless the caller
      // passed a name.
      return name != nullptr ? std::make_unique<NetSessionStateBase>(name) : nullptr;
  }
}

}  // namespace zyn
