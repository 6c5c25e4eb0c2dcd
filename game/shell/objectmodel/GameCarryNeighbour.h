#pragma once
// The carrying code's view of the players, answered from the player's own state: the
// portables she carries (her inventory's first and second carried objects), her body height,
// her carried-object word and throw time, her aiming (her combat object's flags) and stored
// aim point, and the markup she hangs from; with the session's clock and the portables'
// skip-synchronization variable. Her feedback, the unlimited-gear cheat, the portables'
// replicated objects and their release script event keep the least answers.
//
//   zyn::InstallGameCarryNeighbour();   // InitInstanceSystem

namespace zyn {

void InstallGameCarryNeighbour();

}  // namespace zyn
