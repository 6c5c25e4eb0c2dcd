#pragma once
// Replicated world instances between the stations of a session run ("--world-instances 1"):
// the host makes and publishes a few instances and moves each along a known path every
// frame, sending their positions through the extrapolated update pass; every joiner
// refreshes its duplicas each frame and checks that each refreshed position is where the
// path had the instance at the sample's time (or its resting place). Once every joiner's
// duplicas showed the animation the host played on them, the instances come back to rest
// and the host sends a stop event with the resting place; a joiner ends when every duplica
// rests there, and tells the master.
//
//   const bool ok = host ? station::ExchangeWorldInstancesAsHost(joiners, turn, deadline)
//                        : station::ExchangeWorldInstancesAsJoiner(kit, turn, deadline);
//
// Lines: "WORLD published ...", "WORLD moved ...", "WORLD followed ...".

#include <cstdint>

#include "tools/station/GameObjectTurns.h"
#include "tools/station/StationKit.h"

namespace station {

/// The host's part: true once every joiner saw the animation and the instances at rest.
bool ExchangeWorldInstancesAsHost(uint32_t joiners, const Turn& turn, Clock::time_point deadline);
/// A joiner's part: true once every duplica followed the path, played the animation, heard
/// the stop event and came to rest, and the master heard of it.
bool ExchangeWorldInstancesAsJoiner(StationKit& kit, const Turn& turn, Clock::time_point deadline);

}  // namespace station
