#pragma once
// Where the granted tiles of one view lie in the 4096 x 2048 shadow atlas, and the tile's
// part of a shadow matrix. Tiles are placed largest first (equal sizes by descending tile
// index) into a stack of free squares that starts with the atlas's two 2048 halves, the
// left one on top; each placement halves the square until it fits and keeps the other three
// quadrants. A request no free square can hold is left unplaced (its light draws
// unshadowed) instead of taking a square that does not exist.
//
//   zyn::PCShadowAtlasLayout layout = zyn::PlaceShadowTiles(words, count);
//   if (layout.tiles[index].placed) ...render into (x, y, size, size)...
//   zyn::Matrix shadow = zyn::ShadowTileMatrix(viewProjection, layout.tiles[index], 4096, 2048);

#include <array>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"

namespace zyn {

struct PCShadowTilePlace {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t size = 0;
  bool placed = false;
};

struct PCShadowAtlasLayout {
  /// By tile index.
  std::array<PCShadowTilePlace, kShadowAtlasTiles> tiles{};
  /// Requests no free square could hold.
  uint32_t refused = 0;
};

/// Places `count` requests (size << 16 | tile index; at most 16, indices below 16).
PCShadowAtlasLayout PlaceShadowTiles(const uint32_t* requests, uint32_t count);
/// The granted requests of `atlas`, placed.
PCShadowAtlasLayout PlaceShadowTiles(const PCShadowAtlasRequests& atlas);

/// `viewProjection` followed by the tile's transform in an atlas of `width` x `height`
/// texels: with h = size / 2, x' = x h / width + w (tile x + h + 0.5) / width and
/// y' = -y h / height + w (tile y + h + 0.5) / height; z and w unchanged.
Matrix ShadowTileMatrix(const Matrix& viewProjection, const PCShadowTilePlace& tile, uint32_t width, uint32_t height);

}  // namespace zyn
