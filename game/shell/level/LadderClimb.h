#pragma once
// The benchmark's ladder: at the level start the player takes the quay ladder beside her start
// as her target markup, so the ladder state of her first controller climbs it (its blends read
// the ladder, and leaving it sets her on her rung); at the benchmark's end one log line gives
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
