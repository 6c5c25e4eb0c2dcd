#pragma once
// What terrain asks of a scene light: the volume it reaches when it links objects (terrain
// instances mark their nodes against it), or none for a light that links none. The light
// classes answer it (SceneTerrainLights.cpp); tests put their own volumes in the slot.
//
//   if (const zyn::BasicCullingVolume* reach = zyn::GetSceneTerrainLights().ObjectLinkingVolume(light)) ...
//
// Called on the scene's thread only.

#include "engine/core/statics/Service.h"

namespace zyn {

class SceneLight;
struct BasicCullingVolume;

class SceneTerrainLights {
 public:
  virtual ~SceneTerrainLights() = default;
  /// The light's volume when it links objects, else null.
  virtual const BasicCullingVolume* ObjectLinkingVolume(SceneLight& light) = 0;
};

ServiceSlot<SceneTerrainLights>& SceneTerrainLightsSlot();
inline SceneTerrainLights& GetSceneTerrainLights() { return SceneTerrainLightsSlot().Get(); }

}  // namespace zyn
