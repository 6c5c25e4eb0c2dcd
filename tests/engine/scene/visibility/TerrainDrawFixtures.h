#pragma once
// A render device for the view tests whose terrain instances count their draws and keep what
// the last draw was handed: the pass word and the per-node shadow views.

#include <cstdint>
#include <vector>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace visibility_test {

class CountingTerrainInstance final : public zyn::CommonRenderTerrainInstance {
 public:
  /// The draw word of the per-node shadow views.
  static constexpr uint32_t kShadowViewsWord = 5;
  using CommonRenderTerrainInstance::CommonRenderTerrainInstance;
  void Draw(const zyn::TerrainDrawArgs& args) override {
    ++draws;
    passWord = args.words[0];
    const auto* views = reinterpret_cast<const uint32_t*>(args.words[kShadowViewsWord]);
    shadowViews.assign(views, views != nullptr ? views + GetTerrain()->GetNodeCount() : views);
  }
  int draws = 0;
  uintptr_t passWord = 0;
  std::vector<uint32_t> shadowViews;
};

class TerrainDrawDevice : public zyn::NullRenderDevice {
 public:
  zyn::IRenderTerrainInstance* CreateRenderTerrainInstance(zyn::IRenderTerrain* terrain) override {
    return new CountingTerrainInstance(static_cast<zyn::CommonRenderTerrain*>(terrain), this);
  }
};

}  // namespace visibility_test
