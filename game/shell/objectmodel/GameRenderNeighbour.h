#pragma once
// Game rendering as the gameplay components see it: an instance's skin overlay is a listed
// SkinOverlay attached to the instance, its four layer keys the object's colour bytes, so the
// in-game frame steps it (DynObj::Update) until the update after the instance's removal releases it. A channel
// is a layer key and a slot a body region. The effect fade is the instance's effects
// component's fade value (setting it reaches the children whose effects are slaved);
// stopping effects does nothing until effects are spawned. Installed once by the instance
// system's set-up, with the effects components' share of drawing.
//
//   zyn::InstallGameRenderNeighbour();   // InitInstanceSystem, before the families register

namespace zyn {

void InstallGameRenderNeighbour();

}  // namespace zyn
