#pragma once
// A render scene that keeps the Direct3D 9 terrain drawables added to it, with their pass
// masks and near flags, for the terrain's tests and fuzz target.
//
//   zyn::test::D3D9TerrainPassLog scene;
//   view.scene = &scene;  zyn::PCRenderTerrain::BuildViewDrawables(terrain, view);  // scene.added

#include <cstdint>
#include <vector>

#include "engine/render/dx9/drawables/PCTerrainDrawable.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn::test {

/// Keeps the terrain drawables added to it with their masks and near flags.
class D3D9TerrainPassLog final : public IRenderScene {
 public:
  struct Added {
    PCTerrainDrawable* drawable;
    uint32_t mask;
    bool near;
  };
  const Matrix* GetViewMatrix() const override { return nullptr; }
  const Matrix* GetCameraMatrix() const override { return nullptr; }
  const Matrix* GetProjectionMatrix() const override { return nullptr; }
  const Matrix* GetViewProjectionMatrix() const override { return nullptr; }
  void GetCameraPosition(Vector4* out) const override { *out = {}; }
  void GetCameraZAxis(Vector4* out) const override { *out = {0.0f, 0.0f, 1.0f, 0.0f}; }
  const SceneViewDesc* GetViewDesc() const override { return nullptr; }
  IRenderSurface* GetColorTarget() const override { return nullptr; }
  IRenderSurface* GetDepthTarget() const override { return nullptr; }
  bool IsPassEmpty(uint32_t) const override { return true; }
  void SetUserWord(uintptr_t) override {}
  uintptr_t GetUserWord() const override { return 0; }
  void AddFogVolume(const FogVolume*, float) override {}
  void SetPassCallbacks(uint32_t, IRenderPassCallback*) override {}
  RenderStateBlock* GetStateBlock() override { return nullptr; }
  IRenderScene* GetParentScene() const override { return nullptr; }
  void LinkChildScene(IRenderScene*) override {}
  IRenderScene* TakeFirstChildScene() override { return nullptr; }
  void AddDrawable(IRenderDrawable* drawable, uint32_t passMask, bool near) override {
    added.push_back({static_cast<PCTerrainDrawable*>(drawable), passMask, near});
  }
  std::vector<Added> added;
};

}  // namespace zyn::test
