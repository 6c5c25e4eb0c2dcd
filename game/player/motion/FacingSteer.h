#pragma once
// How the player's facing request turns her: once a frame, before her turn driver steps, the
// request becomes the driver's target. A heading, direction or point is a fixed target frame
// turned toward at the request's turn rates (at once without a rate), upright about the yaw
// unless a direction comes with its own up; a heading rate turns her by that rate; no request
// spins her by the spin record while its flag is set and otherwise holds her as she is.
//
//   SteerTurnDriver(player.facing, player.turnDriver, *player.instance);
//   player.turnDriver.Update(frameStep);

namespace zyn {

class Instance;
class PlayerFacing;
class TurnDriver;

/// Hands the facing request to the turn driver as its target, speeds and turn mode.
void SteerTurnDriver(PlayerFacing& facing, TurnDriver& driver, const Instance& instance);

}  // namespace zyn
