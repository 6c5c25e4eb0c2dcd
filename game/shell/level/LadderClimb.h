#pragma once
// The benchmark's ladder, which she climbs once her jump search has chosen it and her grab has
// made it her target (its rung steps land on its rungs, and leaving a ladder state sets her on
// her rung); each frame counts her ladder states; at the benchmark's end one log line gives
// the ladder, how often and how long she was on it, the rung she was set on when she left it,
// and where she is now.
//
//   StartLadderClimb();   // the level start
//   UpdateLadderClimb();  // each frame, after the physics
//   LogLadderClimb();     // the benchmark's end

#include <cstdint>

namespace zyn {

/// The unit's ladder markup.
inline constexpr int16_t kQuayLadderMarkup = 5260;

void StartLadderClimb();
void UpdateLadderClimb();
void LogLadderClimb();

}  // namespace zyn
