#pragma once
// The effects component's share of drawing: the fade an instance's drawable takes from its
// effects component, and whether the component keeps the instance drawn (effects attached)
// when its object or game code says it is not.
//
//   zyn::DrawableEffectsSlot().Install(zyn::GetFXDrawableEffects());   // at start-up

#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

/// The effects components' answers to the drawables.
DrawableEffects& GetFXDrawableEffects();

}  // namespace zyn
