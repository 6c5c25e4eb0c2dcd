#pragma once
// The render part of the engine terrain callback's services over the process render device:
// whether a view is being rendered and where its camera is. The callback's per-node draw
// context, material constants, material textures and texture slots set nothing here: this
// back end's terrain draws bind each group's material through the material binding cache.
// Blend textures are never asked for while the game's blend sources are the least ones.
//
//   zyn::TerrainRenderServicesSlot().Install(zyn::PCDX11TerrainRenderServices());   // at start-up
//
// Called on the thread that builds the frame's scenes.

#include "engine/world/terrain/TerrainRenderServices.h"

namespace zyn {

/// The process's services (they read the process render device when asked).
TerrainRenderServices& PCDX11TerrainRenderServices();

}  // namespace zyn
