// The quads the screen effects draw with the device directly: the screen-effect shader
// library's programs (or the built-in bokeh composite) over a full-screen quad, drawn at once
// on the immediate context at the effect's point of its pass.
#include <memory>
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

namespace zyn {

namespace {

// The built-in library slot of the bokeh composite pixel program.
constexpr int32_t kBokehCompositeLibrary = 43;
constexpr uint32_t kScreenEffectConstantsTag = 0;
constexpr uint32_t kScreenEffectVertexColour = 0xFFFFFFFFu;
constexpr uint32_t kScreenEffectCullNone = 0;
// The screen-effect library's shaders are made when first drawn.
constexpr bool kLazyLibrary = true;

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
  for (uint32_t slot = 0; slot < kScreenEffectTextureSlots; ++slot) {
    if (quad.textures[slot] == nullptr) continue;
    auto* texture = dynamic_cast<PCDX11BaseTexture*>(quad.textures[slot]);
    const bool filtered = texture != nullptr && texture->GetFilterCode() != 0;
    states->GetStage(kStagePixel).SetTexture(slot, texture, filtered ? kLargestFilterCode : 0, false, false);
  }
  platform::d3d::Resource* previousConstants = states->GetPixelConstantBuffer(quad.constantRegister);
  PCDX11DynamicConstantBuffer* constants = nullptr;
  if (quad.constants != nullptr && quad.constantVectors != 0) {
    void* memory = AllocFrame(sizeof(PCDX11DynamicConstantBuffer), kScreenEffectConstantsTag);
    const auto registers = static_cast<int32_t>(quad.constantVectors);
    constants = memory != nullptr ? new (memory) PCDX11DynamicConstantBuffer(GetConstantBufferPool(), registers)
                                  : nullptr;
    if (constants != nullptr) {
      constants->Map(context);
      constants->SetRegisters(0, quad.constants, registers);
      constants->Unmap();
      states->SetPixelConstantBuffer(quad.constantRegister, constants->GetBuffer());
    }
  }
  DrawQuadWithShaders(shader->GetD3DShader(), quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3],
                      quad.texCoords[0], quad.texCoords[1], quad.texCoords[2], quad.texCoords[3], kScreenEffectVertexColour);
  if (constants != nullptr) states->SetPixelConstantBuffer(quad.constantRegister, previousConstants);
  if (quad.depthClipOff && clipWasOn) states->SetDepthClip(true);
}

}  // namespace zyn
