#pragma once
// Air steering (entry 101 of player controller 0): while she is airborne the move stick becomes
// a steering force in force slot 2 that brings her horizontal velocity toward the one the stick
// asks for, one bounded acceleration step a frame. The jump states fill the record through
// their properties; entry 101's Enter clears the input-seen byte and its Exit the force slot.
//
//   records: Running(101, &AirSteering_Enter, nullptr, &AirSteering_Exit, &AirSteering_Update)

#include <cstdint>

namespace zyn {

class StateControl;

/// Accelerations and scales per frame in her own frame (forward along local -y).
struct AirSteerRecord {
  float inputForward = 0.0f, inputBackward = 0.0f, inputLateral = 0.0f;  ///< with stick input
  float idleForward = 0.0f, idleBackward = 0.0f, idleLateral = 0.0f;     ///< without
  float forwardScale = 0.0f, backwardScale = 0.0f, lateralScale = 0.0f;  ///< negative: unscaled
  float baseForward = 0.0f, baseLateral = 0.0f;                          ///< added to the stick's velocity
  uint8_t gate = 0;  ///< set: no steering until the stick has been used since entry
};

/// Controller `ctx`'s player's air-steer record; null without a player.
AirSteerRecord* GetAirSteerRecord(const StateControl* ctx);
/// Entry 101 Update: force slot 2 takes the frame's steering acceleration in world space.
void AirSteering_Update(StateControl* ctx);

}  // namespace zyn
