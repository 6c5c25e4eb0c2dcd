#pragma once
// The ride blend: while she rides, the step callback that entry 331 installs drives layer 0's
// two blend inputs (and, standing still, its mirror bit) from the vehicle she rides (a ride
// impulse first, else by the vehicle's state), then runs the ride step's side probes, the
// delayed flag and the vehicle's own rider step.
//
//   zyn::Vehicle_RideBlend_Install(sc);   // entry 331 Enter and Continue
//   sc->RunStateCallback();               // each frame: zyn::Vehicle_RideBlend(sc)

#include <cstdint>

namespace zyn {

class StateControl;

namespace VehicleRide {

/// Vehicle flag bits the ride blend reads: a ride impulse waits.
inline constexpr uint32_t kFlagRideImpulse = 0x8;

}  // namespace VehicleRide

/// The ride step (the state callback of entry 331); nothing while she rides nothing.
void Vehicle_RideBlend(StateControl* ctx);
/// Entry 331 Enter and Continue: the ride step becomes the state's callback.
void Vehicle_RideBlend_Install(StateControl* ctx);

}  // namespace zyn
