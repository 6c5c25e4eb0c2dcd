#pragma once
// The scene the world units draw through, as game start makes it: its memory prepared, the
// scene created and made the world's, and the terrain callback it asks about each terrain node.
// Until the scene lands the least one has no scene: nothing is prepared or created and the
// callback is not asked.
//
//   zyn::ScopedService<zyn::WorldScene> use(zyn::WorldSceneSlot(), fake);

#include "engine/core/statics/Service.h"

namespace zyn {

class ISceneTerrainCallback;

class WorldScene {
 public:
  virtual ~WorldScene() = default;
  /// Reserves what the scene allocates from.
  virtual void PrepareMemory() = 0;
  /// Creates the scene and makes it the world scene; false when there is none to make.
  virtual bool Create() = 0;
  /// The callback the scene asks before it draws each terrain node.
  virtual void InstallTerrainCallback(ISceneTerrainCallback& callback) = 0;
};
ServiceSlot<WorldScene>& WorldSceneSlot();

}  // namespace zyn
