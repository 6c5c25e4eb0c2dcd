#pragma once
// The benchmark's crate carry: at the level start the player picks up the carry crate on the
// quay ("evObjectPickup") and takes the health pack beside it; a second of game time later she
// throws the crate ("evObjectThrow") and uses the pack once; once the crate has come to rest,
// or at the benchmark's end, one log line gives the crate's carry states, where it landed and
// the pack's count.
//
//   StartCrateCarry();                      // the level start
//   UpdateCrateCarry(state.gameClockMs);    // each frame, after the physics
//   LogCrateCarry();                        // the benchmark's end, if the crate is still flying

#include <cstdint>

namespace zyn {

/// The object ids of the carry crate and the health pack.
inline constexpr uint16_t kCarryCrateObject = 29;
inline constexpr uint16_t kHealthPackObject = 30;
/// Game time between the pick-up and the throw.
inline constexpr uint32_t kCrateThrowDelayMs = 1000;

void StartCrateCarry();
void UpdateCrateCarry(uint32_t gameClockMs);
void LogCrateCarry();

}  // namespace zyn
