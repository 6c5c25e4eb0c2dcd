/*
 * Copies the caller's vertices into the current frame's pool at construction and draws them later
 * with states derived from the flags. The constructor sets the vertex buffer and primitive count
 * together, and only after the copy, so a null buffer marks a primitive that draws nothing. Draw
 * looks up the current pass and hands over to DrawInPass, which runs SetStates before binding the
 * shader, stream and declaration. The texture, shader, declaration and shared block are kept as
 * pointers and have to stay valid until the draw.
 */
#include "engine/render/dx9/drawables/PCPrimitive.h"

#include <bit>
#include <cstring>
#include <new>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCBlendModes.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "engine/render/passes/RenderPassTable.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

/// The composite pass, whose own set-up keeps the depth state.
constexpr uint32_t kCompositePass = 1;
// This is -2^-24. A negative bias lowers the depth, which favours the primitive under the default
// less-equal test.
constexpr float kPrimitiveDepthBiasValue = -5.9604645e-8f;
// Adds no slope bias, but its bit pattern is 0x80000000, not the 0 set for unbiased primitives.
constexpr float kPrimitiveSlopeBiasValue = -0.0f;

/// The view depth of a point: its w after the view-projection.
float ViewDepth(const Matrix& viewProjection, const float* p) {
  // Row-vector convention: w is the dot product of (x, y, z, 1) with column 3, so the translation
  // row adds m[3][3].
  return p[0] * viewProjection.m[0][3] + p[1] * viewProjection.m[1][3] + p[2] * viewProjection.m[2][3] +
         viewProjection.m[3][3];
}

}  // namespace

float FirstVertexViewDepth(const PCRenderDevice& device, const void* vertices, const Matrix* matrix) {
  // The vertices come untyped, so the position is copied out instead of read through a float
  // pointer. At least 12 bytes must be readable.
  float first[3];
  std::memcpy(first, vertices, sizeof(first));
  if (matrix != nullptr) {
    // The loop overwrites `first` one axis at a time while each axis needs all three old values,
    // hence this copy.
    const float p[3] = {first[0], first[1], first[2]};
    for (uint32_t axis = 0; axis < 3; ++axis) {
      first[axis] = p[0] * matrix->m[0][axis] + p[1] * matrix->m[1][axis] + p[2] * matrix->m[2][axis] + matrix->m[3][axis];
    }
  }
  PCStateManager* states = device.GetManager()->GetStateManager();
  // With no state manager there is no view-projection, and the depth counts as 0.
  return states != nullptr ? ViewDepth(states->GetViewProjection(), first) : 0.0f;
}

PCPrimitive::PCPrimitive(PCTexture* texture, PCStreamDecl* declaration, PCVertexShader* vertexShader,
                         const void* vertices, uint32_t count, uint32_t flags, float depth, const Matrix& matrix,
                         PCRenderDevice* device)
    : texture_(texture),
      declaration_(declaration),
      vertexShader_(vertexShader),
      primitiveFlags_(flags),
      d3dPrimitiveType_(D3DPrimitiveTypeOf(PrimitiveKindOf(flags))),
      matrix_(matrix),
      device_(device) {
  // Set before the early returns, so a primitive that gets no vertices still sorts by the caller's
  // depth.
  sortValue = depth;
  const uint32_t stride = declaration != nullptr ? declaration->GetStride() : 0;
  // 2,500 quads, for example, take 10,000 vertices, which at a stride of 32 is 320,000 bytes.
  const uint32_t vertexCount = VerticesForPrimitives(PrimitiveKindOf(flags), count);
  if (device == nullptr || stride == 0 || vertexCount == 0 || vertices == nullptr) return;
  void* memory = TakeArenaBytes(*device->GetCurrentFrameArena(), sizeof(PCDynamicVertexBuffer));
  if (memory == nullptr) return;
  // Built in place in the frame arena, so it must not be deleted.
  auto* buffer = new (memory) PCDynamicVertexBuffer(device->GetCurrentVertexPool(), stride, vertexCount);
  if (buffer->GetWritePointer() == nullptr) return;  // the pool has no room: nothing to draw
  std::memcpy(buffer->GetWritePointer(), vertices, static_cast<size_t>(stride) * vertexCount);
  vertexBuffer_ = buffer;
  primitiveCount_ = count;
  // Without 0x1000 the caller's depth is an offset added to the first vertex's view depth; with
  // it, the depth stands as given. Under 0x10000000 the position is measured without applying the
  // matrix.
  if ((flags & kPrimitiveCallerDepth) == 0) {
    const bool transformed = (flags & kPrimitiveViewProjectionMatrix) == 0;
    sortValue = depth + FirstVertexViewDepth(*device, vertices, transformed ? &matrix : nullptr);
  }
}

uint32_t PCPrimitive::GetVertexCount() const {
  return VerticesForPrimitives(PrimitiveKindOf(primitiveFlags_), primitiveCount_);
}

void PCPrimitive::Draw(uint32_t, IRenderDrawable*) { DrawInPass(RenderPassTable::GetDrawingPass()); }

// All three comparisons must hold together; this is not an order by shader, then buffer, then
// texture. Equal primitives answer true both ways, as does any drawable of another type. The
// addresses only group equal resources and carry no other meaning.
bool PCPrimitive::Compare(uint32_t, IRenderDrawable* other) {
  const auto* that = dynamic_cast<const PCPrimitive*>(other);
  if (that == nullptr) return true;
  auto buffer = [](const PCPrimitive* p) {
    return reinterpret_cast<uintptr_t>(p->vertexBuffer_ != nullptr ? p->vertexBuffer_->GetD3DBuffer() : nullptr);
  };
  return reinterpret_cast<uintptr_t>(that->vertexShader_) >= reinterpret_cast<uintptr_t>(vertexShader_) &&
         buffer(that) >= buffer(this) &&
         reinterpret_cast<uintptr_t>(that->texture_) >= reinterpret_cast<uintptr_t>(texture_);
}

void PCPrimitive::SetStates(uint32_t pass) {
  PCStateManager& states = *device_->GetManager()->GetStateManager();
  const uint32_t flags = primitiveFlags_;
  const PCBlendMode& mode = GetPCBlendMode(flags);
  states.SetCullMode((flags & kPrimitiveTwoSided) != 0 ? kCullNone : kCullCounterClockwise, device_->IsSceneMirrored());
  states.SetStencilState(kInitialStencilKey);
  states.SetBlendState(mode.word, mode.primitiveReference, mode.factor);
  // Pass 1 keeps its colour write mask as well as its depth state.
  if (pass != kCompositePass) {
    const bool blends = BlendWordBlends(mode.word);
    // 0x200 overrides everything. Otherwise a blended primitive writes depth only with 0x2000, and
    // an unblended one goes by whether its blend word tests alpha.
    const bool writes = (flags & kPrimitiveNoDepthWrites) == 0 &&
                        (blends ? (flags & kPrimitiveBlendedWritesDepth) != 0 : BlendWordTestsAlpha(mode.word));
    states.SetDepthState(DepthComparisonOf(flags), writes ? 1u : 0u);
    states.SetColourWriteMask(
        ColourWritesOf((flags & kPrimitiveNoColourWrites) != 0, device_->GetPassScene().HasBloom()));
  }
  device_->GetMaterials().GetStageStates().BindTexture(0, texture_, kDrawTextureFilter, 0.0f);
  states.SelectFixedFunctionBlock((flags & kPrimitiveModulate2x) != 0 ? kFixedFunctionModulate2x
                                                                        : kFixedFunctionModulate);
  const bool biased = (flags & kPrimitiveDepthBias) != 0;
  // While the lock is set, both bias states keep their current values, even for a primitive that
  // asks for a bias.
  if (!states.lockDepthBias) {
    states.SetRenderState(d3d::kRenderState9DepthBias, biased ? std::bit_cast<uint32_t>(kPrimitiveDepthBiasValue) : 0u);
    states.SetRenderState(d3d::kRenderState9SlopeScaleDepthBias,
                          biased ? std::bit_cast<uint32_t>(kPrimitiveSlopeBiasValue) : 0u);
  }
  // With the flag, the combined matrix goes straight to vertex registers 16 to 19. Otherwise the
  // matrix becomes the state manager's object transform, with its translation row as the object
  // position, and is sent by the commit.
  if ((flags & kPrimitiveViewProjectionMatrix) != 0) {
    Matrix transform;
    MatrixMultiply(&transform, states.GetViewProjection(), matrix_);
    states.SetVertexShaderConstants(kMatrixRegister, &transform.m[0][0], 4);
  } else {
    states.SetObject(matrix_, Vector3{matrix_.m[3][0], matrix_.m[3][1], matrix_.m[3][2], 0.0f});
    states.CommitTransforms();
  }
  if ((flags & kPrimitiveSharedBlock) != 0 && sharedBlock_ != nullptr) {
    states.SetVertexShaderConstants(kSharedBlockRegister, &sharedBlock_->x, kSharedBlockRegisters);
  }
}

void PCPrimitive::DrawInPass(uint32_t pass) {
  // Also covers a null device or declaration: the constructor leaves the buffer null for both,
  // which is why neither is checked again below.
  if (vertexBuffer_ == nullptr || primitiveCount_ == 0) return;
  device_->ResetMaterialStateCache();
  PCDeviceManager* manager = device_->GetManager();
  d3d::Device9* device = manager->GetDevice();
  PCStateManager* states = manager->GetStateManager();
  if (device == nullptr || states == nullptr) return;
  SetStates(pass);
  // The fixed-function stage unbinds the pixel shader; the vertex shader is the caller's.
  states->SetVertexShader(vertexShader_);
  device->SetStreamSource(0, vertexBuffer_->GetD3DBuffer(), 0, vertexBuffer_->GetStride());
  declaration_->Apply();
  if (manager->GetStatus() == kD3D9StatusLost) return;
  const uint32_t base = vertexBuffer_->GetBaseVertex();
  // Quads must not reach DrawPrimitive, because their stored device type is a plain triangle list,
  // which would take vertices in threes.
  if (PrimitiveKindOf(primitiveFlags_) == PCPrimitiveKind::Quads) {
    if (const PCStaticIndexBuffer* quads = device_->GetQuadIndexBuffer()) {
      DrawQuadRuns(*device, *quads, base, primitiveCount_, (primitiveFlags_ & kPrimitiveSecondQuadHalf) != 0);
    }
    return;
  }
  device->DrawPrimitive(d3dPrimitiveType_, base, primitiveCount_);
}

}  // namespace zyn
