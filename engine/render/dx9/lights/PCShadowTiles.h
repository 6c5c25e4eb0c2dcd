#pragma once
// The device's renderer of shadow-atlas tiles: places the view's granted tiles, then renders
// each admitted light in request order into its tiles while the light manager holds it as
// the current light. A spot light's one tile: the tile's viewport, cleared (colour
// 0x00FFFF00, depth 1), the light's depth and slope biases (pixel constant 15 as well), the
// light's perspective camera over its cone, and its casters drawn through pass 7's draw
// functions. A directional light's cascade tiles are given their viewports and cleared;
// the cascades' fitting to the scene's slices is not drawn here.
//
//   zyn::PCShadowTiles tiles(device);
//   device->GetLightManager().SetShadowTileRenderer(&tiles);

#include <cstdint>

#include "engine/render/dx9/lights/PCShadowAtlasLayout.h"
#include "engine/render/dx9/lights/PCShadowTileRenderer.h"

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

  /// The near plane of a spot light's shadow camera: its near offset, at least range x 1e-5.
  static float SpotShadowNear(const LightFrameRecord& record);

 private:
  void BeginTile(const PCShadowTilePlace& tile);
  void ApplyBiases(const LightFrameRecord& record);
  void RenderSpot(const LightFrameRecord& record, const PCShadowTilePlace& tile);
  void DrawCasters(const ShadowCasterList& casters);

  PCRenderDevice* device_;
  PCShadowAtlasLayout layout_;
  uint32_t renderedTiles_ = 0;
};

}  // namespace zyn
