// The model drawable's pass functions: the draw of each function set through the material
// binding cache, the built-in draw of function set 8, and the two sort orders.
#include <tuple>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/PCDX11ShaderTable.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/draws/WaveParticles.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightSetConstants.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/models/PCDX11MatrixState.h"
#include "engine/render/dx11/models/PCDX11ModelDrawable.h"
#include "engine/render/dx11/models/PCDX11RenderModelInstance.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

namespace {

// Both built-in paths depend on this value: DrawInSet hands the set to DrawBuiltIn before it
// touches any material.
constexpr uint32_t kBuiltInSet = 8;
/// Material flags A bit 11: the blended sets draw both faces.
constexpr uint32_t kModelTwoSidedDraw = 0x800;
constexpr uint32_t kSkinnedColumn = 1;
constexpr uint32_t kRigidColumn = 0;
/// Function set 8 writes the instance matrix here in uber buffer 2.
constexpr int32_t kBuiltInMatrixRegister = 61;
constexpr uint32_t kMatrixRows = 4;

constexpr uint32_t kMaterialOrderSets[] = {1, 4, 6, 7, 8, 10};
constexpr uint32_t kShadowOrderSet = 2;
// Sets 5 and 11 are drawn but appear in neither order list above, so registration gives them no
// compare function.
constexpr uint32_t kDrawSets[] = {1, 2, 4, 5, 6, 7, 8, 10, 11};

// Blended sets ignore the run links: each drawable binds instance slot 0 and draws itself once, so
// the order the pass chose is kept.
bool IsBlendedModelSet(uint32_t functionSet) { return functionSet == 5 || functionSet == 6 || functionSet == 7; }

const PCDX11ModelDrawable& AsModelDrawable(IRenderDrawable* drawable) {
  return *static_cast<const PCDX11ModelDrawable*>(drawable);
}

// Null when the drawable has no record, its group has no material, or the material is of another
// class, so callers test the result before use.
PCDX11Material* ModelMaterialOf(const PCDX11ModelDrawable& d) {
  return d.record != nullptr ? dynamic_cast<PCDX11Material*>(d.record->material) : nullptr;
}

uintptr_t ModelAddress(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

/// The material's first pass record's shader libraries: the objects drawables of one shader share.
std::tuple<uint32_t, uint32_t> ModelShadersOf(const PCDX11Material* material) {
  // A drawable without a material or pass record gets the pair (0, 0), which sorts ahead of larger
  // shader words.
  const MaterialPassRecord* record = material != nullptr ? material->GetPassRecord(0) : nullptr;
  if (record == nullptr) return {0, 0};
  return {record->pixel.Word(), record->vertex.Word()};
}

// This means "a is not above b", so two equal keys answer true in both directions. Code that needs
// a strict less-than can't use it as one.
bool ModelNotAfter(const auto& a, const auto& b) { return !(b < a); }

bool ModelMaterialOrder(uint32_t, IRenderDrawable* x, IRenderDrawable* y) {
  const PCDX11ModelDrawable& a = AsModelDrawable(x);
  const PCDX11ModelDrawable& b = AsModelDrawable(y);
  const PCDX11Material* ma = ModelMaterialOf(a);
  const PCDX11Material* mb = ModelMaterialOf(b);
  // The key runs from the costliest thing to share to the least: pixel and vertex shader words,
  // material data, material, instance, and last the sort value. Addresses only bring equal objects
  // together; which of two different objects comes first can change from one run of the program to
  // the next.
  const auto key = [](const PCDX11ModelDrawable& d, const PCDX11Material* m) {
    const auto [pixel, vertex] = ModelShadersOf(m);
    return std::make_tuple(pixel, vertex, ModelAddress(m != nullptr ? m->GetMaterialData() : nullptr), ModelAddress(m),
                           ModelAddress(d.instance), d.sortValue);
  };
  return ModelNotAfter(key(a, ma), key(b, mb));
}

// Groups by blend word first, with 0 standing in when there is no material or material data, so
// drawables with the same blending are neighbours before light set and instance are compared.
bool ModelShadowOrder(uint32_t, IRenderDrawable* x, IRenderDrawable* y) {
  const auto key = [](const PCDX11ModelDrawable& d) {
    const PCDX11Material* m = ModelMaterialOf(d);
    const uint32_t blend = m != nullptr && m->GetMaterialData() != nullptr ? m->GetMaterialData()->blendWord : 0;
    // A light set is keyed by its address until light sets carry keys of their own.
    return std::make_tuple(blend, ModelAddress(d.lightSet), ModelAddress(d.instance), d.sortValue);
  };
  return ModelNotAfter(key(AsModelDrawable(x)), key(AsModelDrawable(y)));
}

// The cast is unchecked: it holds because this function is registered only in the model type's
// column, so drawables of another class must not carry that type id.
void DrawModel(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous) {
  static_cast<PCDX11ModelDrawable*>(drawable)->DrawInSet(functionSet, previous);
}

/// What function set 8's built-in vertex shader reads, with the values a missing stream gives.
const StreamRequestDecl* BuiltInStreamRequest() {
  // Made once and kept for the process: every built-in model draw shares it.
  static const StreamRequestDecl* request = [] {
    const auto entry = [](const char* semantic, uint16_t usage, float x, float y, float z, float w) {
      return StreamRequestEntry{VertexDecl::SemanticId(semantic), StreamRequestEntry::kAutoOffset, usage, 0,
                                {x, y, z, w}};
    };
    // The four numbers are the constant a missing stream supplies. A mesh without blend streams
    // reads weight (1, 0, 0, 0) and index 0, so its vertices follow the first bone fully; a
    // missing normal points along +z and a missing binormal along +y.
    const StreamRequestEntry entries[] = {
        entry("Position", 1, 0, 0, 0, 1),     entry("BlendWeight", 2, 1, 0, 0, 0), entry("BlendIndices", 3, 0, 0, 0, 0),
        entry("Normal", 4, 0, 0, 1, 0),       entry("Binormal", 5, 0, 1, 0, 0),    entry("TexCoord0", 9, 0, 0, 0, 0)};
    return StreamRequestDecl::Create(entries, static_cast<uint32_t>(std::size(entries)), 0);
  }();
  return request;
}

}  // namespace

// Binds the instance's matrices, sets up the material for the set, adds lights where the set reads
// them, then draws. In an instanced run all members but the last stop after binding, so the passes
// must call this for each member in run order.
void PCDX11ModelDrawable::DrawInSet(uint32_t functionSet, IRenderDrawable* previous) {
  if (functionSet == kBuiltInSet) {
    DrawBuiltIn(previous);
    return;
  }
  PCDX11RenderDevice* device = instance->GetRenderDevice();
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  const PCDX11RenderModel* model = instance->GetRenderModel();
  const bool skinned = (model->GetMeshHeader()->flags & MeshHeader::kSkinned) != 0;
  // A drawable can sit in two runs at once. One function set keeps its own index and next link,
  // and reading the other pair would give the wrong slot and instance count.
  const bool ownRuns = functionSet == kOwnRunsFunctionSet;
  const uint32_t index = ownRuns ? runIndexOwnSet : runIndex;
  // An unlinked drawable has a null next link too, so it counts as the last of its own run.
  const bool last = (ownRuns ? runNextOwnSet : runNext) == nullptr;
  const bool blended = IsBlendedModelSet(functionSet);
  // Run indices count from 1 and slots from 0: index 3 fills slot 2. Index 0, a drawable outside a
  // run, shares slot 0 with index 1.
  const uint32_t slot = blended || index <= 1 ? 0 : index - 1;
  // This comes before the material test on purpose: the next drawable uploads only what differs
  // from this one, so leaving early without binding would let it rely on matrices that were never
  // uploaded.
  BindInstanceState(state, static_cast<const PCDX11ModelDrawable*>(previous), skinned, false, slot);
  PCDX11Material* material = ModelMaterialOf(*this);
  if (material == nullptr) return;
  if (device->GetManager()->GetSettings()->tessellation) UpdateWaveParticles(device, *material);
  MaterialSetupRequest request;
  request.material = material;
  request.textures = &record->textures;
  request.format = model->GetVertexFormat(buffer);
  request.column = skinned ? kSkinnedColumn : kRigidColumn;
  // The shadow flag 0x40000 lies above the low byte that DrawFlags() keeps, so it is rebuilt here
  // from outsideShadowView. A mirrored drawable inside the shadow view passes 0x40002.
  request.drawFlags = DrawFlags() | (outsideShadowView ? 0 : kShadowDraw);
  request.alpha = alpha;
  request.viewDistance = viewDistance;
  request.instanceSlot = slot;
  PCDX11StreamDecl* layout = MaterialSetup::Get().Setup(functionSet, request, device);
  // The lit sets read the drawable's lights and occlusion record.
  if (functionSet == 4 || functionSet == 5 || functionSet == 6) {
    if (lightSet != nullptr) BindLightSetForDraw(device, static_cast<const PCDX11LightSet*>(lightSet));
    if (shadowResource != nullptr) device->GetLightManager().BindOcclusion(shadowResource);
  }
  if (blended) {
    // Only the blended sets read the two-sided flag; the run draw below passes false whatever the
    // material says.
    const bool twoSided = (material->GetMaterialData()->flagsA & kModelTwoSidedDraw) != 0;
    DrawIndexed(device, state, layout, twoSided, 1);
    return;
  }
  // A run draws once, at its last member, with as many instances as its members.
  if (last) DrawIndexed(device, state, layout, false, index > 1 ? index : 1);
}

// Draws without the material's shaders, so a group lacking a material is still drawn; the material
// is looked up only for the wave particles. Run links are ignored: each call uses slot 0 and draws
// one instance.
void PCDX11ModelDrawable::DrawBuiltIn(IRenderDrawable* previous) {
  PCDX11RenderDevice* device = instance->GetRenderDevice();
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  const PCDX11RenderModel* model = instance->GetRenderModel();
  const bool skinned = (model->GetMeshHeader()->flags & MeshHeader::kSkinned) != 0;
  // Unlike DrawInSet, this passes true for previousFrame.
  BindInstanceState(state, static_cast<const PCDX11ModelDrawable*>(previous), skinned, true, 0);
  const PCDX11Material* material = ModelMaterialOf(*this);
  if (material != nullptr && device->GetManager()->GetSettings()->tessellation) UpdateWaveParticles(device, *material);
  if (matrices != nullptr && matrices->GetCount() > 0) {
    // The first matrix of the first set goes row by row into registers 61 to 64. With no matrices
    // those registers keep what they held.
    const Matrix& world = matrices->GetFirstSet()[0];
    for (uint32_t row = 0; row < kMatrixRows; ++row) {
      state->SetUberRegister(kUberFrame, kBuiltInMatrixRegister + static_cast<int32_t>(row), world.m[row]);
    }
  }
  PCDX11Shader* vertex = DefaultMeshVertexShader(skinned);
  PCDX11Shader* pixel = DefaultMeshPixelShader();
  state->SetVertexShader(vertex != nullptr ? vertex->GetD3DShader() : nullptr);
  state->SetPixelShader(pixel != nullptr ? pixel->GetD3DShader() : nullptr);
  MaterialSetup::Get().Enter(MaterialSetup::kKindBuiltIn);
  // The stream declaration is matched to the vertex shader's bytecode, so without that shader
  // there is nothing to match and the draw is dropped. By then both shader slots have been set and
  // the built-in setup kind entered.
  if (vertex == nullptr) return;
  PCDX11StreamDecl* layout = device->GetStreamDeclCache()->GetForShader(model->GetVertexFormat(buffer),
                                                                        BuiltInStreamRequest(), &vertex->Bytecode());
  DrawIndexed(device, state, layout, false, 1);
}

// The drawable class holds its type id as the constant kModelType, 1, so the id handed out here
// has to agree with it or drawables would look up another type's column.
uint32_t RegisterModelDrawableType(CommonRenderDevice* device) {
  const uint32_t type = device->RegisterDrawableType("RenderModelDrawable");
  for (uint32_t set : kMaterialOrderSets) device->SetCompareFunction(type, set, &ModelMaterialOrder);
  device->SetCompareFunction(type, kShadowOrderSet, &ModelShadowOrder);
  for (uint32_t set : kDrawSets) device->SetDrawFunction(type, set, &DrawModel);
  return type;
}

}  // namespace zyn
