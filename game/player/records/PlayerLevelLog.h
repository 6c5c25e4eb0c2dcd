#pragma once
// The player lines of the log: at level start, the players listed and how many are played
// here, and the jump search toward the quay ledge; at level end, the messages the players
// handled, dispatched and queued over the level, and the player frames run, the first
// player's height change, the distance the players walked and the stick feeds run with how
// many read the player's camera for the stick's frame, her end position and the states her
// controllers entered by controller and state, and after physics her grounded
// frames, foot contacts, gravity and fall events, root drop and the frames she pressed her
// weight on a platform (the counts start again after it), her combat status and what her
// senses hold.
//
//   zyn::LogPlayersAtLevelStart();   ...   zyn::LogPlayersAtLevelEnd();
//   a played input track's end:           zyn::LogPlayerAtTrackEnd();

namespace zyn {

void LogPlayersAtLevelStart();
void LogPlayersAtLevelEnd();
/// The first player's line at an input track's end: her end position and the states her
/// controllers entered since the level start (the same track gives the same line).
void LogPlayerAtTrackEnd();

}  // namespace zyn
