#pragma once
// The carrying code's view of the players, answered from the player's own state: the
// portables she carries (her inventory's first and second carried objects) and her body
// height. The player keeps no throw time, aim point or aiming flag yet, and plays no
// feedback: those keep the least answers until she does.
//
//   zyn::InstallGameCarryNeighbour();   // InitInstanceSystem

namespace zyn {

void InstallGameCarryNeighbour();

}  // namespace zyn
