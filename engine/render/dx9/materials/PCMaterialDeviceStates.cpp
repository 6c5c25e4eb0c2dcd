#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/materials/PCMaterialStages.h"

namespace zyn {

namespace {
/// The texture flags' low bits are its address modes (wrap U, V, W).
constexpr uint32_t kMaterialTextureAddressBits = 7;
}  // namespace

void PCMaterialDeviceStates::BindTexture(uint32_t deviceSampler, RenderResource* texture, uint32_t filter,
                                         float mipBias) {
  uint32_t sampler = deviceSampler;
  if (deviceSampler >= kMaterialVertexSamplerBase) {
    sampler = deviceSampler - kMaterialVertexSamplerBase;
    if (sampler >= kMaterialVertexSamplers) return;
    sampler += kStateVertexSamplerBase;
  } else if (deviceSampler >= kMaterialPixelSamplers) {
    return;
  }
  auto* own = dynamic_cast<PCTexture*>(texture);
  if (own == nullptr) own = defaultTexture_;
  if (own == nullptr) {
    states_->SetTexture(sampler, nullptr, static_cast<int32_t>(filter), mipBias);
    return;
  }
  states_->SetTexture(sampler, own->GetBinding(), static_cast<int32_t>(filter), mipBias);
  states_->SetAddressMode(sampler, own->GetFlags() & kMaterialTextureAddressBits);
}

void PCMaterialDeviceStates::SetPixelConstants(uint32_t first, const float* data, uint32_t count) {
  states_->SetPixelShaderConstants(first, data, count);
}

void PCMaterialDeviceStates::SetVertexConstants(uint32_t first, const float* data, uint32_t count) {
  states_->SetVertexShaderConstants(first, data, count);
}

}  // namespace zyn
