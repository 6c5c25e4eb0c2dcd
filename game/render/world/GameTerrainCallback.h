#pragma once
// The game's terrain callback, put in front of the engine's at start-up: it moves terrain
// nodes that belong to a moved object, registers reflective water nodes with the reflection
// pass, offers the scene's lights to the co-lighting renderer and forwards everything else
// to the engine's own callback. Node hooks run, in the order they were added, for the nodes
// of their surface record.
//
//   zyn::RegisterGameTerrainCallback(zyn::WorldSceneSlot().Get());   // game start-up
//   zyn::TerrainHook* hook = zyn::GetGameTerrainCallback().AddTerrainHook(surface, user, Check);
//   zyn::GetGameTerrainCallback().RemoveTerrainHook(hook);

#include "engine/world/terrain/SceneTerrainCallback.h"

namespace zyn {

struct ReflectionPlaneState;
class WorldScene;

/// Asked for each drawn node of its surface record; false stops the node's later hooks and
/// keeps the node from drawing.
using TerrainHookFunction = bool (*)(const TerrainCallbackQuery& node, void* user, const TerrainSurfaceRecord* key);

/// One entry of the hook list (a circle through a sentinel that lives while the list is not empty).
struct TerrainHook {
  const TerrainSurfaceRecord* key = nullptr;
  void* user = nullptr;
  TerrainHookFunction function = nullptr;
  TerrainHook* next = nullptr;
  TerrainHook* previous = nullptr;
};

class GameTerrainCallback final : public ISceneTerrainCallback {
 public:
  explicit GameTerrainCallback(ISceneTerrainCallback& previous) : previous_(&previous) {}
  ~GameTerrainCallback() override;
  GameTerrainCallback(const GameTerrainCallback&) = delete;
  GameTerrainCallback& operator=(const GameTerrainCallback&) = delete;

  /// The node is placed: a node following a live instance moves by the instance's
  /// displacement from its intro and takes its turn; then the engine's answer.
  bool PrepareNode(const TerrainCallbackQuery& node, TerrainDrawRecord& draw) override;
  /// The node is drawn: the engine's answer, then a reflective node registers its plane and
  /// the node's hooks run while the answer stays true.
  bool PrepareNodeBlend(const TerrainCallbackQuery& node) override;
  void BindNodeMaterial(const TerrainCallbackQuery& node) override { previous_->BindNodeMaterial(node); }
  bool IsEnabled() const override { return previous_->IsEnabled(); }
  /// Whether the scene keeps treating the light as an ordinary one: the co-lighting
  /// renderer's answer.
  bool AdmitsLight(const ISceneLight& light) override;

  /// Appends a hook for the nodes of `key`; the list owns it until removed.
  TerrainHook* AddTerrainHook(const TerrainSurfaceRecord* key, void* user, TerrainHookFunction function);
  /// Unlinks and deletes a hook of the list; the sentinel goes with the last one.
  void RemoveTerrainHook(TerrainHook* hook);
  int32_t HookCount() const;
  /// Nodes the callback let draw (PrepareNodeBlend answered true) over the run.
  uint64_t DrawnNodeCount() const { return drawnNodes_; }

  ISceneTerrainCallback& Previous() const { return *previous_; }
  /// The reflection record reflective nodes register in (the render front's unless set).
  void SetReflection(ReflectionPlaneState* reflection) { reflection_ = reflection; }

 private:
  ISceneTerrainCallback* previous_;
  ReflectionPlaneState* reflection_ = nullptr;
  TerrainHook* sentinel_ = nullptr;
  uint64_t drawnNodes_ = 0;
};

/// The game's callback, wrapping the engine's.
GameTerrainCallback& GetGameTerrainCallback();
/// Installs the game's callback in the scene in place of the engine's, which it keeps.
void RegisterGameTerrainCallback(WorldScene& scene);

}  // namespace zyn
