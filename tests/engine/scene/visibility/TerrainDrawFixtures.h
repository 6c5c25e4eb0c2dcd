#pragma once
// A render device for the view tests whose terrain instances count their draws and keep what
// the last draw was handed: the pass word, the lights, the per-node shadow views, the
// per-node light masks and the per-node view flags.

#include <cstdint>
#include <vector>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace visibility_test {

class CountingTerrainInstance final : public zyn::CommonRenderTerrainInstance {
 public:
  using Args = zyn::TerrainDrawArgs;
  using CommonRenderTerrainInstance::CommonRenderTerrainInstance;
  void Draw(const Args& args) override {
    ++draws;
    passWord = args.words[Args::kPassWordArg];
    const uint32_t nodes = GetTerrain()->GetNodeCount();
    const auto* views = reinterpret_cast<const uint32_t*>(args.words[Args::kShadowViewsArg]);
    shadowViews.assign(views, views != nullptr ? views + nodes : views);
    const auto* handed = reinterpret_cast<zyn::IRenderLight* const*>(args.words[Args::kLightsArg]);
    lights.assign(handed, handed != nullptr ? handed + args.words[Args::kLightCountArg] : handed);
    const auto* masks = reinterpret_cast<const uint16_t*>(args.words[Args::kNodeLightMasksArg]);
    nodeLightMasks.assign(masks, masks != nullptr ? masks + nodes * Args::kNodeLightWords : masks);
    const auto* flags = reinterpret_cast<const uint32_t*>(args.words[Args::kNodeFlagsArg]);
    nodeFlags.assign(flags, flags != nullptr ? flags + nodes : flags);
  }
  int draws = 0;
  uintptr_t passWord = 0;
  std::vector<uint32_t> shadowViews;
  std::vector<zyn::IRenderLight*> lights;
  /// Args::kNodeLightWords words per node, or none.
  std::vector<uint16_t> nodeLightMasks;
  /// One word per node, or none.
  std::vector<uint32_t> nodeFlags;
};

class TerrainDrawDevice : public zyn::NullRenderDevice {
 public:
  zyn::IRenderTerrainInstance* CreateRenderTerrainInstance(zyn::IRenderTerrain* terrain) override {
    return new CountingTerrainInstance(static_cast<zyn::CommonRenderTerrain*>(terrain), this);
  }
};

}  // namespace visibility_test
