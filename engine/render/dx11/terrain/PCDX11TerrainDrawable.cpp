/*
 * Draws terrain drawables and tells the render device how to order them. Registration fills the
 * function table with a draw function for eight function sets and one of three comparers for six
 * of them. At draw time the callback sets the transform, updates the material's wave particles,
 * binds lights for the lit sets and has the material setup yield the input layout. DrawBatches
 * then binds the geometry and issues the index ranges, so it relies on the state left by those
 * steps, the hull shader above all. A missing material, layout or buffer ends the draw quietly.
 */
#include "engine/render/dx11/terrain/PCDX11TerrainDrawable.h"

#include <tuple>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/draws/PCDX11NGAPrimitive.h"
#include "engine/render/dx11/draws/WaveParticles.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightSetConstants.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/streams/PCDX11StreamDecl.h"
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr uint32_t kTerrainIndicesPerTriangle = 3;
constexpr uint32_t kTerrainCullIndexBack = 1;
constexpr uint32_t kTerrainCullIndexFront = 2;
constexpr uint32_t kTerrainTranslucentDepthSet = 11;
constexpr uint32_t kTerrainLitOpaqueSet = 4;
constexpr uint32_t kTerrainLitBlendedSet = 5;
constexpr uint32_t kTerrainLitRefreshSet = 6;
/// Material flags A bit 11: blended passes draw both faces.
constexpr uint32_t kTerrainMaterialTwoSidedDraw = 0x800;
constexpr uint32_t kTerrainMaterialFlagsB = 0x80;

// Function sets whose draw is registered, and the three orders.
constexpr uint32_t kTerrainDrawSets[] = {1, 2, 4, 5, 6, 7, 10, 11};
// Sets 5 and 11 have a draw function but get no comparer here.
constexpr uint32_t kTerrainBlendOrderSets[] = {1, 2};
constexpr uint32_t kTerrainMaterialOrderSets[] = {4, 6, 7};
constexpr uint32_t kTerrainBufferOrderSet = 10;

const PCDX11TerrainDrawable& AsTerrain(IRenderDrawable* drawable) {
  return *static_cast<const PCDX11TerrainDrawable*>(drawable);
}

// A drawable with no material or no material data answers 0, so it sorts with the lowest blend
// words.
uint32_t BlendWordOf(const PCDX11TerrainDrawable& d) {
  const PCDX11Material* material = d.GetMaterial();
  return material != nullptr && material->GetMaterialData() != nullptr ? material->GetMaterialData()->blendWord : 0;
}

// Needs a built terrain and a group inside its array, since neither is checked here.
uint32_t VertexBufferOf(const PCDX11TerrainDrawable& d) { return d.terrain->GetBlockGroups()[d.group].vertexBuffer; }

/// Lexicographic "may stay before": each key not above the other's, the first that differs deciding.
template <typename... Keys>
bool NotAfter(const std::tuple<Keys...>& a, const std::tuple<Keys...>& b) {
  // Equal keys answer true both ways round. For example (5, 1) against (5, 2) is true, and the
  // reverse is false.
  return !(b < a);
}

bool CompareByBlend(uint32_t, IRenderDrawable* x, IRenderDrawable* y) {
  const PCDX11TerrainDrawable& a = AsTerrain(x);
  const PCDX11TerrainDrawable& b = AsTerrain(y);
  // The pointers serve as plain numbers that bring drawables sharing a transform and a record
  // together. Which of two pointers sorts first depends on addresses alone and carries no meaning.
  return NotAfter(std::make_tuple(BlendWordOf(a), reinterpret_cast<uintptr_t>(a.transform), reinterpret_cast<uintptr_t>(a.record)),
                  std::make_tuple(BlendWordOf(b), reinterpret_cast<uintptr_t>(b.transform), reinterpret_cast<uintptr_t>(b.record)));
}

bool CompareByMaterial(uint32_t, IRenderDrawable* x, IRenderDrawable* y) {
  const PCDX11TerrainDrawable& a = AsTerrain(x);
  const PCDX11TerrainDrawable& b = AsTerrain(y);
  return NotAfter(std::make_tuple(reinterpret_cast<uintptr_t>(a.GetMaterial()), reinterpret_cast<uintptr_t>(a.occlusion), VertexBufferOf(a)),
                  std::make_tuple(reinterpret_cast<uintptr_t>(b.GetMaterial()), reinterpret_cast<uintptr_t>(b.occlusion), VertexBufferOf(b)));
}

bool CompareByBuffer(uint32_t, IRenderDrawable* x, IRenderDrawable* y) {
  const PCDX11TerrainDrawable& a = AsTerrain(x);
  const PCDX11TerrainDrawable& b = AsTerrain(y);
  // TerrainDraw binds no occlusion record for set 10, so that key is left out here and drawables
  // differing in it alone count as equal.
  return NotAfter(std::make_tuple(reinterpret_cast<uintptr_t>(a.GetMaterial()), VertexBufferOf(a)),
                  std::make_tuple(reinterpret_cast<uintptr_t>(b.GetMaterial()), VertexBufferOf(b)));
}

void TerrainDraw(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous) {
  const PCDX11TerrainDrawable& d = AsTerrain(drawable);
  PCDX11RenderDevice* device = d.terrain->GetDevice();
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  PCDX11Material* material = d.GetMaterial();
  if (material == nullptr) return;
  // The transform only when it differs from the previous drawable's.
  const auto* before = static_cast<const PCDX11TerrainDrawable*>(previous);
  // Addresses are compared, not matrices. Drawables built from one request all point at that
  // request's transform, so a row of them sets it once, while equal matrices at two addresses are
  // set twice.
  if (before == nullptr || before->transform != d.transform) {
    state->SetProjectionReplacement(nullptr);
    if (d.transform != nullptr) state->SetWorldMatrix(*d.transform);
    state->UpdateTransformConstants(0);
  }
  // Every set brings the material's wave particles up to date; translucent depth draws only
  // tessellated materials.
  const bool tessellated = UpdateWaveParticles(device, *material);
  if (functionSet == kTerrainTranslucentDepthSet && !tessellated) return;
  // The lit sets read the drawable's lights and occlusion record.
  if (functionSet == kTerrainLitOpaqueSet || functionSet == kTerrainLitBlendedSet ||
      functionSet == kTerrainLitRefreshSet) {
    BindLightSetForDraw(device, static_cast<const PCDX11LightSet*>(d.lightSet));
    if (d.occlusion != nullptr) device->GetLightManager().BindOcclusion(d.occlusion);
  }
  MaterialSetupRequest request;
  request.material = material;
  request.textures = d.record != nullptr ? &d.record->textures : nullptr;
  request.format = d.terrain->GetVertexFormat(VertexBufferOf(d));
  request.drawFlags = d.drawFlags;
  request.alpha = d.fade;
  request.viewDistance = d.viewDistance;
  PCDX11StreamDecl* layout = MaterialSetup::Get().Setup(functionSet, request, device);
  const bool blendedSet = functionSet == 5 || functionSet == 6 || functionSet == 7;
  // The material's flags are read for sets 5, 6 and 7 alone; the other sets draw in one pass
  // whatever the material asks.
  const bool twoSided = blendedSet && (material->GetMaterialData()->flagsA & kTerrainMaterialTwoSidedDraw) != 0;
  d.DrawBatches(state, layout, twoSided);
}

}  // namespace

// The group record is looked up once and stays null when the index is past the instance's groups,
// which also leaves the drawable without a material. The batch list and the matrix are kept as
// pointers, so both must outlive the drawable. A mirrored draw passes flags 0x2 and ends up with
// 0x6.
PCDX11TerrainDrawable::PCDX11TerrainDrawable(CommonRenderTerrainInstance* owner, uint32_t groupIndex,
                                             const TerrainBatch* const* list, uint32_t count, uint32_t flags,
                                             const Matrix* placement)
    : terrain(static_cast<PCDX11RenderTerrain*>(owner->GetTerrain())),
      instance(owner),
      group(groupIndex),
      record(groupIndex < owner->GetGroupCount() ? &owner->GetGroupRecords()[groupIndex] : nullptr),
      batches(list),
      batchCount(count),
      drawFlags(flags | kTerrainFlag),
      transform(placement) {
  type = kTerrainType;
  const PCDX11Material* material = GetMaterial();
  if (material != nullptr && material->GetMaterialData() != nullptr &&
      (material->GetMaterialData()->flagsB & kTerrainMaterialFlagsB) != 0) {
    maskA |= kMaskMaterialBit;
  }
  // Block groups exist only once the terrain is built, so that test has to come first.
  if (terrain->IsBuilt() && (terrain->GetBlockGroups()[group].flags & TerrainBlockGroup::kMarksDrawables) != 0) {
    maskA |= kMaskGroupBit;
  }
}

PCDX11Material* PCDX11TerrainDrawable::GetMaterial() const {
  // The cast answers null for a material of another back end, which callers treat like no material
  // at all.
  return record != nullptr ? dynamic_cast<PCDX11Material*>(record->material) : nullptr;
}

uint32_t PCDX11TerrainDrawable::DrawBatches(PCDX11StateManager* state, PCDX11StreamDecl* layout, bool twoSided) const {
  if (layout == nullptr || !terrain->IsBuilt()) return 0;
  const PCDX11StaticVertexBuffer* vertices = terrain->GetVertexBuffer(VertexBufferOf(*this));
  const PCDX11StaticIndexBuffer* indices = terrain->GetIndexBuffer();
  if (vertices == nullptr || indices == nullptr || vertices->GetD3DBuffer() == nullptr ||
      indices->GetD3DBuffer() == nullptr) {
    return 0;
  }
  platform::d3d::DeviceContext* context = terrain->GetDevice()->GetManager()->GetImmediateContext();
  if (context == nullptr) return 0;
  state->SetVertexBuffer(0, vertices->GetD3DBuffer(), vertices->GetStride());
  layout->Apply(state);
  state->SetIndexBuffer(indices->GetD3DBuffer());
  // Direct3D 11 requires a patch-list topology while a hull shader is bound. The choice reads the
  // current state, so the material's shaders must be set before this method runs.
  state->SetPrimitiveTopology(state->GetHullShader() != nullptr ? kTopologyThreePointPatchList : kTopologyTriangleList);
  const bool frontFace = (drawFlags & kFrontFace) != 0;
  // DrawIndexed adds this to each index it reads, so the indices themselves count from the start
  // of the terrain's own vertices.
  const auto base = static_cast<int32_t>(vertices->GetBaseVertex());
  const uint32_t uploaded = terrain->GetUploadedIndexCount();
  uint32_t triangles = 0;
  const auto draw = [&](uint32_t first, uint32_t count) {
    // Indices past the uploaded ones (layer groups below 11_0) are not drawn.
    if (first >= uploaded) return;
    // The check above guarantees first is below uploaded, so the subtraction cannot wrap. With 900
    // indices uploaded, a range of 90 starting at 840 is cut to 60 and draws 20 triangles.
    if (count > uploaded - first) count = uploaded - first;
    const uint32_t passes = twoSided ? 2 : 1;
    for (uint32_t pass = 0; pass < passes; ++pass) {
      // Culling front faces first puts the back faces down before the front ones. A one-sided draw
      // leaves the cull mode as it was already set.
      if (twoSided) state->SetCullMode(pass == 0 ? kTerrainCullIndexFront : kTerrainCullIndexBack, frontFace);
      // Applied inside the loop because the cull mode changes between the two passes.
      state->ApplyState();
      context->DrawIndexed(count, first + indices->GetStartIndex(), base);
      triangles += count / kTerrainIndicesPerTriangle;
    }
  };
  uint32_t first = 0;
  uint32_t count = 0;
  for (uint32_t b = 0; b < batchCount; ++b) {
    const TerrainBatch& batch = *batches[b];
    // Only a batch that starts exactly where the pending range ends is merged, so the order of the
    // list matters. Ranges (0, 30), (30, 60) and (120, 30) become two calls: 90 indices from 0,
    // then 30 from 120.
    if (count != 0 && first + count == batch.firstIndex) {
      count += batch.indexCount;
      continue;
    }
    if (count != 0) draw(first, count);
    first = batch.firstIndex;
    count = batch.indexCount;
  }
  // The last range is still pending when the loop ends; an empty list leaves count at 0 and draws
  // nothing.
  if (count != 0) draw(first, count);
  return triangles;
}

uint32_t RegisterTerrainDrawableTypes(CommonRenderDevice* device) {
  // The drawable's constructor stamps the fixed type 2, so this registration must be the one that
  // receives id 2, and the primitive's below the one that receives 3.
  const uint32_t terrainType = device->RegisterDrawableType("RenderTerrainDrawable");
  for (uint32_t set : kTerrainBlendOrderSets) device->SetCompareFunction(terrainType, set, &CompareByBlend);
  for (uint32_t set : kTerrainMaterialOrderSets) device->SetCompareFunction(terrainType, set, &CompareByMaterial);
  device->SetCompareFunction(terrainType, kTerrainBufferOrderSet, &CompareByBuffer);
  for (uint32_t set : kTerrainDrawSets) device->SetDrawFunction(terrainType, set, &TerrainDraw);
  // The primitive drawable registers the same name for its own column (type 3).
  RegisterPrimitiveDrawFunctions(device, device->RegisterDrawableType("RenderTerrainDrawable"));
  return terrainType;
}

}  // namespace zyn
