/*
 * Hands out the world scene through a slot that starts with a scene that does nothing, built
 * before the slot because the slot is constructed from it.
 */
#include "engine/world/WorldScene.h"

namespace zyn {

namespace {

class NoWorldScene final : public WorldScene {
 public:
  void PrepareMemory() override {}
  bool Create() override { return false; }
  void InstallTerrainCallback(ISceneTerrainCallback&) override {}
};

}  // namespace

ServiceSlot<WorldScene>& WorldSceneSlot() {
  static NoWorldScene least;
  static ServiceSlot<WorldScene> slot(least);
  return slot;
}

}  // namespace zyn
