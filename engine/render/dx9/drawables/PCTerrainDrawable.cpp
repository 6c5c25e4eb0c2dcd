/*
 * Turns a list of terrain batches into indexed draw calls for one pass. The pointers are checked
 * first, then the material is applied, which yields the vertex declaration, and after that the
 * near layer, vertex stream and indices are set. The batch loop walks the list once in the order
 * given, so how far batches merge depends on how the list was sorted.
 */
#include "engine/render/dx9/drawables/PCTerrainDrawable.h"

#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassState.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kIndicesPerTriangle = 3;
// Batch entries are 16 bits wide, so this value never equals one and the first run always sends
// its palette constant.
constexpr uint32_t kNoPaletteEntry = 0xFFFFFFFF;
const Vector4 kNoPaletteColour{};

}  // namespace

const MaterialInstance* PCTerrainDrawable::GetMaterial() const {
  return renderRecord != nullptr ? renderRecord->material : nullptr;
}

uint32_t PCTerrainDrawable::DrawInPass(uint32_t pass) {
  MaterialInstance* instance = renderRecord != nullptr ? renderRecord->material : nullptr;
  // Returning here leaves the device state untouched. The index check covers formats as well as
  // vertexBuffers, since both are read with vertexBufferIndex.
  if (instance == nullptr || instance->material == nullptr || terrain == nullptr ||
      vertexBufferIndex >= terrain->vertexBufferCount || terrain->indices == nullptr) {
    return 0;
  }
  PCVertexBuffer* vertices = terrain->vertexBuffers[vertexBufferIndex];
  if (vertices == nullptr) return 0;
  PCMaterial& material = *instance->material;
  const bool mirrored = (cullFlags & kCullMirrored) != 0;
  PCStreamDecl* declaration =
      ApplyMaterialForPass(*device, pass, material, *instance, terrain->formats[vertexBufferIndex], kDrawRigidVariant,
                           mirrored ? kMaterialCallerMirrored : 0u, lightSet, sharedBlock);
  if (declaration == nullptr) return 0;

  PCDeviceManager* manager = device->GetManager();
  d3d::Device9* d3d9 = manager->GetDevice();
  PCStateManager* states = manager->GetStateManager();
  states->SwitchNearLayer(nearLayer);
  d3d9->SetStreamSource(0, vertices->GetD3DBuffer(), 0, vertices->GetStride());
  if (d3d9->GetVertexDeclaration() != declaration->GetD3DDeclaration()) declaration->Apply();
  d3d9->SetIndices(terrain->indices->GetD3DBuffer());
  // A lost device draws nothing, so the triangle count has to be 0 as well.
  if (manager->GetStatus() == kD3D9StatusLost) return 0;

  // Both the pass and the material must ask for two sides; each run is then drawn twice with
  // opposite culling.
  const bool twoSided = DrawsTwoSidedIn(pass) && (material.GetFlagsA() & kMaterialTwoSidedFlag) != 0;
  auto draw = [&](uint32_t firstIndex, uint32_t triangles) {
    d3d9->DrawIndexedPrimitive(platform::d3d::kPrimitive9TriangleList, static_cast<int32_t>(vertices->GetBaseVertex()), 0,
                               vertices->GetVertexCount(), firstIndex + terrain->indices->GetBaseIndex(), triangles);
  };
  uint32_t drawn = 0;
  uint32_t paletteEntry = kNoPaletteEntry;
  for (uint32_t i = 0; i < batchCount;) {
    const PCTerrainBatch& first = *batches[i];
    // Widened to 32 bits because a merged run can outgrow a batch's 16-bit count. Batches (first
    // 0, count 30) and (first 30, count 12) with one palette entry become 42 indices, drawn as 14
    // triangles.
    uint32_t indices = first.indexCount;
    uint32_t next = i + 1;
    // Batches that continue each other in the index buffer under one palette entry draw as one.
    while (next < batchCount && batches[next]->firstIndex == first.firstIndex + indices &&
           batches[next]->paletteEntry == first.paletteEntry) {
      indices += batches[next]->indexCount;
      ++next;
    }
    if (first.paletteEntry != paletteEntry) {
      paletteEntry = first.paletteEntry;
      // An entry past the terrain's palette reads as zeros.
      const Vector4& colour =
          terrain->palette != nullptr && paletteEntry < terrain->paletteCount ? terrain->palette[paletteEntry]
                                                                              : kNoPaletteColour;
      states->SetPixelShaderConstants(kPaletteRegister, &colour.x, 1);
    }
    const uint32_t triangles = indices / kIndicesPerTriangle;
    if (twoSided) {
      states->SetCullMode(kCullClockwise, mirrored);
      draw(first.firstIndex, triangles);
      states->SetCullMode(kCullCounterClockwise, mirrored);
    }
    draw(first.firstIndex, triangles);
    // Counts triangles submitted, so a two-sided run of 14 adds 28.
    drawn += twoSided ? 2 * triangles : triangles;
    i = next;
  }
  return drawn;
}

}  // namespace zyn
