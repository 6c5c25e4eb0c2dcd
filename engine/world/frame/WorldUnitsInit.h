#pragma once
// Game start's set-up of the world units: the scene with the engine's terrain callback, the
// world light manager and the IMF streaming manager in the given mode. One place makes them;
// the unit activation manager and the streaming callbacks are made by their own start-up steps.
//
//   zyn::InitWorldUnits(zyn::ImfStreamingManager::kRadialStreaming);

#include "engine/world/imf/ImfStreamingManager.h"

namespace zyn {

/// A light manager made before is kept; an IMF streaming manager made before is replaced.
void InitWorldUnits(ImfStreamingManager::Mode imfMode);

}  // namespace zyn
