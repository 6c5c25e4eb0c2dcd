#pragma once
// The gameplay components' animation neighbour over the engine's layered players.
//
//   zyn::InstallGameAnimNeighbour();   // start-up

namespace zyn {

void InstallGameAnimNeighbour();

}  // namespace zyn
