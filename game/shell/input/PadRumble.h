#pragma once
// The input module's side of pad vibration (engine/padshock plays the effects): the pad
// device adapted to the player's motors, the direct timed motor values game code asks
// for, stopping everything, and the per-frame update of the player.
//
//   SetRumbleDevice(combinationDevice);                  // input start
//   RequestRumble(0, 0.5f, 0.25f, 0.0f, 0.0f, this);     // amplitude, seconds
//   each frame:  UpdateRumble(seconds);                  // while the device is present
//
// Main thread only; only pad 0 has a player.

#include <cstdint>

#include "game/shell/input/InputDevice.h"

namespace zyn {

/// The device the motors are driven through (the combination device); null: none.
void SetRumbleDevice(InputDevice* device);

/// A direct row: amplitudes 0..1 and times in seconds for the low (0) and high (1) channel.
void RequestRumble(int player, float lowAmplitude, float lowTime, float highAmplitude, float highTime,
                   const void* owner);
/// A direct row from raw motor values 0..255 and times in frames, as each motor takes them.
void RequestMotorRumble(int player, int low, int lowFrames, bool forceOnOffLow, int high, int highFrames,
                        bool forceOnOffHigh, const void* owner);
void RequestRumbleSimple(int player, bool on, int frames, int highValue, int highFrames);
void RequestLowRumble(int player, bool on, int frames);
void RequestHighRumble(int player, int value, int frames);
/// Clears the direct rows; with input initialised every motor goes to 0 at once.
void ResetRumble(int player);
/// Stops every effect (looping ones released with `release`); without release the direct
/// rows are cleared and the motors go to 0 too.
void StopAllPadShocks(bool release);
/// While the device is present: binds it to pad 0's player and updates the player.
void UpdateRumble(float seconds);

/// Copies the direct rows aside and clears them (input snapshots).
void SaveRumbleRequests(int player);
/// Copies the saved rows back.
void RestoreRumbleRequests(int player);

}  // namespace zyn
