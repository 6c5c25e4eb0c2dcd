// Geometry capture of a Direct3D 9 terrain node: the node's batches below the group limit,
// through the capture both back ends share.
#include <cstdint>

#include "engine/render/dx11/terrain/TerrainBatchCapture.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

void PCRenderTerrain::CollectTriangles(IRenderTerrainInstance* instance, CapturedModel* model, const void* node) {
  uint32_t index = 0;
  if (instance == nullptr || model == nullptr || !NodeIndexOf(node, &index)) return;
  uint32_t count = 0;
  const TerrainBatch* batches = GetBatches(index, &count);
  const TerrainCaptureSource source{header_, groups_, groupLimit_, records_, formats_.get()};
  CaptureTerrainBatches(source, batches, count, static_cast<CommonRenderTerrainInstance*>(instance)->GetWorldMatrix(),
                        model);
}

}  // namespace zyn
