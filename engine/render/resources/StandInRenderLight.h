#pragma once
// A render light that draws nothing and keeps only what it answers, made by the back
// ends until they draw lights of their own: its shadows are active while they are enabled
// (as they are at creation) and its resource casts them, so the scene builds the view
// volumes of shadow-casting lights.
//
//   zyn::IRenderLight* light = zyn::NewStandInRenderLight(resource);
//   light->SetShadowsEnabled(false);   // AreShadowsActive() is false from now on
//   light->Release();

#include <cstdint>

#include "engine/render/resources/IRenderLight.h"

namespace zyn {

/// A light of the resource (null: none, which casts no shadows).
IRenderLight* NewStandInRenderLight(LightResource* resource);

}  // namespace zyn
