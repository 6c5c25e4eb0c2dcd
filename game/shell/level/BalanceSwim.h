#pragma once
// The benchmark's beam and pool: the balance beam her jump search chooses becomes her target
// through the beam landing of her first controller's balance state (attach kind 625), and the
// sway and beam heading balance her on it; her swim state swims in the pool her walk takes her
// into; she wades out of it while she is wet with her weapon in her hands.
// Each frame counts the balance, swim and wading states entered and the frames spent in them;
// at the benchmark's end one log line gives the beam with her balance on it, one the pool with
// her swim in it, one her wading out with the depth, water level and weapon that let her.
//
//   StartBalanceSwim();   // the level start
//   UpdateBalanceSwim();  // each frame, after the physics
//   LogBalanceSwim();     // the benchmark's end

#include <cstdint>

namespace zyn {

/// The unit's balance beam (type 15).
inline constexpr int16_t kQuayBeamMarkup = 4751;

void StartBalanceSwim();
void UpdateBalanceSwim();
void LogBalanceSwim();

}  // namespace zyn
