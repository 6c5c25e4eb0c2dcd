// The quads the screen effects draw with the device directly: the screen-effect shader
// library's programs (or the built-in bokeh composite) over a full-screen quad, drawn at once
// on the immediate context at the effect's point of its pass.
#include <iterator>
#include <memory>
#include <span>
#include <new>

#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"

namespace zyn {

namespace {

// The built-in library slot of the bokeh composite pixel program.
constexpr int32_t kBokehCompositeLibrary = 43;
constexpr uint32_t kScreenEffectConstantsTag = 0;
constexpr uint32_t kScreenEffectVertexColour = 0xFFFFFFFFu;
constexpr uint32_t kScreenEffectCullNone = 0;
// The screen-effect library's shaders are made when first drawn.
constexpr bool kLazyLibrary = true;

// The built-in libraries of the compute programs: the bokeh gather alone, then its horizontal
// and vertical passes as entries 0 and 1, the occlusion's 8 x 8 depth pass and its 32 x 32
// occlusion pass; and the unordered-access slot each writes.
struct ComputeProgramSource {
  int32_t library;
  uint32_t entry;
  uint32_t outputSlot;
};
constexpr ComputeProgramSource kComputePrograms[] = {{18, 0, 0}, {36, 0, 1}, {36, 1, 1}, {23, 0, 0}, {22, 0, 0}};
constexpr uint32_t kWorkTargetFlags = kRenderTargetGivenFormat | kRenderTextureUnorderedAccess | kRenderTextureKeep;

// A frame-memory constant buffer holding the vectors, or null when there is none to make.
PCDX11DynamicConstantBuffer* FrameConstants(PCDX11RenderDevice* device, platform::d3d::DeviceContext* context,
                                            const Vector4* vectors, uint32_t count) {
  if (vectors == nullptr || count == 0) return nullptr;
  void* memory = device->AllocFrame(sizeof(PCDX11DynamicConstantBuffer), kScreenEffectConstantsTag);
  if (memory == nullptr) return nullptr;
  const auto registers = static_cast<int32_t>(count);
  auto* constants = new (memory) PCDX11DynamicConstantBuffer(device->GetConstantBufferPool(), registers);
  constants->Map(context);
  constants->SetRegisters(0, vectors, registers);
  constants->Unmap();
  return constants;
}

platform::d3d::View* ShaderView(RenderTexture* texture) {
  auto* base = dynamic_cast<PCDX11BaseTexture*>(texture);
  return base != nullptr ? base->GetShaderResourceView() : nullptr;
}

}  // namespace

ShaderLibrary* PCDX11RenderDevice::GetScreenEffectShaderLib() {
  if (screenEffectLib_ == nullptr) {
    const PCDX11BuiltInShaderLibs* libraries = CurrentBuiltInShaderLibs();
    const std::span<const uint8_t> blob =
        libraries != nullptr ? libraries->GetScreenEffectBlob() : std::span<const uint8_t>{};
    if (blob.empty()) return nullptr;
    screenEffectLib_ = std::make_unique<PCDX11ShaderLib>(blob.data(), blob.size(), kShaderLibPixel,
                                                         GetManager()->GetShaderManager(), kLazyLibrary);
  }
  return screenEffectLib_.get();
}

uint32_t PCDX11RenderDevice::GetFeatureLevel() const {
  const AdapterInfo* adapter = GetManager()->GetCurrentAdapter();
  return adapter != nullptr ? adapter->featureLevel : 0;
}

void PCDX11RenderDevice::DrawScreenEffectQuad(const ScreenEffectQuad& quad) {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  if (states == nullptr || context == nullptr) return;
  PCDX11Shader* shader = nullptr;
  if (quad.program < kScreenEffectLibrarySlots) {
    const PCDX11ShaderTable* table = screenEffectLib_ != nullptr ? screenEffectLib_->GetTable() : nullptr;
    shader = table != nullptr ? table->GetShader(quad.program) : nullptr;
  } else if (quad.program == kScreenProgramBokehComposite) {
    shader = BuiltInShader(kBokehCompositeLibrary, 0);
  }
  if (shader == nullptr) return;

  const DeviceRenderStates& renderStates = GetRenderStates();
  states->SetBlendMode(renderStates.blendWord, renderStates.alphaReference, states->GetBlendColour());
  states->SetColorWriteMask(renderStates.colourWriteMask);
  states->SetDepthState(quad.depthComparison, quad.depthWrite);
  states->SetCullMode(kScreenEffectCullNone, false);
  const bool clipWasOn = states->GetRasterizerDesc().depthClipEnable != 0;
  if (quad.depthClipOff && clipWasOn) states->SetDepthClip(false);
  states->SetStencilRecord(renderStates.stencil);
  for (uint32_t slot = 0; slot < kScreenEffectTextureSlots; ++slot) {
    if (quad.textures[slot] == nullptr) continue;
    auto* texture = dynamic_cast<PCDX11BaseTexture*>(quad.textures[slot]);
    // A sampler mode caps the texture's own filter; none leaves the texture its own.
    const uint32_t mode = quad.samplerModes[slot];
    states->GetStage(kStagePixel).SetTexture(slot, texture, mode != 0 ? mode : kLargestFilterCode, false, false);
  }
  // The uber buffers bind themselves when first uploaded: done now, so the draw keeps ours.
  states->FlushUberConstantBuffers();
  platform::d3d::Resource* previousConstants = states->GetPixelConstantsInForce(quad.constantRegister);
  PCDX11DynamicConstantBuffer* constants = FrameConstants(this, context, quad.constants, quad.constantVectors);
  if (constants != nullptr) states->SetPixelConstantBuffer(quad.constantRegister, constants->GetBuffer());
  DrawQuadWithShaders(shader->GetD3DShader(), quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3],
                      quad.texCoords[0], quad.texCoords[1], quad.texCoords[2], quad.texCoords[3],
                      kScreenEffectVertexColour);
  ++drawTotals_.screenEffectQuads;
  if (constants != nullptr) states->SetPixelConstantBuffer(quad.constantRegister, previousConstants);
  if (quad.depthClipOff && clipWasOn) states->SetDepthClip(true);
}

bool PCDX11RenderDevice::DispatchScreenEffect(const ScreenEffectDispatch& dispatch) {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  if (states == nullptr || context == nullptr || dispatch.program >= std::size(kComputePrograms)) return false;
  const ComputeProgramSource& source = kComputePrograms[dispatch.program];
  PCDX11Shader* shader = BuiltInShader(source.library, source.entry);
  auto* output = dynamic_cast<PCDX11DefaultRenderTarget*>(dispatch.output);
  platform::d3d::View* outputView = output != nullptr ? output->GetTexture().GetUnorderedAccessView() : nullptr;
  if (shader == nullptr || shader->GetD3DShader() == nullptr || outputView == nullptr) return false;
  // The output may not stay readable by the pixel stage while it is written.
  states->GetStage(kStagePixel).UnbindResource(output->GetResource());
  states->SetComputeShader(shader->GetD3DShader());
  for (uint32_t slot = 0; slot < ScreenEffectDispatch::kInputs; ++slot)
    states->SetComputeResource(slot, ShaderView(dispatch.inputs[slot]));
  states->SetComputeUnorderedAccess(source.outputSlot, outputView);
  PCDX11DynamicConstantBuffer* constants = FrameConstants(this, context, dispatch.constants, dispatch.constantVectors);
  states->SetComputeConstantBuffer(kScreenEffectConstantRegister,
                                   constants != nullptr ? constants->GetBuffer() : nullptr);
  states->Dispatch(dispatch.groups[0], dispatch.groups[1], dispatch.groups[2]);
  ++drawTotals_.screenEffectDispatches;
  // Unbound again, so the next pass may read what was written.
  states->SetComputeUnorderedAccess(source.outputSlot, nullptr);
  for (uint32_t slot = 0; slot < ScreenEffectDispatch::kInputs; ++slot) states->SetComputeResource(slot, nullptr);
  states->SetComputeConstantBuffer(kScreenEffectConstantRegister, nullptr);
  return true;
}

IRenderSurface* PCDX11RenderDevice::GetBokehWorkTarget(uint32_t which, uint32_t width, uint32_t height) {
  if (which >= kBokehWorkTargets || width == 0 || height == 0) return nullptr;
  std::unique_ptr<PCDX11DefaultRenderTarget>& target = bokehWorkTargets_[which];
  if (target == nullptr || static_cast<uint32_t>(target->GetWidth()) != width ||
      static_cast<uint32_t>(target->GetHeight()) != height) {
    if (target != nullptr) target->Discard();
    target = std::make_unique<PCDX11DefaultRenderTarget>(width, height, kWorkTargetFlags, kBokehWorkFormats[which],
                                                         this, nullptr);
    target->MarkUsed();
  }
  return target.get();
}

}  // namespace zyn
