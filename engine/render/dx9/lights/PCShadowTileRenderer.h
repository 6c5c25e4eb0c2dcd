#pragma once
// What draws the accepted lights' casters into their shadow-atlas tiles while the light
// manager holds the atlas bound: tile placement and the per-light shadow passes. The least
// renderer draws nothing, so the atlas keeps its cleared depth and lights draw unshadowed.
//
//   class MyTiles final : public zyn::PCShadowTileRenderer { ... };
//   lightManager.SetShadowTileRenderer(&tiles);   // null: the least renderer again

#include <cstdint>

namespace zyn {

class PCShadowAtlasRequests;

class PCShadowTileRenderer {
 public:
  /// Renders every granted tile of `requests` (the casters of each tile's record, pass 7).
  virtual void RenderTiles(const PCShadowAtlasRequests& requests) = 0;

 protected:
  ~PCShadowTileRenderer() = default;
};

/// The renderer that draws nothing.
PCShadowTileRenderer& LeastShadowTileRenderer();

}  // namespace zyn
