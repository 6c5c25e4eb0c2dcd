#pragma once
// The game's table of session states: each id's state object with its name.
//
//   SetState(id, MakeSessionState(manager, id));   // ids 1 to 15

#include <cstdint>
#include <memory>

#include "game/net/session/NetSessionStateBase.h"

namespace zyn {

class NetSessionManager;

/// The name the game gives the state id ("Idle", "In Lobby" ...); null for 0 and beyond 15.
const char* SessionStateName(uint16_t id);
/// The state object of the id for the manager, named `name` (null: the game's name); null
/// for 0, for 3 (the store's search) and for ids beyond the table.
std::unique_ptr<NetSessionStateBase> MakeSessionState(NetSessionManager& manager, uint16_t id, const char* name = nullptr);

}  // namespace zyn
