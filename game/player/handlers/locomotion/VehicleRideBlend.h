#pragma once
// The ride blend: while she rides, the step callback that entry 331 installs sets the vehicle's
// ride-impulse flag and the flag beside it from entries 620 and 621, then drives layer 0's
// two blend inputs (and, standing still, its mirror bit) from the vehicle she rides (a ride
// impulse first, else by the vehicle's state), then runs the ride step's side probes, the
// delayed flag and the vehicle's own rider step; while the vehicle allows it (its permission
// query), her vehicle event (Player::OnVehicleEvent) follows.
//
//   zyn::Vehicle_RideBlend_Install(sc);   // entry 331 Enter and Continue
//   sc->RunStateCallback();               // each frame: zyn::Vehicle_RideStep(sc)

#include <cstdint>

namespace zyn {

class StateControl;

namespace VehicleRide {

/// Vehicle flag bits the ride step sets from entries 620 and 621 each step: a ride impulse
/// waits (the ride blend reads it), and the flag beside it.
inline constexpr uint32_t kFlagRideImpulse = 0x8;
inline constexpr uint32_t kFlagRideSecond = 0x10;

}  // namespace VehicleRide

/// The ride blend and the vehicle's steps; nothing while she rides nothing.
void Vehicle_RideBlend(StateControl* ctx);
/// The state callback of entry 331: the vehicle's flags 0x8 and 0x10 take entries 620 and 621,
/// then the ride blend runs, then her vehicle event while the vehicle allows it.
void Vehicle_RideStep(StateControl* ctx);
/// Entry 331 Enter and Continue: the ride step becomes the state's callback, and her vehicle
/// event may be heard again.
void Vehicle_RideBlend_Install(StateControl* ctx);

}  // namespace zyn
