#include "game/render/TerrainRender.h"

namespace zyn {

namespace {
int32_t g_knownUnits = 0;
}

HeightfieldRender::HeightfieldRender(const Heightfield& field, const void* fieldMaterial, float horizontal,
                                     float vertical, int32_t patch, int32_t rangeUnits, int32_t lod, int32_t flagWord)
    : heightfield(&field),
      material(fieldMaterial),
      horizontalScale(horizontal),
      verticalScale(vertical),
      patchSize(patch),
      range(rangeUnits),
      lodDistance(lod),
      flags(flagWord) {}

void HeightfieldRender::Place(const Matrix& unitPlacement) {
  placement = unitPlacement;
  ++placedCount;
}

void RenderGlueOnUnitLoaded(StreamUnit&) { ++g_knownUnits; }
void RenderGlueOnUnitUnloaded(StreamUnit&) { --g_knownUnits; }
void RenderGlueOnUnitMoved(StreamUnit&) {}
int32_t RenderGlueKnownUnitCount() { return g_knownUnits; }

}  // namespace zyn
