#pragma once
// The device's renderer of shadow-atlas tiles: places the view's granted tiles, then renders
// each admitted light in request order into its tiles while the light manager holds it as
// the current light. A spot light's one tile: the tile's viewport, cleared (colour
// 0x00FFFF00, depth 1), the light's depth and slope biases (pixel constant 15 as well), the
// light's perspective camera over its cone (narrowed to its receivers when it fits them),
// its casters drawn through pass 7's draw functions, then its own pass lists' passes (when
// the device has light passes), and its shadow matrix into the tile. A
// directional light, while a view's cascades are set, has its four slots fitted to the view
// (PCCascadeFit), its own slots' tiles drawn from their frames, and the cascade constants
// uploaded; without a view its tiles are only cleared.
//
//   zyn::PCShadowTiles tiles(device);
//   device->GetLightManager().SetShadowTileRenderer(&tiles);
//   tiles.SetCascadeView(&view);   // the view being drawn, before RenderShadowMaps

#include <cstdint>

#include "engine/render/dx9/lights/PCCascadeFit.h"
#include "engine/render/dx9/lights/PCShadowAtlasLayout.h"
#include "engine/render/dx9/lights/PCShadowTileRenderer.h"
#include "engine/render/lights/CascadeBounds.h"

namespace zyn {

class PCRenderDevice;
struct LightFrameRecord;
struct ShadowCasterList;

/// The clear of every tile before its casters draw.
constexpr uint32_t kShadowTileClearColour = 0x00FFFF00;
/// Pixel register of the light's (depth bias, slope bias, 0, 0).
constexpr uint32_t kShadowBiasRegister = 15;
/// The pass the casters draw in.
constexpr uint32_t kShadowCasterPassId = 7;

class PCShadowTiles final : public PCShadowTileRenderer {
 public:
  explicit PCShadowTiles(PCRenderDevice* device) : device_(device) {}

  void RenderTiles(const PCShadowAtlasRequests& requests) override;
  /// The last view's placement.
  const PCShadowAtlasLayout& GetLayout() const { return layout_; }
  /// Tiles rendered since the device was made (the closing render line's figure).
  uint32_t GetRenderedTiles() const { return renderedTiles_; }
  /// The view directional lights fit their cascades to (copied; null: none, tiles cleared).
  void SetCascadeView(const CascadeView* view);
  /// The last directional light's fit.
  const PCCascadeFit& GetCascadeFit() const { return cascadeFit_; }

  /// Crops a spot light's projection to its receivers' light-space bounds seen through it
  /// (clamped to clip space); false, unchanged, without receivers in front of the light.
  static bool CropToReceivers(Matrix* projection, const LightFrameRecord& record);

  /// The near plane of a spot light's shadow camera: its near offset, at least range x 1e-5.
  static float SpotShadowNear(const LightFrameRecord& record);

 private:
  void BeginTile(const PCShadowTilePlace& tile);
  void ApplyBiases(const LightFrameRecord& record);
  void RenderSpot(LightFrameRecord& record, const PCShadowTilePlace& tile);
  /// The light's `faces` tiles from `firstTile`, slot 3 first.
  void RenderDirectional(LightFrameRecord& record, uint32_t firstTile, uint32_t faces);
  void DrawCasters(const ShadowCasterList& casters);
  /// The light's own pass lists (PCRenderDevice::MakeLightPassLists), after its casters.
  void DrawLightPasses(const LightFrameRecord& record);

  PCRenderDevice* device_;
  PCShadowAtlasLayout layout_;
  uint32_t renderedTiles_ = 0;
  CascadeView cascadeView_{};
  bool hasCascadeView_ = false;
  PCCascadeFit cascadeFit_;
};

}  // namespace zyn
