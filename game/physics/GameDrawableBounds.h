#pragma once
// The game's answers to the drawables' bound sources (engine/instance/drawing/DrawableBoundsSources.h):
// the world box of the instance's physics proxy shape, and the box over the collision
// geometries its collide component's bodies hold.
//
//   zyn::DrawableBoundsSourcesSlot().Install(zyn::GameDrawableBounds());   // start-up

namespace zyn {

class DrawableBoundsSources;

DrawableBoundsSources& GameDrawableBounds();

}  // namespace zyn
