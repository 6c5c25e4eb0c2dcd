#pragma once
// The flags' view of the match, answered from the player list where it can be: a capture
// request names its capturer by intro unique id, which is found among the listed players.
// The replicated flag, the players' network teams, the rules' and game-flow hooks, the HUD,
// the noticeable actions and the effects keep the offline answers (no replicated object, no
// network player info, notices go nowhere).
//
//   zyn::InstallGameMatchNeighbour();   // InitInstanceSystem

namespace zyn {

void InstallGameMatchNeighbour();

}  // namespace zyn
