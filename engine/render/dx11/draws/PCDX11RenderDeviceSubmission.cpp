// The device's queued draws of caller vertices, of the caller's own buffers and of screen
// quads: each is prepared in the frame's memory (its material, passes, sort depth, primitive
// setup and dynamic buffers) and handed to the primitive queue, which makes the drawable the
// passes draw.
#include <cstring>
#include <new>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/PCDX11PrimitiveQueue.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/state/BlendWord.h"
#include "engine/render/dx11/streams/PCDX11DynamicBuffers.h"
#include "engine/render/dx11/streams/PCDX11RenderBuffers.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

namespace {

constexpr uint32_t kFlagSpecialDefault = 0x4000;
constexpr uint32_t kFlagSortedTranslucent = 0x400;
constexpr uint32_t kFlagBlendModeMask = 0x7;
constexpr uint32_t kFlagSecondTemplateClear = 1u << 28;
constexpr uint32_t kMaterialUnsorted = 0x200;
constexpr uint32_t kShadowCasterPass = 1u << 7;
constexpr uint32_t kBlendModeShift = 24;
constexpr uint32_t kBlendModeNone = 7;
constexpr uint32_t kAlphaTestShift = 1;
constexpr uint32_t kAlphaTestField = 0x7;
constexpr uint32_t kAlphaTestBlended = 5;
constexpr uint32_t kScreenQuadRemovedFlags = 0x1000000 | 0x2000;
constexpr uint32_t kScreenQuadDoubleValue = 0x400000;
constexpr uint32_t kScreenQuadSecondValue = 0x200000;
constexpr uint32_t kScreenQuadStateWord = 0x800B;
constexpr uint32_t kAllPasses = 0xFFFFFFFFu;
constexpr uint32_t kSubmissionTag = 0;

/// Constructs a T in this frame's memory; null when the frame arena is full.
template <typename T, typename... Args>
T* NewInFrameMemory(PCDX11RenderDevice* device, Args&&... args) {
  // The object is built in place in the arena, so it must not be deleted, and callers must check
  // for null.
  void* memory = device->AllocFrame(sizeof(T), kSubmissionTag);
  return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}

/// The comparison bits a draw hands the material for its pass mask: the sort value's own bits,
/// except that a draw flagged 0x400 never hands 0, so that only a sort value of 0 without the
/// flag reads the opaque mask.
uint32_t ComparisonBits(uint32_t flags, float sortValue) {
  // The bits are compared, not the number. 0.0f gives 0 without the flag and 0x400 with it, 1.0f
  // gives 0x3F800000, and -0.0f gives 0x80000000 and so counts as translucent.
  uint32_t bits = 0;
  std::memcpy(&bits, &sortValue, sizeof(bits));
  return bits == 0 && (flags & kFlagSortedTranslucent) != 0 ? kFlagSortedTranslucent : bits;
}

/// The passes a material draws in for the comparison bits: a Direct3D 11 material's translucent
/// mask unless they are 0 (all 32 passes of it); another material's pass word.
uint32_t MaterialPasses(Material* material, uint32_t comparisonBits) {
  // The Direct3D 11 material is tried first because only it tells opaque from translucent here;
  // the common pass word ignores the comparison bits. A material of neither type gets no passes,
  // and its draw is dropped.
  if (auto* own = dynamic_cast<PCDX11Material*>(material)) return own->GetPassMaskOf(comparisonBits != 0);
  auto* common = dynamic_cast<CommonMaterial*>(material);
  return common != nullptr ? common->GetPassWord() : 0;
}

/// True when a shadow caster with this material covers what lies behind it.
bool CastsOpaqueShadow(Material* material) {
  auto* common = dynamic_cast<CommonMaterial*>(material);
  // A material without common state reads as 0, whose blend mode field is 0 and not 7, so it is
  // never taken for opaque. A word of 0x0700000A has mode 7 but an alpha test field of 5, and
  // fails on the last test.
  const uint32_t blend = common != nullptr ? common->GetBlendState() : 0;
  return (blend & kBlendOnBit) == 0 && ((blend >> kBlendModeShift) & kAlphaTestField) == kBlendModeNone &&
         ((blend >> kAlphaTestShift) & kAlphaTestField) != kAlphaTestBlended;
}

}  // namespace

Material* PCDX11RenderDevice::DrawMaterial(const DrawParamBlock& block) const {
  // The draw's own material comes first, then the error material for flag 0x4000, then a default
  // chosen by the flags. The result is null only when no built-in materials exist, so callers must
  // allow for that.
  if (block.material != nullptr) return block.material;
  const PCDX11BuiltInMaterials* builtIn = CurrentPCDX11BuiltInMaterials();
  if (builtIn == nullptr) return nullptr;
  // No special default is made: such draws take the error material, the materials' own fallback.
  if ((block.flags & kFlagSpecialDefault) != 0) return builtIn->GetErrorMaterial();
  const uint32_t second = (block.flags & kFlagSecondTemplateClear) == 0 ? 1 : 0;
  // Defaults lie in pairs, one pair for each blend mode. Mode 3 with bit 28 clear takes index 2 *
  // 3 + 1 = 7, and with the bit set index 6; the range is 0 to 15.
  return builtIn->GetDefault(2 * (block.flags & kFlagBlendModeMask) + second);
}

uint32_t PCDX11RenderDevice::DrawPasses(const DrawParams& params, const DrawParamBlock& block, Material* material,
                                        float sortValue, bool scenePasses) const {
  // A pass is kept only if both the caller's mask and the material allow it. A result of 0 means
  // the draw is not queued at all.
  uint32_t mask = params.passMask & MaterialPasses(material, ComparisonBits(block.flags, sortValue));
  if (!scenePasses && GetPassTable() != nullptr) {
    // With scene passes off, the passes of kind 0 and of the chain kind are taken out. Without a
    // pass table the mask stays whole.
    mask &= ~(GetPassTable()->GetKindMask(0) | GetPassTable()->GetKindMask(RenderPassTable::kChainKind));
  }
  return mask;
}

void PCDX11RenderDevice::QueuePrimitive(const PCDX11QueuedDraw& draw, uint32_t passMask) {
  IPCDX11PrimitiveQueue& queue = GetPCDX11PrimitiveQueue();
  IRenderDrawable* primitive = queue.MakePrimitive(this, draw);
  // Without a drawable there is nothing to add, and the draw is dropped silently.
  if (primitive == nullptr) return;
  AddDrawable(primitive, passMask);
  queue.AddToLightScenes(primitive, passMask);
  // Bit 7 of the mask is the shadow caster pass. The material decides whether the caster is queued
  // as opaque.
  if ((passMask & kShadowCasterPass) != 0) queue.AddShadowCaster(this, primitive, CastsOpaqueShadow(draw.material));
}

void PCDX11RenderDevice::DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl,
                                      uint32_t vertexCount, const uint16_t* indices, uint32_t primitiveCount,
                                      float sortValue) {
  // Uses the device's own scene pass setting, where DrawScreenQuad calls QueueVertices with true
  // whatever that setting is.
  QueueVertices(params, vertices, decl, vertexCount, indices, primitiveCount, sortValue, ScenePassesEnabled());
}

void PCDX11RenderDevice::QueueVertices(DrawParams* params, const void* vertices, const VertexDecl* decl,
                                       uint32_t vertexCount, const uint16_t* indices, uint32_t primitiveCount,
                                       float sortValue, bool scenePasses) {
  // The block must be writable because the buffers and the declaration are stored in it below.
  DrawParamBlock* block = params != nullptr ? params->MakeWritable() : nullptr;
  if (block == nullptr || decl == nullptr || vertices == nullptr) return;
  Material* material = DrawMaterial(*block);
  // Must come before the depth is added to sortValue: the mask depends on whether the caller's own
  // value is 0, and an added depth would turn opaque draws translucent.
  const uint32_t passMask = DrawPasses(*params, *block, material, sortValue, scenePasses);
  // Leaves before any frame or pool memory is spent on a draw that no pass would show.
  if (passMask == 0) return;
  const auto* common = dynamic_cast<CommonMaterial*>(material);
  const bool unsorted = common != nullptr && (common->GetFlagsA() & kMaterialUnsorted) != 0;
  const IRenderScene* scene = GetCurrentScene();
  if ((block->flags & kFlagNoFirstVertexSort) == 0 && !unsorted && scene != nullptr && block->worldMatrix != nullptr) {
    Vector3 first;
    // Takes the vertex to begin with three floats of position, whatever the declaration says.
    // Copying the bytes asks no alignment of the caller's data.
    std::memcpy(&first, vertices, sizeof(float) * 3);
    first.w = 1.0f;
    // The first vertex stands for the whole draw: it goes through the world and then the view
    // matrix, and its view depth is added to the caller's value. A value of 2 with a view depth of
    // 10 sorts at 12.
    sortValue += TransformPoint(TransformPoint(first, *block->worldMatrix), *scene->GetViewMatrix()).z;
  }
  // For three quads the index count is 18 with an index list and 12 without.
  PCDX11PrimitiveSetup setup = MakePrimitiveSetup(block->flags, primitiveCount, indices != nullptr);
  // A count of 0 means one vertex for each index of the setup, so three quads without an index
  // list copy 12 vertices. DrawScreenQuad relies on this.
  if (vertexCount == 0) vertexCount = setup.indexCount;
  const uint32_t stride = decl->stride0;
  auto* vertexBuffer = NewInFrameMemory<PCDX11DynamicVertexBuffer>(this, GetDynamicVertexPool(), stride, vertexCount);
  if (vertexBuffer == nullptr || vertexBuffer->GetShadow() == nullptr) {
    // The pool is spent for this frame: the draw is queued with nothing to draw.
    setup.primitiveCount = 0;
  } else {
    vertexBuffer->MarkDirty();
    // Reads stride * vertexCount bytes, so the caller's array must hold that many vertices. The
    // product is taken in size_t so that large draws do not wrap at 32 bits.
    std::memcpy(vertexBuffer->GetShadow(), vertices, static_cast<size_t>(stride) * vertexCount);
  }
  block->vertexBuffer = vertexBuffer;
  block->vertexDecl = decl;
  if (indices != nullptr) {
    auto* indexBuffer = NewInFrameMemory<PCDX11DynamicIndexBuffer>(this, GetDynamicIndexPool(), setup.indexCount);
    auto* out = indexBuffer != nullptr ? reinterpret_cast<uint16_t*>(indexBuffer->GetShadow()) : nullptr;
    if (out == nullptr) {
      // As with vertices, a failed allocation leaves the draw queued with no primitives.
      setup.primitiveCount = 0;
    } else {
      indexBuffer->MarkDirty();
      if ((block->flags & kPrimitiveKindMask) == kPrimitiveQuads) {
        // Here primitiveCount is the number of quads. Two quads read 8 indices and write 12, which
        // is just the setup.indexCount the buffer was made for.
        ExpandQuadIndices(indices, primitiveCount, block->flags, out);
      } else {
        // The other kinds need no rewriting, since the topology describes them as they are.
        std::memcpy(out, indices, sizeof(uint16_t) * setup.indexCount);
      }
    }
    block->indexBuffer = indexBuffer;
  }
  PCDX11DrawBuffers buffers;
  // Tested again because the buffer object itself may be null when the frame arena was full; the
  // draw then carries default buffers.
  if (vertexBuffer != nullptr) {
    buffers.vertices = vertexBuffer->GetD3DBuffer();
    buffers.stride = vertexBuffer->GetStride();
    buffers.baseVertex = vertexBuffer->GetBaseVertex();
  }
  // The static cast holds because the block's index buffer was set just above whenever indices
  // were given. Without indices the block may still name another kind of buffer, so the test on
  // indices keeps it from being read.
  if (const auto* indexBuffer = static_cast<const PCDX11DynamicIndexBuffer*>(block->indexBuffer);
      indices != nullptr && indexBuffer != nullptr) {
    buffers.indices = indexBuffer->GetD3DBuffer();
    buffers.startIndex = indexBuffer->GetStartIndex();
  }
  // The first index is 0 because baseVertex and startIndex already say where this draw's data lies
  // in the shared pools.
  QueuePrimitive({block, setup, sortValue, material, buffers, 0}, passMask);
}

void PCDX11RenderDevice::DrawIndexed(DrawParams* params, uint32_t firstIndex, uint32_t count, float sortValue) {
  DrawParamBlock* block = params != nullptr ? params->MakeWritable() : nullptr;
  if (block == nullptr || count == 0) return;
  Material* material = DrawMaterial(*block);
  // The sort value is used as the caller gave it, for the mask and for the queue: no vertex is
  // read here to add a depth.
  const uint32_t passMask = DrawPasses(*params, *block, material, sortValue, ScenePassesEnabled());
  if (passMask == 0) return;
  // The count is of primitives, and quads take six indices each because the draw is always
  // indexed. The extra flag goes only into the setup; the block's own flags are unchanged.
  const PCDX11PrimitiveSetup setup = MakePrimitiveSetup(block->flags | kFlagNoFirstVertexSort, count, true);
  // The parameters name the render device's own vertex and index buffers.
  PCDX11DrawBuffers buffers;
  // The cast gives null for a missing buffer and for one of another type, and the draw is then
  // queued with the default buffer fields.
  if (const auto* vertices = dynamic_cast<const PCDX11RenderVertexBuffer*>(
          static_cast<const RenderResource*>(block->vertexBuffer))) {
    buffers.vertices = vertices->GetD3DBuffer();
    buffers.stride = vertices->GetStride();
    buffers.baseVertex = vertices->GetBaseVertex();
  }
  if (const auto* indices = dynamic_cast<const PCDX11RenderIndexBuffer*>(
          static_cast<const RenderResource*>(block->indexBuffer))) {
    buffers.indices = indices->GetD3DBuffer();
    buffers.startIndex = indices->GetStartIndex();
  }
  // Unlike QueueVertices, a first index is passed on, as the caller may draw from the middle of
  // its buffer.
  QueuePrimitive({block, setup, sortValue, material, buffers, firstIndex}, passMask);
}

void PCDX11RenderDevice::DrawScreenQuad(const Matrix* matrix, RenderTexture* texture, const void* vertices,
                                        uint32_t count, uint32_t flags, float sortValue) {
  // Vertices are copied into frame memory, so the draw is taken only while a frame is open.
  if (!IsInFrame() || count == 0 || vertices == nullptr) return;
  DrawParams params(true, this);
  if (params.block == nullptr) return;
  params.SetTexture(0, texture);
  if (matrix != nullptr) params.SetMatrix(*matrix);
  // Flag 0x400000 doubles the value and 0x200000 chooses which end of the range takes it. Neither
  // flag gives (1, 0), both give (0, 2).
  const float value = (flags & kScreenQuadDoubleValue) != 0 ? 2.0f : 1.0f;
  if ((flags & kScreenQuadSecondValue) != 0) {
    params.SetDepthRange(0.0f, value);
  } else {
    params.SetDepthRange(value, 0.0f);
  }
  // The removed bits are dropped before the block is filled, so the material choice and the
  // primitive setup never see them.
  params.SetFlags(flags & ~kScreenQuadRemovedFlags);
  params.SetStreamWord(kScreenQuadStateWord);
  // Plain triangles have kind 0 and skip this; quads, strips and lines all take the device's line
  // parameter.
  if ((flags & kPrimitiveKindMask) != 0 && params.block != nullptr) params.block->thirdFloat = lineParameter_;
  // The material chooses the passes a screen quad draws in.
  params.passMask = kAllPasses;
  // The vertex count of 0 lets QueueVertices work it out from the primitive kind. The final true
  // keeps the scene passes in.
  QueueVertices(&params, vertices, GetScreenQuadFormat(), 0, nullptr, count, sortValue, true);
  // Released only after QueueVertices has read the parameters.
  params.Release();
}

void PCDX11RenderDevice::DrawScreenQuadBuffers(const Matrix* matrix, RenderTexture* texture,
                                               RenderResource* vertexBuffer, uint32_t firstVertex,
                                               RenderResource* indexBuffer, uint32_t count, uint32_t flags,
                                               float sortValue) {
  if (!IsInFrame() || count == 0) return;
  DrawParams params(true, this);
  if (params.block == nullptr) return;
  params.SetTexture(0, texture);
  if (matrix != nullptr) params.SetMatrix(*matrix);
  params.SetFlags(flags & ~kScreenQuadRemovedFlags);
  params.SetStreamWord(kScreenQuadStateWord);
  params.SetVertexBuffer(vertexBuffer);
  params.SetIndexBuffer(indexBuffer);
  params.SetVertexDecl(GetScreenQuadFormat());
  // The caller's mask is fully open, so the material narrows it, and DrawIndexed then applies the
  // device's scene pass setting, which DrawScreenQuad does not.
  params.passMask = kAllPasses;
  // The firstVertex argument is handed on as the first index of the draw, so it counts places in
  // the index buffer.
  DrawIndexed(&params, firstVertex, count, sortValue);
  params.Release();
}

void PCDX11RenderDevice::DrawWithMatrixA(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                                         uint32_t flags, float sortValue, const MaterialParamBlock* params,
                                         uint32_t passMask) {
  // The matrix is dereferenced below, so a draw without one is dropped.
  if (matrix == nullptr) return;
  DrawImmediate(*matrix, nullptr, builtInFormats_.Get(kFormatTexturedNormal), vertices, nullptr, count, flags, material,
                params, sortValue, passMask, nullptr);
}

void PCDX11RenderDevice::DrawWithMatrixB(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                                         uint32_t flags, float sortValue, const MaterialParamBlock* params,
                                         uint32_t passMask) {
  if (matrix == nullptr) return;
  // Differs from DrawWithMatrixA only in the vertex format, so the caller's vertices must be laid
  // out to match the method it calls. The null after the vertices means there is no index list.
  DrawImmediate(*matrix, nullptr, builtInFormats_.Get(kFormatColouredNormal), vertices, nullptr, count, flags, material,
                params, sortValue, passMask, nullptr);
}

}  // namespace zyn
