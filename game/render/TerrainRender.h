#pragma once
// The game render side of world units: the renderer of a unit's terrain heightfield and
// the render glue's unit hooks. The terrain renderer keeps what it is built from and
// where it was placed; the glue's hooks count the units they were told of.
//
//   auto* terrain = new zyn::HeightfieldRender(heightfield, material, 1.0f, 2.0f, 100, 102400, 64, 0);
//   terrain->Place(unit.terrain->placement);

#include <cstdint>

#include "engine/instance/streaming/StreamUnit.h"

namespace zyn {

class HeightfieldRender final : public TerrainRenderer {
 public:
  HeightfieldRender(const Heightfield& heightfield, const void* material, float horizontalScale, float verticalScale,
                    int32_t patchSize, int32_t range, int32_t lodDistance, int32_t flags);
  /// Places the terrain with the unit's placement.
  void Place(const Matrix& placement) override;

  const Heightfield* heightfield;
  const void* material;
  float horizontalScale;
  float verticalScale;
  int32_t patchSize;
  int32_t range;
  int32_t lodDistance;
  int32_t flags;
  Matrix placement{};
  uint32_t placedCount = 0;
};

/// The render glue's hooks of a unit loaded, unloaded or moved.
void RenderGlueOnUnitLoaded(StreamUnit& unit);
void RenderGlueOnUnitUnloaded(StreamUnit& unit);
void RenderGlueOnUnitMoved(StreamUnit& unit);
/// Units loaded minus units unloaded so far.
int32_t RenderGlueKnownUnitCount();

}  // namespace zyn
