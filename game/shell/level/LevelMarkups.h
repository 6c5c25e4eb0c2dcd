#pragma once
// The benchmark level's match objects and run-time markups: at the level start every placed
// dynamic markup line not made yet is started, reaching out along its owner's x axis; at the
// benchmark's end one log line gives the flags, the lines, the tethers' joints and the faders.
//
//   StartLevelMarkups();   // the level start
//   LogLevelMarkups();     // the benchmark's end

namespace zyn {

/// How far a line started at the level start reaches from its owner.
inline constexpr float kLevelLineReach = 4.0f;

void StartLevelMarkups();
void LogLevelMarkups();

}  // namespace zyn
