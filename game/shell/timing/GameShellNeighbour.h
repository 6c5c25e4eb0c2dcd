#pragma once
// The shell as the gameplay components see it: the live world's clock of the game-flow record
// and the frame's save request. Installed once by the instance system's set-up.
//
//   zyn::InstallGameShellNeighbour();   // InitInstanceSystem, before the families register

namespace zyn {

void InstallGameShellNeighbour();

}  // namespace zyn
