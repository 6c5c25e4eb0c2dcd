#pragma once
// Game sound as the gameplay components see it: stopping an object's sounds stops every sound
// of its sound component. No sound emitter follows modifiable states yet, so entering a state
// changes no sound. Installed once by the instance system's set-up.
//
//   zyn::InstallGameSoundNeighbour();   // InitInstanceSystem, before the families register

namespace zyn {

void InstallGameSoundNeighbour();

}  // namespace zyn
