#pragma once
// A render scene that keeps the terrain drawables the building side adds to it, with their
// pass masks; its camera sits at `camera` looking down +Y. For the queued terrain draws'
// tests and fuzz target.
//
//   zyn::test::TerrainDrawableLog scene;
//   request.scene = &scene;  builder.Build(request, device, nullptr);  // scene.added

#include <cstdint>
#include <vector>

#include "engine/render/dx11/terrain/PCDX11TerrainDrawable.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn::test {

/// Keeps what the builder adds; its camera looks down +Y from the origin.
class TerrainDrawableLog final : public IRenderScene {
 public:
  struct Added {
    PCDX11TerrainDrawable* drawable;
    uint32_t mask;
  };
  const Matrix* GetViewMatrix() const override { return nullptr; }
  const Matrix* GetCameraMatrix() const override { return nullptr; }
  const Matrix* GetProjectionMatrix() const override { return nullptr; }
  const Matrix* GetViewProjectionMatrix() const override { return nullptr; }
  void GetCameraPosition(Vector4* out) const override { *out = camera; }
  void GetCameraZAxis(Vector4* out) const override { *out = {0.0f, 1.0f, 0.0f, 0.0f}; }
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
  void AddDrawable(IRenderDrawable* drawable, uint32_t passMask, bool) override {
    added.push_back({static_cast<PCDX11TerrainDrawable*>(drawable), passMask});
  }
  Vector4 camera = {0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<Added> added;
};

}  // namespace zyn::test
