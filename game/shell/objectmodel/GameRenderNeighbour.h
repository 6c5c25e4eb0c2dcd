#pragma once
// Game rendering as the gameplay components see it: an instance's skin overlay is a listed
// SkinOverlay attached to the instance, its four layer keys the object's colour bytes, so the
// in-game frame steps it (UpdateSkinOverlays) until the instance's removal frees it. A channel
// is a layer key and a slot a body region. No effects component exists yet: stopping effects
// does nothing and there is no fade to read or set. Installed once by the instance system's
// set-up.
//
//   zyn::InstallGameRenderNeighbour();   // InitInstanceSystem, before the families register

namespace zyn {

void InstallGameRenderNeighbour();

}  // namespace zyn
