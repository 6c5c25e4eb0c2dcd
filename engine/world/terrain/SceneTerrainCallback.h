#pragma once
// The scene's questions about each terrain node it draws: may the node be drawn and how, does
// it need its instance-driven blend texture, and which textures and constants its material
// binds; and whether a light may light the view. The scene keeps one registered callback;
// the game's own one keeps the engine's TerrainCallback and calls it.
//
//   zyn::TerrainDrawRecord draw;
//   if (zyn::GetTerrainCallback().PrepareNode(node, draw)) ...

#include "engine/world/terrain/TerrainNodes.h"

namespace zyn {

class ISceneLight;

class ISceneTerrainCallback {
 public:
  virtual ~ISceneTerrainCallback() = default;
  /// True to draw the node; fills the draw record's material, flags and position.
  virtual bool PrepareNode(const TerrainCallbackQuery& node, TerrainDrawRecord& draw) = 0;
  /// Prepares the node's blend texture; always true.
  virtual bool PrepareNodeBlend(const TerrainCallbackQuery& node) = 0;
  /// Binds the node's material textures and constants.
  virtual void BindNodeMaterial(const TerrainCallbackQuery& node) = 0;
  virtual bool IsEnabled() const = 0;
  /// Whether the light may light the view at all; the engine's terrain lets every light.
  virtual bool AdmitsLight(const ISceneLight&) { return true; }
};

/// The engine's answer from the unit data alone.
class TerrainCallback final : public ISceneTerrainCallback {
 public:
  bool PrepareNode(const TerrainCallbackQuery& node, TerrainDrawRecord& draw) override;
  bool PrepareNodeBlend(const TerrainCallbackQuery& node) override;
  void BindNodeMaterial(const TerrainCallbackQuery& node) override;
  bool IsEnabled() const override { return true; }
};

/// The one engine terrain callback, registered with the scene when the scene is created.
TerrainCallback& GetTerrainCallback();

/// True once a view-relative terrain node was offset; cleared by the caller.
bool& TerrainOffsetUsed();

}  // namespace zyn
