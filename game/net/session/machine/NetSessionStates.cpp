/*
 * Maps a state id to its name and to a newly made state object. MakeSessionState first settles the
 * name, falling back to the table through SessionStateName, and then picks the class by id. The
 * caller owns the returned object, which keeps a reference to the manager in the classes that take
 * one, so the manager must outlive it.
 */
#include "game/net/session/machine/NetSessionStates.h"

#include "game/net/session/machine/LevelStates.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/machine/NetSessionState_GameOver.h"
#include "game/net/session/machine/NetSessionState_Lobby.h"
#include "game/net/session/machine/NetSessionStateLeaving.h"
#include "game/net/session/machine/NetSessionState_SessionCreate.h"
#include "game/net/session/machine/NetSessionState_SessionJoin.h"
#include "game/net/session/machine/NetSessionState_SessionSearchLAN.h"
#include "game/net/session/machine/PlayStates.h"

namespace zyn {
namespace {

// Indexed by state id, so the order is fixed: entry 4 is "Creating Session" and entry 6 is "In
// Lobby". A new state needs its name at the position of its id.
constexpr const char* kStateNames[NetSessionManagerBase::kGameStateCount] = {
    nullptr,           "Idle",          "Searching LAN",  " Searching",   "Creating Session", "Joining Session",
    "In Lobby",        "Level Load",    "Post Level Load", "In Game",     "Reset intros",     "Game Over",
    "End of Round",    "End of Level",  "Unload Net Level", "Leaving Session",
};

}  // namespace

// The id is unsigned, so the upper bound is the only one to test; id 0 passes it and yields the
// table's null.
const char* SessionStateName(uint16_t id) { return id < NetSessionManagerBase::kGameStateCount ? kStateNames[id] : nullptr; }

std::unique_ptr<NetSessionStateBase> MakeSessionState(NetSessionManager& manager, uint16_t id, const char* name) {
  // Only the states that are handed the name below use it; the others are made without it, and a
  // name passed by the caller has no effect on them.
  if (name == nullptr) name = SessionStateName(id);
  switch (id) {
    case NetSessionManager::kStateSearchingLan:
      return std::make_unique<NetSessionState_SessionSearchLAN>(manager);
    case NetSessionManager::kStateSearchingStore:
      // No object is made for this id even though the table has a name for it, so callers must
      // expect null.
      return nullptr;
    case NetSessionManager::kStateCreating:
      return std::make_unique<NetSessionState_SessionCreate>(manager, name);
    case NetSessionManager::kStateJoining:
      return std::make_unique<NetSessionState_SessionJoin>(manager, name);
    case NetSessionManager::kStateLobby:
      return std::make_unique<NetSessionState_Lobby>(manager);
    case NetSessionManager::kStateLoadLevel:
      return std::make_unique<NetSessionState_LoadLevel>(manager, name);
    case NetSessionManager::kStatePostLevelLoad:
      return std::make_unique<NetSessionState_PostLevelLoad>(manager);
    case NetSessionManager::kStateInGame:
      return std::make_unique<NetSessionState_Game>(manager);
    case NetSessionManager::kStateResetIntros:
      return std::make_unique<NetSessionState_ResetIntros>(manager);
    case NetSessionManager::kStateEndRound:
      return std::make_unique<NetSessionState_EndRound>(manager);
    case NetSessionManager::kStateEndLevel:
      return std::make_unique<NetSessionState_EndLevel>(manager);
    case NetSessionManager::kStateUnloading:
      return std::make_unique<NetSessionState_UnloadLevel>(manager);
    case NetSessionManager::kStateGameOver:
      return std::make_unique<NetSessionState_GameOver>(manager);
    case NetSessionManager::kStateLeaving:
      return std::make_unique<NetSessionStateLeaving>(manager, name);
    default:
      // An id with a name but no class of its own, such as 1 for "Idle", gets the plain base
      // state. For an id outside the table the caller's name decides: with one a base state is
      // made, without one the result is null.
      return name != nullptr ? std::make_unique<NetSessionStateBase>(name) : nullptr;
  }
}

}  // namespace zyn
