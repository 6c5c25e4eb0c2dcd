#include "engine/render/dx9/lights/PCShadowTileRenderer.h"

namespace zyn {

namespace {

class NoShadowTiles final : public PCShadowTileRenderer {
 public:
  void RenderTiles(const PCShadowAtlasRequests&) override {}
};

}  // namespace

PCShadowTileRenderer& LeastShadowTileRenderer() {
  // Holds nothing to destroy; lives for the process.
  static NoShadowTiles* const least = new NoShadowTiles;
  return *least;
}

}  // namespace zyn
