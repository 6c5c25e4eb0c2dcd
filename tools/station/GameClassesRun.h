#pragma once
// The game's generated classes between the stations of a session run ("--game-classes 1"):
// the host makes the well-known text chat and voice chat objects, an inventory and the
// level's markup manager, and publishes them; every joiner checks that they arrived whole,
// sends a chat message, its voice users and a voice payload through the well-known objects
// and asks for an item through its duplica of the inventory. Once every joiner's message is
// in, the host changes the inventory's containers and the markup array, whose journals go
// out as updates, and every joiner checks that they arrived.
//
//   station::Turn turn = [&] { run.Turn(); };
//   const bool ok = host ? station::ExchangeGameClassesAsHost(joiners, turn, deadline)
//                        : station::ExchangeGameClassesAsJoiner(kit, turn, deadline);
//
// Lines: "GAME published ...", "GAME arrived ...", "GAME sent ...", "GAME received ...",
// "GAME journals sent ...", "GAME journals arrived ...".

#include <cstdint>
#include "tools/station/GameObjectTurns.h"
#include "tools/station/StationKit.h"

namespace station {

/// A session start hook: the session master makes and publishes the game's well-known
/// objects (text chat, voice chat, the game object and the session object), which a
/// session needs before it may start.
void PublishGameWellKnownObjects();

/// The host's part: true once every joiner's calls arrived as sent and the journals went out.
bool ExchangeGameClassesAsHost(uint32_t joiners, const Turn& turn, Clock::time_point deadline);
/// A joiner's part: true once the objects arrived whole, its calls were answered and the
/// journals arrived.
bool ExchangeGameClassesAsJoiner(StationKit& kit, const Turn& turn, Clock::time_point deadline);

}  // namespace station
