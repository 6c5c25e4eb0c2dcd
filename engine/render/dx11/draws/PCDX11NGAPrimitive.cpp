/*
 * Turns a queued draw into a drawable in frame memory and issues its Direct3D draw calls when a
 * pass reaches it. PrimitiveCompare and PrimitiveDraw are registered in the device's function
 * tables. PrimitiveDraw sets the transforms, lights and material, then DrawPrimitive puts the
 * stereo changes around DrawBuffers, which makes the calls. The drawable keeps pointers to the
 * description and the buffers, so these must stay valid until it has been drawn.
 */
#include "engine/render/dx11/draws/PCDX11NGAPrimitive.h"

#include <algorithm>
#include <new>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightSetConstants.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/streams/PCDX11StreamDecl.h"
#include "engine/render/models/CommonMaterial.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/render/scene/IRenderScene.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr uint32_t kPrimitiveFrameTag = 0;
constexpr uint32_t kPrimitiveTextures = 4;
constexpr uint32_t kPrimitiveCullBack = 1;
constexpr uint32_t kPrimitiveCullFront = 2;
constexpr uint32_t kQuadIndicesEach = 6;
constexpr uint32_t kTriangleIndicesEach = 3;
constexpr uint32_t kQuadVerticesEach = 4;
constexpr uint32_t kPrimitiveFrontFace = 0x2;
/// Material flags A bit 11: the blended passes draw both faces.
constexpr uint32_t kPrimitiveTwoSidedDraw = 0x800;
/// Descriptions drawn flat in stereo: flag bit 31 or 28, or a material flag.
constexpr uint32_t kNoStereoFlags = 0x90000000u;
constexpr uint32_t kNoStereoMaterialFlag = 0x200;
// The two lists differ on purpose of lookup: set 8 gets only a compare function here, and set 5
// only a draw function.
constexpr uint32_t kPrimitiveCompareSets[] = {1, 2, 4, 6, 7, 8, 10};
constexpr uint32_t kPrimitiveDrawSets[] = {1, 2, 4, 5, 6, 7, 10};

// Determinant of the upper-left 3x3 part, expanded along the first row; translation plays no part.
// The identity gives 1, and negating one axis gives -1, so a negative result means the matrix
// mirrors.
float ViewDeterminant(const Matrix& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
         m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
         m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
}

// Orders by material address, so draws that share a material end up side by side, then by
// description address. The order says nothing about depth, and a full tie answers true whichever
// way round the two are passed.
bool PrimitiveCompare(uint32_t, IRenderDrawable* x, IRenderDrawable* y) {
  const auto& a = *static_cast<const PCDX11NGAPrimitive*>(x);
  const auto& b = *static_cast<const PCDX11NGAPrimitive*>(y);
  const auto am = reinterpret_cast<uintptr_t>(a.material);
  const auto bm = reinterpret_cast<uintptr_t>(b.material);
  if (am != bm) return am < bm;
  return reinterpret_cast<uintptr_t>(a.description) <= reinterpret_cast<uintptr_t>(b.description);
}

void PrimitiveDraw(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable*) {
  const auto& primitive = *static_cast<const PCDX11NGAPrimitive*>(drawable);
  PCDX11RenderDevice* device = primitive.device;
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  const DrawParamBlock& description = *primitive.description;
  state->SetProjectionReplacement(description.secondMatrix);
  Matrix world;
  // A description without a world matrix is drawn with the identity, so its vertices are taken as
  // already in world space.
  world.SetIdentity();
  if (description.worldMatrix != nullptr) world = *description.worldMatrix;
  state->SetWorldMatrix(world);
  state->UpdateTransformConstants(0);
  // The lit sets light primitives with the default set of the scene's lights.
  if (functionSet == 4 || functionSet == 5 || functionSet == 6 || functionSet == 7)
    BindLightSetForDraw(device, device->GetLightManager().GetDefaultLightSet());
  const IRenderScene* scene = device->GetCurrentScene();
  const Matrix* view = scene != nullptr ? scene->GetViewMatrix() : nullptr;
  // A mirroring view reverses the triangles' winding on screen. The result goes both to the
  // material setup and to the cull mode, which must agree; with no scene or no view matrix it is
  // false.
  const bool frontFace = view != nullptr && ViewDeterminant(*view) < 0.0f;
  MaterialSetupRequest request;
  request.material = primitive.material;
  request.textures = primitive.textures;
  request.format = description.vertexDecl;
  request.drawFlags = frontFace ? kPrimitiveFrontFace : 0;
  PCDX11StreamDecl* layout = MaterialSetup::Get().Setup(functionSet, request, device);
  // Set 4 is lit but does not count as blended, so a two-sided material gets no second pass there.
  const bool blendedSet = functionSet == 5 || functionSet == 6 || functionSet == 7;
  const bool twoSided = blendedSet && primitive.material != nullptr && primitive.material->GetMaterialData() != nullptr &&
                        (primitive.material->GetMaterialData()->flagsA & kPrimitiveTwoSidedDraw) != 0;
  primitive.DrawPrimitive(state, layout, twoSided, frontFace);
}

}  // namespace

// The material becomes null when the queued one is not a PCDX11Material, and PrimitiveDraw allows
// for that. The texture set must not be null, since it is filled in here.
PCDX11NGAPrimitive::PCDX11NGAPrimitive(PCDX11RenderDevice* owner, const PCDX11QueuedDraw& draw, GroupTextureSet* set)
    : device(owner),
      description(draw.params),
      setup(draw.setup),
      material(dynamic_cast<PCDX11Material*>(draw.material)),
      buffers(draw.buffers),
      firstIndex(draw.firstIndex),
      textures(set) {
  type = kPrimitiveType;
  sortValue = draw.sortValue;
  // Init runs before the writes below, so the description's values are the ones that remain.
  textures->Init(nullptr);
  if (description->textures != nullptr) {
    for (uint32_t slot = 0; slot < kPrimitiveTextures; ++slot) textures->SetTexture(slot, description->textures[slot]);
  }
  textures->lowValue = description->firstFloat;
  textures->highValue = description->secondFloat;
  textures->materialOverride = reinterpret_cast<uint32_t*>(description->extraVector);
  // Only the masked bits pass on: description flags of 0x80000140 leave 0x140, dropping the stereo
  // bit 31.
  textures->flags = description->flags & kTextureSetFlags;
}

uint32_t PCDX11NGAPrimitive::DrawPrimitive(PCDX11StateManager* state, PCDX11StreamDecl* layout, bool twoSided,
                                           bool frontFace) const {
  // These checks come before any stereo change, so a draw that is skipped here leaves the state as
  // it was.
  if (layout == nullptr || buffers.vertices == nullptr || device->GetManager()->GetImmediateContext() == nullptr) {
    return 0;
  }
  const bool stereo = state->IsStereo();
  const bool overridden = stereo && BeginStereo(state);
  const uint32_t calls = DrawBuffers(state, layout, twoSided, frontFace);
  if (stereo) EndStereo(state, overridden);
  return calls;
}

bool PCDX11NGAPrimitive::BeginStereo(PCDX11StateManager* state) const {
  state->SetStereoDepth(description->largestFloat);
  const auto* common = dynamic_cast<const CommonMaterial*>(description->material);
  // Flat wins over the description's own stereo vector: the override is then zero separation and
  // convergence even when secondExtraVector is set.
  const bool flat = (description->flags & kNoStereoFlags) != 0 ||
                    (common != nullptr && (common->GetFlagsA() & kNoStereoMaterialFlag) != 0);
  bool overridden = false;
  if (flat) {
    state->SetStereoOverride(0.0f, 0.0f);
    overridden = true;
  } else if (description->secondExtraVector != nullptr) {
    state->SetStereoOverride(description->secondExtraVector->x, description->secondExtraVector->y);
    overridden = true;
  }
  // PrimitiveDraw updated the transform constants before the stereo values were set, so they are
  // updated again here.
  state->UpdateTransformConstants(0);
  return overridden;
}

void PCDX11NGAPrimitive::EndStereo(PCDX11StateManager* state, bool overridden) const {
  state->SetStereoDepth(kNoStereoDepth);
  // Cleared only when BeginStereo set an override, so one that was already in place for a draw
  // without its own is left alone.
  if (overridden) state->ClearStereoOverride();
  state->UpdateTransformConstants(0);
}

uint32_t PCDX11NGAPrimitive::DrawBuffers(PCDX11StateManager* state, PCDX11StreamDecl* layout, bool twoSided,
                                         bool frontFace) const {
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  layout->Apply(state);
  state->SetVertexBuffer(0, buffers.vertices, buffers.stride);
  if ((description->flags & kNoColourWrites) != 0) {
    state->SetColorWriteMask(0);
    // The next drawable must set everything up again.
    MaterialSetup::Invalidate();
  }
  if (state->IsFarDepthSlice()) state->SetFarDepthSlice(false);
  // Culling front faces first draws the far sides, so the near sides drawn in the second pass
  // blend over them.
  if (twoSided) state->SetCullMode(kPrimitiveCullFront, frontFace);
  const bool quads = (setup.flags & kPrimitiveKindMask) == kPrimitiveQuads;
  uint32_t calls = 0;
  if (buffers.indices == nullptr && !quads) {
    const auto draw = [&] {
      state->SetPrimitiveTopology(setup.topology);
      // State is applied inside the lambda because the cull mode changes between the two passes.
      state->ApplyState();
      // Without indices, indexCount is a number of vertices and firstIndex is the first vertex.
      context->Draw(setup.indexCount, buffers.baseVertex + firstIndex);
      ++calls;
    };
    draw();
    if (twoSided) {
      state->SetCullMode(kPrimitiveCullBack, frontFace);
      draw();
    }
    return calls;
  }
  platform::d3d::Resource* indices = buffers.indices;
  uint32_t start = buffers.startIndex + firstIndex;
  // With indices of its own the draw has one chunk holding all its primitives, hence one call per
  // pass.
  uint32_t chunk = setup.primitiveCount;
  uint32_t firstOffset = 0;
  if (indices == nullptr) {
    // Quads without indices of their own: the device's quad indices, in chunks.
    const PCDX11SimpleStaticIndexBuffer* shared = device->GetQuadIndexBuffer();
    indices = shared != nullptr ? shared->GetD3DBuffer() : nullptr;
    if (indices == nullptr) return 0;
    // The shared buffer holds both windings, one after the other: 1,000 quads of 6 indices put the
    // second at 6,000.
    start = (setup.flags & kFlagAlternateQuadWinding) != 0 ? kSecondWindingIndices : 0;
    chunk = kQuadChunk;
    // The shared indices know nothing of this draw's place in its vertex buffer, so firstIndex
    // moves the base vertex here, not the index start.
    firstOffset = firstIndex;
  }
  state->SetIndexBuffer(indices);
  const auto drawChunks = [&] {
    uint32_t offset = firstOffset;
    // With shared indices, 2,500 quads go out as 1,000, 1,000 and 500, using 6,000, 6,000 and
    // 3,000 indices. The same indices are reused each time while the base vertex moves on by 4,000
    // and then 8,000. A count of zero makes no call.
    for (uint32_t left = setup.primitiveCount; left != 0;) {
      const uint32_t n = std::min(left, chunk);
      const uint32_t count = n * (quads ? kQuadIndicesEach : kTriangleIndicesEach);
      // Direct3D 11 needs a patch topology while a hull shader is bound, so each triangle is then
      // sent as a three-point patch.
      state->SetPrimitiveTopology(state->GetHullShader() != nullptr ? kTopologyThreePointPatchList
                                                                    : kTopologyTriangleList);
      state->ApplyState();
      context->DrawIndexed(count, start, static_cast<int32_t>(buffers.baseVertex + offset));
      ++calls;
      offset += kQuadVerticesEach * n;
      left -= n;
    }
  };
  drawChunks();
  if (twoSided) {
    state->SetCullMode(kPrimitiveCullBack, frontFace);
    drawChunks();
  }
  return calls;
}

IRenderDrawable* MakeNGAPrimitive(PCDX11RenderDevice* device, const PCDX11QueuedDraw& draw) {
  if (device == nullptr || draw.params == nullptr) return nullptr;
  void* set = device->AllocFrame(sizeof(GroupTextureSet), kPrimitiveFrameTag);
  void* memory = device->AllocFrame(sizeof(PCDX11NGAPrimitive), kPrimitiveFrameTag);
  // Both blocks are needed. If only one was allocated it is not handed back here, as it belongs to
  // the frame memory.
  if (set == nullptr || memory == nullptr) return nullptr;
  return new (memory) PCDX11NGAPrimitive(device, draw, new (set) GroupTextureSet{});
}

// The registered functions cast their drawables to PCDX11NGAPrimitive unchecked, so typeId must be
// the type that class uses.
void RegisterPrimitiveDrawFunctions(CommonRenderDevice* device, uint32_t typeId) {
  for (uint32_t set : kPrimitiveCompareSets) device->SetCompareFunction(typeId, set, &PrimitiveCompare);
  for (uint32_t set : kPrimitiveDrawSets) device->SetDrawFunction(typeId, set, &PrimitiveDraw);
}

}  // namespace zyn
