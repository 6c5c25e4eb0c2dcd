/*
 * Draws batch records, either through a material or through the record's own shaders for the pass.
 * The constructor copies textures, parameter words and masked flags into the instance block;
 * buffers, constants and the full flags are read through the record pointer at draw time, so the
 * record has to outlive the last DrawInPass. DrawInPass sets shaders and states first, then the
 * vertex stream and declaration, and issues the draws through DrawBuffers. States are not restored
 * afterwards.
 */
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"

#include <bit>
#include <iterator>

#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCBlendModes.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

// Bit n stands for pass n, so the three masks are 0x408, 0x2 and 0x8003.
constexpr uint32_t kTranslucentPasses = 1u << 3 | 1u << 10;
constexpr uint32_t kDepthPass = 1u << 1;
constexpr uint32_t kOpaquePasses = 1u << 0 | 1u << 1 | 1u << 15;
// Positive, so it is added to the depth and gives larger values; the bias of PCPrimitive is
// negative.
constexpr float kBatchDepthBias = 7.629511e-6f;
constexpr uint32_t kBatchTextureFilter = 18;
// The registers of the parameter block and the shared block.
constexpr uint32_t kVertexParametersA = 57;
// Sixteen registers from 41 end at 56, right below block A at 57 to 64. The pixel blocks meet the
// same way, 116 to 131 and 132 to 139, so a longer block B would overwrite the start of A.
constexpr uint32_t kVertexParametersB = 41;
constexpr uint32_t kPixelParametersA = 132;
constexpr uint32_t kPixelParametersB = 116;
constexpr uint32_t kVertexSharedBlock = 26;
const Vector4 kBatchErrorColour{kDrawErrorColour[0], kDrawErrorColour[1], kDrawErrorColour[2], kDrawErrorColour[3]};

}  // namespace

// Both `record` and `device` are dereferenced here, so neither may be null.
PCNGAPrimitive::PCNGAPrimitive(const PCBatchRecord* record, float depth, PCMaterial* material,
                               const LightSet* lightSet, PCRenderDevice* device)
    : record_(record), device_(device), material_(material), lightSet_(lightSet) {
  type = static_cast<uint16_t>(device->GetDrawableTypes().batch);
  sortValue = depth;
  instance_.Init(material);
  for (uint32_t i = 0; i < PCBatchRecord::kTextures; ++i) instance_.SetTexture(i, record->textures[i]);
  // The mask 0x20000D40 keeps bits 0x40, 0x100, 0x400, 0x800 and 0x20000000. Other bits, such as
  // the primitive kind, have to be read from the record.
  instance_.flags = record->flags & kBatchInstanceFlagMask;
  for (uint32_t i = 0; i < std::size(record->parameterWords); ++i) instance_.ownerWords[i] = record->parameterWords[i];
}

uint32_t PCNGAPrimitive::PassMaskOf(const PCBatchRecord& record) {
  // Any one of the three conditions is enough, and they are tested before the depth-only flag: a
  // record with both 0x200 and 0x400 gets passes 3 and 10, not pass 1. An opacity offset of either
  // sign counts.
  if (BlendWordBlends(GetPCBlendMode(record.flags).word) || record.opacityOffset != 0.0f ||
      (record.flags & kBatchTranslucent) != 0) {
    return kTranslucentPasses;
  }
  return (record.flags & kBatchDepthPassOnly) != 0 ? kDepthPass : kOpaquePasses;
}

void PCNGAPrimitive::DrawInPass(uint32_t pass) {
  PCDeviceManager* manager = device_->GetManager();
  if (manager->GetDevice() == nullptr || manager->GetStateManager() == nullptr || record_->vertices == nullptr) return;
  PCStreamDecl* declaration = nullptr;
  // Each path supplies the declaration that matches its vertex shader. A null one ends the draw
  // below, although states may already have changed.
  if (material_ != nullptr) {
    declaration = ApplyMaterialForPass(*device_, pass, *material_, instance_, record_->format, kDrawRigidVariant,
                                       0, lightSet_, record_->sharedBlock);
  } else {
    ApplyOwnShaders(pass);
    declaration = record_->declaration;
  }
  if (declaration == nullptr) return;
  d3d::Device9& device = *manager->GetDevice();
  device.SetStreamSource(0, record_->vertices->GetD3DBuffer(), 0, record_->vertices->GetStride());
  declaration->Apply();
  if (manager->GetStatus() == kD3D9StatusLost) return;
  PCStateManager& states = *manager->GetStateManager();
  // Two-sided batches are drawn twice: first the faces a one-sided draw would cull, then the ones
  // it would show, so that blended near faces land over far ones. This replaces the cull mode set
  // earlier by either path.
  if ((record_->flags & kPrimitiveTwoSided) != 0) {
    states.SetCullMode(kCullClockwise, device_->IsSceneMirrored());
    DrawBuffers();
    states.SetCullMode(kCullCounterClockwise, device_->IsSceneMirrored());
  }
  DrawBuffers();
}

void PCNGAPrimitive::ApplyOwnShaders(uint32_t pass) {
  PCStateManager& states = *device_->GetManager()->GetStateManager();
  const uint32_t flags = record_->flags;
  // Pass numbers of 16 and above use the shaders of pass 0.
  const PCBatchShaders& shaders = record_->shaders[pass < PCBatchRecord::kPasses ? pass : 0];
  // One missing shader is enough for the error shader to replace both. The states and constants
  // below are set in either case.
  if (shaders.vertex == nullptr || shaders.pixel == nullptr) {
    device_->UseErrorShader(kDrawRigidVariant, kBatchErrorColour);
  } else {
    states.SetVertexShader(shaders.vertex);
    states.SetPixelShader(shaders.pixel);
  }
  states.SetColourWriteMask(ColourWritesOf((flags & kPrimitiveNoColourWrites) != 0, device_->GetPassScene().HasBloom()));
  states.SetCullMode((flags & kPrimitiveTwoSided) != 0 ? kCullNone : kCullCounterClockwise, device_->IsSceneMirrored());
  const PCBlendMode& mode = GetPCBlendMode(flags);
  states.SetBlendState(mode.word, mode.batchReference, mode.factor);
  const bool blends = BlendWordBlends(mode.word);
  // Unblended batches write depth unless 0x200 forbids it. Blended ones also need 0x2000, and
  // 0x200 still wins when both are set.
  const bool writes = (flags & kPrimitiveNoDepthWrites) == 0 && !(blends && (flags & kPrimitiveBlendedWritesDepth) == 0);
  states.SetDepthState(DepthComparisonOf(flags), writes ? 1u : 0u);
  const bool biased = (flags & kPrimitiveDepthBias) != 0;
  // The render state takes a 32-bit word, so the float is passed as its bit pattern rather than
  // converted to an integer.
  states.SetRenderState(d3d::kRenderState9DepthBias, biased ? std::bit_cast<uint32_t>(kBatchDepthBias) : 0u);
  states.SetRenderState(d3d::kRenderState9SlopeScaleDepthBias, 0);
  states.SetStencilState(record_->stencil != nullptr ? *record_->stencil : kInitialStencilKey);
  PCMaterialStates& stages = device_->GetMaterials().GetStageStates();
  for (uint32_t i = 0; i < PCBatchRecord::kTextures; ++i) {
    stages.BindTexture(i, record_->textures[i], kBatchTextureFilter, 0.0f);
  }
  states.SetVertexShaderConstants(kVertexParametersA, &record_->parametersA[0].x, PCBatchRecord::kParameterRegistersA);
  states.SetVertexShaderConstants(kVertexParametersB, &record_->parametersB[0].x, PCBatchRecord::kParameterRegistersB);
  states.SetPixelShaderConstants(kPixelParametersA, &record_->parametersA[0].x, PCBatchRecord::kParameterRegistersA);
  states.SetPixelShaderConstants(kPixelParametersB, &record_->parametersB[0].x, PCBatchRecord::kParameterRegistersB);
  if ((flags & kPrimitiveSharedBlock) != 0 && record_->sharedBlock != nullptr) {
    states.SetVertexShaderConstants(kVertexSharedBlock, &record_->sharedBlock->x, kSharedBlockRegisterCount);
  }
}

void PCNGAPrimitive::DrawBuffers() {
  d3d::Device9& device = *device_->GetManager()->GetDevice();
  const uint32_t base = record_->vertices->GetBaseVertex();
  const PCPrimitiveKind kind = PrimitiveKindOf(record_->flags);
  // An index buffer overrides the kind in the flags: the draw is a triangle list and
  // primitiveCount counts triangles. Without one, the same field counts quads, strip triangles or
  // lines.
  if (record_->indices != nullptr) {
    device.SetIndices(record_->indices->GetD3DBuffer());
    device.DrawIndexedPrimitive(platform::d3d::kPrimitive9TriangleList, static_cast<int32_t>(base), 0,
                                record_->vertices->GetVertexCount(), record_->indices->GetBaseIndex() + record_->firstIndex,
                                record_->primitiveCount);
  } else if (kind == PCPrimitiveKind::Quads) {
    // Without the shared quad list, quads are skipped, since they have no device primitive type of
    // their own.
    if (const PCStaticIndexBuffer* quads = device_->GetQuadIndexBuffer()) {
      DrawQuadRuns(device, *quads, base, record_->primitiveCount, (record_->flags & kPrimitiveSecondQuadHalf) != 0);
    }
  } else {
    device.DrawPrimitive(D3DPrimitiveTypeOf(kind), base, record_->primitiveCount);
  }
}

}  // namespace zyn
