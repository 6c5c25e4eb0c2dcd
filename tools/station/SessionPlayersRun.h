#pragma once
// The session's players between the stations of a session run ("--players 1"): the host
// makes a player's information object and a player with the ids the game gives, fills and
// publishes them, and moves the player's camera aim every frame through the extrapolated
// update pass; every joiner asks the well-known session object for its next step and for
// its player information and reads both answers, checks that both objects arrived whole,
// follows the camera's samples, and tells the player's master. Once every joiner told it,
// the host sends the well-known game object's unit actions, which every joiner waits for.
//
//   const bool ok = host ? station::ExchangeSessionPlayersAsHost(joiners, turn, deadline)
//                        : station::ExchangeSessionPlayersAsJoiner(kit, turn, deadline);
//
// Lines: "PLAYERS published ...", "PLAYERS answered ...", "PLAYERS arrived ...",
// "PLAYERS followed ...", "PLAYERS actions ...".

#include <cstdint>

#include "tools/station/GameObjectTurns.h"
#include "tools/station/StationKit.h"

namespace station {

/// The host's part: true once every joiner asked for its step and told the player's master
/// it followed the camera, and the unit actions went out.
bool ExchangeSessionPlayersAsHost(uint32_t joiners, const Turn& turn, Clock::time_point deadline);
/// A joiner's part: true once both answers were read, the objects arrived whole, the camera
/// was followed, the master was told and the unit actions arrived.
bool ExchangeSessionPlayersAsJoiner(StationKit& kit, const Turn& turn, Clock::time_point deadline);

}  // namespace station
