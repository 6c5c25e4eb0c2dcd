// The frame's draw entry points of the Direct3D 9 render device: clears, target
// changes, immediate and user primitives and debug lines become drawables in
// the frame's memory, added to the passes they ask for.
#include <algorithm>
#include <cstring>

#include "engine/core/math/Matrix.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx11/draws/ImmediateLineBatch.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCIndexPool.h"
#include "engine/render/dx9/PCShader.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/buffers/PCRenderBuffers.h"
#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCFrameDrawables.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"
#include "engine/render/dx9/drawables/PCPrimitive.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/materials/PCBuiltInMaterials.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/render/scene/TransformPointByMatrix.h"

namespace zyn {

namespace {

/// Immediate draws: the flags they never pass on, the passes they ask for, and
/// the flags that double their parameter value or move it to the second lane.
constexpr uint32_t kImmediateRemovedFlags = kPrimitiveSharedBlock | kPrimitiveBlendedWritesDepth;
// Bits 0, 1, 3, 10 and 15. Bit 7, the shadow caster pass, is not among them, so draws that take
// their mask from here do not reach the shadow lights in QueueBatch.
constexpr uint32_t kImmediatePassMask = 0x840B;
constexpr uint32_t kImmediateDoubleValue = 0x400000;
// Tested in two places: ImmediatePrimitives moves the parameter value from x to y for it, and
// FlushLines picks a second-lane line shader for it.
constexpr uint32_t kImmediateSecondLane = 0x200000;
/// The built-in format immediate vertices come in (position, colour, two
/// texture coordinates).
constexpr uint32_t kImmediateFormat = 0;
/// The built-in format debug lines are stored in (four-float position, colour).
constexpr uint32_t kLineFormat = 1;
/// The built-in formats of the two matrix draws: (position, texture coordinate,
/// normal) and (position, colour, texture coordinate, normal).
constexpr uint32_t kTexturedNormalFormat = 2;
constexpr uint32_t kColouredNormalFormat = 3;
/// Indexed triangles read three indices each.
constexpr uint64_t kTriangleIndices = 3;
/// Quads of user primitives become two triangles each: the usual corners, or
/// with the second-half flag the other diagonal.
constexpr uint32_t kUserQuadCorners = 4;
// One quad reads four caller indices and writes six, so the index buffer for quads is sized by
// this constant and not by the caller's index count.
constexpr uint32_t kUserQuadIndices = 6;
constexpr uint32_t kUserQuadTriangles = 2;
// Entries are corner numbers within one quad, not vertex numbers. With caller indices {8, 9, 10,
// 11} the triangles come out as 8, 9, 10 and 8, 10, 11, sharing the edge 8-10.
constexpr uint32_t kUserQuadSplit[kUserQuadIndices] = {0, 1, 2, 0, 2, 3};
// With caller indices {8, 9, 10, 11} the triangles come out as 8, 11, 9 and 8, 10, 11, sharing the
// edge 8-11.
constexpr uint32_t kUserQuadSplitOther[kUserQuadIndices] = {0, 3, 1, 0, 2, 3};
/// Material flag bit 9 and, without a material, draw flag 0x10000000: the first
/// vertex is sorted by its untransformed position.
constexpr uint32_t kMaterialUntransformedSort = 1u << 9;
/// Draws in pass 7 cast shadows.
constexpr uint32_t kShadowCasterPass = 1u << 7;
/// Line shader variants: view-projection lines, world lines, plus the
/// second-lane offset.
constexpr uint32_t kLineVariantViewProjection = 2;
constexpr uint32_t kLineVariantWorld = 3;
// Added to either base variant: view-projection lines go from 2 to 6, world lines from 3 to 7.
constexpr uint32_t kLineVariantSecondLane = 4;
/// Lines sort by their first point's view depth alone.
constexpr float kLineDepth = 0.0f;

/// The device texture of a texture the common code hands over (none for other
/// kinds).
RenderResource* DeviceTextureOf(RenderTexture* texture) { return dynamic_cast<RenderResource*>(texture); }

}  // namespace

// True outside a frame and also inside a frame that is being skipped. The entry points test it
// before they reach for the frame's arena or pools. QueueUserPrimitives and QueueBufferPrimitives
// do not repeat the test, so a new caller of theirs has to make it first.
bool PCRenderDevice::IsDrawingRefused() const { return !IsInFrame() || frameSkipped_; }

void PCRenderDevice::AddClear(uint32_t clearFlags, uint32_t passMask, float sortValue, const Vector4& colour,
                              float depth, uint32_t stencil) {
  // A mask of 0 would leave a drawable that belongs to no pass, so it is dropped before any arena
  // memory is used.
  if (passMask == 0 || IsDrawingRefused()) return;
  auto* clear = MakeInArena<PCClearDrawable>(*GetFrameArena(), this, D3DClearFlagsOf(clearFlags),
                                             Vector4::ToColorARGB(colour), depth, stencil);
  // When the arena gives no memory the clear is dropped without an error. The caller is not told,
  // as the method returns nothing.
  if (clear == nullptr) return;
  clear->sortValue = sortValue;
  AddDrawable(clear, passMask);
}

// The single-target form of AddSetRenderTargets: the other three slots are null and the count is
// 1. The uintptr_t argument is accepted but not used.
void PCRenderDevice::AddSetRenderTarget(IRenderSurface* target, IRenderSurface* depthBuffer, uintptr_t,
                                        uint32_t passMask, float sortValue) {
  AddTargetsDrawable({target, nullptr, nullptr, nullptr}, 1, depthBuffer, passMask, sortValue);
}

void PCRenderDevice::AddSetRenderTargets(IRenderSurface* target, int32_t t1, int32_t t2, int32_t t3, int32_t count,
                                         IRenderSurface* depthBuffer, uintptr_t, uint32_t passMask, float sortValue) {
  // The common interface carries the other three targets as words.
  auto surface = [](int32_t word) { return reinterpret_cast<IRenderSurface*>(static_cast<intptr_t>(word)); };
  // The signed count is clamped at zero before the cast. Without that, a count of -1 would turn
  // into 4294967295 targets.
  AddTargetsDrawable({target, surface(t1), surface(t2), surface(t3)}, count > 0 ? static_cast<uint32_t>(count) : 0,
                     depthBuffer, passMask, sortValue);
}

// Shared end of both target entry points. The change is a drawable like any other, placed by its
// sort value within the passes of the mask, so it takes effect when those passes are drawn and not
// at this call.
void PCRenderDevice::AddTargetsDrawable(const std::array<IRenderSurface*, PCSetRTDrawable::kMaxTargets>& targets,
                                        uint32_t count, IRenderSurface* depthBuffer, uint32_t passMask,
                                        float sortValue) {
  if (passMask == 0 || IsDrawingRefused()) return;
  auto* change = MakeInArena<PCSetRTDrawable>(*GetFrameArena(), this, targets, count, depthBuffer);
  if (change == nullptr) return;
  change->sortValue = sortValue;
  AddDrawable(change, passMask);
}

// Builds the description of a draw that has no DrawParams. No material is set, so MaterialOf later
// picks a built-in default from the flags. A null matrix leaves the one PCUserPrimitives starts
// with.
PCRenderDevice::PCUserPrimitives PCRenderDevice::ImmediatePrimitives(const Matrix* matrix, RenderResource* texture,
                                                                     uint32_t flags) const {
  PCUserPrimitives draw;
  draw.textures[0] = texture;
  if (matrix != nullptr) draw.matrix = *matrix;
  // The two flags work independently. Flags of 0x600000 set both and give the parameter {0, 2, 0,
  // 0}; with neither set it is {1, 0, 0, 0}.
  const float value = (flags & kImmediateDoubleValue) != 0 ? 2.0f : 1.0f;
  draw.parameter =
      (flags & kImmediateSecondLane) != 0 ? Vector4{0.0f, value, 0.0f, 0.0f} : Vector4{value, 0.0f, 0.0f, 0.0f};
  // The removed bits are cleared only in the stored flags; the value and lane bits stay set and
  // travel on into the batch record.
  draw.flags = flags & ~kImmediateRemovedFlags;
  draw.passMask = kImmediatePassMask;
  return draw;
}

// Dereferences the block without a test, so callers must have checked params.block first, as
// DrawVertices and DrawIndexed do. Pointers missing from the block leave the matching
// PCUserPrimitives defaults in place.
PCRenderDevice::PCUserPrimitives PCRenderDevice::ParameterPrimitives(const DrawParams& params) const {
  const DrawParamBlock& block = *params.block;
  PCUserPrimitives draw;
  // A material of another kind becomes null here, and the draw then falls back to the built-in
  // default in MaterialOf.
  draw.material = dynamic_cast<PCMaterial*>(block.material);
  for (uint32_t slot = 0; slot < PCBatchRecord::kTextures && block.textures != nullptr; ++slot) {
    draw.textures[slot] = DeviceTextureOf(block.textures[slot]);
  }
  if (block.worldMatrix != nullptr) draw.matrix = *block.worldMatrix;
  // Just the first vector of the block is taken; it ends up in the first parametersA entry of the
  // batch record.
  if (block.vectors != nullptr) draw.parameter = block.vectors[0];
  draw.flags = block.flags;
  draw.passMask = params.passMask;
  draw.stencil = block.stencil;
  return draw;
}

// The count is in primitives, and their kind comes from the flags. A vertex count of 0 is passed
// on, which makes QueueUserPrimitives work out how many vertices to copy from the primitive count.
void PCRenderDevice::DrawImmediateQuads(const Matrix* matrix, RenderResource* texture, const void* vertices,
                                        uint32_t count, uint32_t flags, float sortValue) {
  if (IsDrawingRefused() || count == 0 || vertices == nullptr) return;
  QueueUserPrimitives(ImmediatePrimitives(matrix, texture, flags), vertices, GetBuiltInFormat(kImmediateFormat), 0,
                      nullptr, count, sortValue);
}

void PCRenderDevice::DrawScreenQuad(const Matrix* matrix, RenderTexture* texture, const void* vertices, uint32_t count,
                                    uint32_t flags, float sortValue) {
  DrawImmediateQuads(matrix, DeviceTextureOf(texture), vertices, count, flags, sortValue);
}

// Lets code that holds this small interface draw through the device. It hands over the address of
// the matrix, so this path has a matrix in each draw, unlike the pointer form it calls.
void PCRenderDevice::OwnImmediateDraws::DrawImmediate(const Matrix& matrix, PCTexture* texture, const void* vertices,
                                                      uint32_t count, uint32_t flags, float sortKey) {
  device_->DrawImmediateQuads(&matrix, texture, vertices, count, flags, sortKey);
}

void PCRenderDevice::DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl,
                                  uint32_t vertexCount, const uint16_t* indices, uint32_t primitiveCount,
                                  float sortValue) {
  // Null vertices or a null declaration are not tested here because QueueUserPrimitives drops such
  // draws itself.
  if (params == nullptr || params->block == nullptr || IsDrawingRefused() || primitiveCount == 0) return;
  QueueUserPrimitives(ParameterPrimitives(*params), vertices, decl, vertexCount, indices, primitiveCount, sortValue);
}

// The caller's own material wins. The result can still be null when the device has no materials_,
// and PassesOf, UserPrimitiveDepth and QueueBatch take that null as it comes.
PCMaterial* PCRenderDevice::MaterialOf(const PCUserPrimitives& draw) const {
  if (draw.material != nullptr) return draw.material;
  return materials_ != nullptr ? materials_->GetBuiltIns().GetDefault(DefaultMaterialIndex(draw.flags)) : nullptr;
}

// A material can narrow the requested passes but not add to them: 0x840B asked for with a material
// mask of 0x0009 gives 0x0009. A result of 0 means the draw has nowhere to go, and callers stop
// there.
uint32_t PCRenderDevice::PassesOf(const PCUserPrimitives& draw, const PCMaterial* material) {
  return material != nullptr ? draw.passMask & material->GetFullPassMask() : draw.passMask;
}

// Fills the part of the record that user and buffer draws have in common. The format must not be
// null, as it is dereferenced for the declaration lookup. The caller still has to set the vertices
// and, for indexed draws, the indices.
PCBatchRecord* PCRenderDevice::MakeBatchRecord(const PCUserPrimitives& draw, const VertexDecl* format,
                                               uint32_t primitiveCount) {
  auto* record = MakeInArena<PCBatchRecord>(*GetFrameArena());
  if (record == nullptr) return nullptr;
  record->format = format;
  record->declaration = streamDecls_ != nullptr ? streamDecls_->Get(*format) : nullptr;
  record->flags = draw.flags;
  record->primitiveCount = primitiveCount;
  record->parametersA[0] = draw.parameter;
  record->world[0] = draw.matrix;
  for (uint32_t slot = 0; slot < PCBatchRecord::kTextures; ++slot) record->textures[slot] = draw.textures[slot];
  // Draws that leave the stencil off use the state manager's default record.
  if (draw.stencil != kStencilStateDisabled) {
    auto* key = MakeInArena<StencilKey>(*GetFrameArena());
    // If the key cannot be allocated the draw is kept and the record's stencil stays as
    // constructed, whereas a missing record drops the draw.
    if (key != nullptr) {
      *key = {draw.stencil.words[0], draw.stencil.words[1], draw.stencil.words[2], 0};
      record->stencil = key;
    }
  }
  return record;
}

// Works out the sort depth as the caller's value plus the first vertex's view depth. With the
// caller-depth flag, or with no vertex to read, the caller's value stands alone.
float PCRenderDevice::UserPrimitiveDepth(const PCUserPrimitives& draw, const PCMaterial* material,
                                         const void* firstVertex, float sortValue) const {
  if ((draw.flags & kPrimitiveCallerDepth) != 0 || firstVertex == nullptr) return sortValue;
  // The material passed in comes from MaterialOf, so a built-in default decides by its own flag
  // bit as well. The draw flag counts only when there is no material at all.
  const bool untransformed = material != nullptr ? (material->GetFlagsA() & kMaterialUntransformedSort) != 0
                                                 : (draw.flags & kPrimitiveViewProjectionMatrix) != 0;
  // A null matrix means the vertex position is used as it stands, without the draw's matrix
  // applied.
  return sortValue + FirstVertexViewDepth(*this, firstVertex, untransformed ? nullptr : &draw.matrix);
}

// Last step of both queue methods. The record must be complete by now, since the primitive goes
// into the passes right away.
void PCRenderDevice::QueueBatch(PCBatchRecord* record, PCMaterial* material, uint32_t passMask, float depth) {
  auto* primitive = MakeInArena<PCNGAPrimitive>(*GetFrameArena(), record, depth, material, nullptr, this);
  if (primitive == nullptr) return;
  primitive->sortValue = depth;
  AddDrawable(primitive, passMask);
  // The mask has already been narrowed by the material, so a draw whose material lacks pass 7 does
  // not become a shadow caster even if the caller asked for it.
  if ((passMask & kShadowCasterPass) != 0) lightManager_->AddCasterToShadowLights(primitive, passMask);
}

// Copies the caller's vertices and indices into the frame's dynamic pools, so the caller's arrays
// are not needed for the buffers after the call. Each failure returns before QueueBatch, so a
// half-built draw does not reach a pass.
void PCRenderDevice::QueueUserPrimitives(const PCUserPrimitives& draw, const void* vertices, const VertexDecl* format,
                                         uint32_t vertexCount, const uint16_t* indices, uint32_t primitiveCount,
                                         float sortValue) {
  if (vertices == nullptr || format == nullptr || format->stride0 == 0) return;
  PCMaterial* material = MaterialOf(draw);
  const uint32_t mask = PassesOf(draw, material);
  if (mask == 0) return;

  const PCPrimitiveKind kind = PrimitiveKindOf(draw.flags);
  // Does double duty: the vertex count of a draw without indices, and further down the index count
  // of an indexed draw that is not made of quads.
  const uint32_t implied = VerticesForPrimitives(kind, primitiveCount);
  // A caller's vertex count of 0 means as many as its primitives take; the
  // primitives never reach past the vertices given.
  const uint32_t count = vertexCount != 0 ? vertexCount : implied;
  // The whole draw is dropped, not shortened: if the primitives imply 6 vertices and the caller
  // gives 5, nothing is drawn. Indexed draws skip this test because their primitives may share
  // vertices, so fewer than implied is normal.
  if (indices == nullptr && count < implied) return;
  const uint32_t stride = format->stride0;

  PCBatchRecord* record = MakeBatchRecord(draw, format, primitiveCount);
  auto* buffer = MakeInArena<PCDynamicVertexBuffer>(*GetFrameArena(), GetCurrentVertexPool(), stride, count);
  // The write pointer is tested apart from the buffer object, because the object can exist in the
  // arena while the pool gave it no room to write.
  if (record == nullptr || buffer == nullptr || buffer->GetWritePointer() == nullptr) return;
  std::memcpy(buffer->GetWritePointer(), vertices, static_cast<size_t>(stride) * count);
  record->vertices = buffer;

  if (indices != nullptr) {
    const bool quads = kind == PCPrimitiveKind::Quads;
    const uint32_t indexCount = quads ? primitiveCount * kUserQuadIndices : implied;
    PCDynamicIndexBuffer* indexBuffer = GetCurrentIndexPool()->Alloc(indexCount);
    if (indexBuffer == nullptr || indexBuffer->GetWritePointer() == nullptr) return;
    uint16_t* out = indexBuffer->GetWritePointer();
    // Quads are expanded here because the index buffer is drawn as triangles. Two quads read 8
    // caller indices, write 12, and leave a record of 4 primitives.
    if (quads) {
      const uint32_t* split = (draw.flags & kPrimitiveSecondQuadHalf) != 0 ? kUserQuadSplitOther : kUserQuadSplit;
      for (uint32_t quad = 0; quad < primitiveCount; ++quad) {
        const uint16_t* corners = indices + static_cast<size_t>(quad) * kUserQuadCorners;
        for (uint32_t i = 0; i < kUserQuadIndices; ++i) *out++ = corners[split[i]];
      }
      // Drawn as the triangles the quads became.
      record->flags &= ~(kPrimitiveKindMask << kPrimitiveKindShift);
      // Changed together with the kind bits above; a count still in quads would draw half of the
      // triangles. Both changes go to the record, while draw.flags keeps the caller's bits for the
      // depth step below.
      record->primitiveCount = primitiveCount * kUserQuadTriangles;
    } else {
      std::memcpy(out, indices, static_cast<size_t>(indexCount) * sizeof(uint16_t));
    }
    record->indices = indexBuffer;
  }
  // The depth is read from the caller's array, which holds the same first vertex as the copy in
  // the pool.
  QueueBatch(record, material, mask, UserPrimitiveDepth(draw, material, vertices, sortValue));
}

void PCRenderDevice::DrawIndexed(DrawParams* params, uint32_t firstIndex, uint32_t count, float sortValue) {
  // The count is in primitives, three indices each, not in indices.
  if (params == nullptr || params->block == nullptr || IsDrawingRefused() || count == 0) return;
  const DrawParamBlock& block = *params->block;
  // The parameters name this device's own vertex and index buffers; the block holds them
  // as words it does not own.
  auto resource = [](const void* word) { return static_cast<RenderResource*>(const_cast<void*>(word)); };
  // The buffers are still untyped at this point; QueueBufferPrimitives checks by dynamic_cast that
  // they are this renderer's own kinds.
  QueueBufferPrimitives(ParameterPrimitives(*params), block.vertexDecl, resource(block.vertexBuffer),
                        resource(block.indexBuffer), firstIndex, count, sortValue);
}

// Buffer counterpart of DrawScreenQuad: the same flags, passes and vertex format, but the vertices
// must already be in a device buffer.
void PCRenderDevice::DrawScreenQuadBuffers(const Matrix* matrix, RenderTexture* texture, RenderResource* vertexBuffer,
                                           uint32_t firstIndex, RenderResource* indexBuffer, uint32_t count,
                                           uint32_t flags, float sortValue) {
  if (IsDrawingRefused() || count == 0) return;
  QueueBufferPrimitives(ImmediatePrimitives(matrix, DeviceTextureOf(texture), flags),
                        GetBuiltInFormat(kImmediateFormat), vertexBuffer, indexBuffer, firstIndex, count, sortValue);
}

// Counterpart of QueueUserPrimitives for data that already lives in device buffers: nothing is
// copied, and the record refers to those buffers. A null index buffer makes a draw without
// indices.
void PCRenderDevice::QueueBufferPrimitives(const PCUserPrimitives& draw, const VertexDecl* format,
                                           RenderResource* vertexBuffer, RenderResource* indexBuffer,
                                           uint32_t firstIndex, uint32_t primitiveCount, float sortValue) {
  auto* vertices = dynamic_cast<PCRenderVertexBuffer*>(vertexBuffer);
  const auto* indices = dynamic_cast<const PCRenderIndexBuffer*>(indexBuffer);
  if (format == nullptr || vertices == nullptr || vertices->GetDeviceBuffer() == nullptr) return;
  PCMaterial* material = MaterialOf(draw);
  const uint32_t mask = PassesOf(draw, material);
  if (mask == 0) return;
  PCIndexBuffer* deviceIndices = nullptr;
  if (indices != nullptr) {
    deviceIndices = indices->GetDeviceBuffer();
    // The triangles never read past the caller's index buffer.
    const uint64_t lastIndex = uint64_t{firstIndex} + uint64_t{primitiveCount} * kTriangleIndices;
    // The end is computed in 64 bits so that a huge count cannot wrap round and pass. From index
    // 30, 10 triangles end at 60, which fits a buffer of 60 indices but not one of 59.
    if (deviceIndices == nullptr || lastIndex > deviceIndices->GetIndexCount()) return;
  } else if (VerticesForPrimitives(PrimitiveKindOf(draw.flags), primitiveCount) > vertices->GetVertexCount()) {
    return;
  }
  PCBatchRecord* record = MakeBatchRecord(draw, format, primitiveCount);
  if (record == nullptr) return;
  record->vertices = vertices->GetDeviceBuffer();
  record->indices = deviceIndices;
  record->firstIndex = firstIndex;
  // Sorted by the buffer's first vertex while its data can be read here.
  const void* firstVertex = vertices->GetVertexCount() != 0 ? vertices->GetData() : nullptr;
  // When the buffer has no readable first vertex the pointer is null, and the draw sorts by the
  // caller's value alone.
  QueueBatch(record, material, mask, UserPrimitiveDepth(draw, material, firstVertex, sortValue));
}

void PCRenderDevice::DrawWithMatrixA(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                                     uint32_t flags, float sortValue, const MaterialParamBlock* params,
                                     uint32_t passMask) {
  // The matrix is required here, as it is passed on by reference; the immediate quads accept a
  // null one.
  if (matrix == nullptr || IsDrawingRefused()) return;
  DrawImmediate(*matrix, nullptr, GetBuiltInFormat(kTexturedNormalFormat), vertices, nullptr, count, flags, material,
                params, sortValue, passMask, nullptr);
}

// Differs from DrawWithMatrixA only in the vertex format, which also carries a colour, so the
// vertices of one cannot be given to the other.
void PCRenderDevice::DrawWithMatrixB(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                                     uint32_t flags, float sortValue, const MaterialParamBlock* params,
                                     uint32_t passMask) {
  if (matrix == nullptr || IsDrawingRefused()) return;
  DrawImmediate(*matrix, nullptr, GetBuiltInFormat(kColouredNormalFormat), vertices, nullptr, count, flags, material,
                params, sortValue, passMask, nullptr);
}

// Collects lines in a batch held by the device instead of making a drawable per call. The last
// batch stays there until a later line forces it out or FlushLines is called, so lines still
// waiting are not yet in any pass.
void PCRenderDevice::DrawLines(const Matrix* matrix, const void* points, uint32_t lineCount, uint32_t flags,
                               float width) {
  if (IsDrawingRefused() || points == nullptr || lineCount == 0) return;
  // Sets all the kind bits, whatever kind the caller passed, so batches compare equal regardless
  // of that part of the flags.
  const uint32_t lineFlags = flags | (kPrimitiveKindMask << kPrimitiveKindShift);
  Matrix transform;
  if (matrix != nullptr) {
    transform = *matrix;
  } else {
    transform.SetIdentity();
  }
  const auto* point = static_cast<const LinePoint*>(points);
  for (uint32_t line = 0; line < lineCount; ++line) {
    // Tested before each line is stored, so a full batch is sent just before the next line needs
    // room and the array is not overrun. A change of flags or width also starts a new batch, as
    // one batch has a single value of each.
    if (lineFlags != lineBatchFlags_ || width != lineBatchWidth_ || lineBatchCount_ == kLinesPerBatch) {
      FlushLines();
      lineBatchFlags_ = lineFlags;
      lineBatchWidth_ = width;
    }
    for (uint32_t end = 0; end < 2; ++end, ++point) {
      // Points are transformed as they are stored, so lines with different matrices can share a
      // batch. The w result is kept too, which is why the stored format has four-float positions.
      const Vector4 p = TransformPointByMatrix(transform, Vector4{point->x, point->y, point->z, 1.0f});
      lineVertices_[lineBatchCount_ * 2 + end] = {p.x, p.y, p.z, p.w, point->colour};
    }
    ++lineBatchCount_;
  }
}

// Turns the collected lines into one primitive. It may be called with nothing collected, as
// DrawLines does when it starts a first batch.
void PCRenderDevice::FlushLines() {
  const uint32_t lines = lineBatchCount_;
  const uint32_t flags = lineBatchFlags_;
  // The batch is reset before the early returns, so lines that cannot be drawn are discarded and
  // do not turn up in a later frame. The count and flags are copied first because the reset clears
  // them.
  lineBatchCount_ = 0;
  lineBatchFlags_ = kNoLineBatch;
  if (lines == 0 || IsDrawingRefused()) return;
  Matrix identity;
  // The points already carry their own matrices from DrawLines; another one here would transform
  // them twice.
  identity.SetIdentity();
  uint32_t variant = (flags & kPrimitiveViewProjectionMatrix) != 0 ? kLineVariantViewProjection : kLineVariantWorld;
  if ((flags & kImmediateSecondLane) != 0) variant += kLineVariantSecondLane;
  auto* primitive =
      MakeInArena<PCPrimitive>(*GetFrameArena(), nullptr, GetBuiltInDeclaration(kLineFormat), LineShader(variant),
                               lineVertices_.data(), lines, flags, kLineDepth, identity, this);
  if (primitive == nullptr) return;
  PCMaterial* material =
      materials_ != nullptr ? materials_->GetBuiltIns().GetDefault(DefaultMaterialIndex(flags)) : nullptr;
  // Lines take the default material's full mask as it is, not cut down to the immediate passes;
  // those are used when there is no material.
  AddDrawable(primitive, material != nullptr ? material->GetFullPassMask() : kImmediatePassMask);
}

// Uses the first vertex shader table found and looks no further, so a variant missing from that
// table gives null even if a later table has it.
PCVertexShader* PCRenderDevice::LineShader(uint32_t variant) const {
  for (const auto& table : shaderTables_) {
    if (dynamic_cast<const PCVertexShaderTable*>(table.get()) == nullptr) continue;
    return dynamic_cast<PCVertexShader*>(table->GetShader(variant));
  }
  return nullptr;
}

}  // namespace zyn
