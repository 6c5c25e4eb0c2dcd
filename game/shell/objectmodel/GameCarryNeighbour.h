#pragma once
// The carrying code's view of the players, answered from the player's own state: the
// portables she carries (her inventory's first and second carried objects), her body height,
// her carried-object word and throw time, her aiming (her combat object's flags) and stored
// aim point, and the markup she hangs from; with the session's clock, the portables'
// skip-synchronization variable and their release script event (with the holder's script
// object). Her feedback, the unlimited-gear cheat and the portables' replicated objects keep
// the least answers.
//
//   zyn::InstallGameCarryNeighbour();   // InitInstanceSystem

namespace zyn {

void InstallGameCarryNeighbour();

}  // namespace zyn
