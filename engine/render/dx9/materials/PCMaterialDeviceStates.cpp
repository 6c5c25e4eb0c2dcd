/*
 * Serves material stage binding by translating its device sampler numbers and passing textures and
 * constants on to the state manager. A scene binding tries BindSceneTarget first, which looks for
 * the category's render target, then the global slot table, then the device's own texture of that
 * slot. When it returns false, the caller can go on to BindTexture with an ordinary texture.
 * Samplers the state manager does not keep are skipped without an error.
 */
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"

#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/materials/PCMaterialStages.h"
#include "engine/render/dx9/textures/PCTextureBinding.h"

namespace zyn {

namespace {
/// The texture flags' low bits are its address modes (wrap U, V, W).
constexpr uint32_t kMaterialTextureAddressBits = 7;
}  // namespace

namespace {
/// The state manager's sampler of a device sampler; false for one it does not keep.
bool StateSamplerOf(uint32_t deviceSampler, uint32_t* sampler) {
  // Vertex samplers move to 16 and up, so kMaterialVertexSamplerBase + 2 becomes 18; numbers below
  // the base are pixel samplers and pass through unchanged.
  if (deviceSampler >= kMaterialVertexSamplerBase) {
    *sampler = deviceSampler - kMaterialVertexSamplerBase;
    if (*sampler >= kMaterialVertexSamplers) return false;
    *sampler += kStateVertexSamplerBase;
    return true;
  }
  *sampler = deviceSampler;
  return deviceSampler < kMaterialPixelSamplers;
}
}  // namespace

bool PCMaterialDeviceStates::BindSceneTarget(uint32_t deviceSampler, uint32_t category, uint32_t filter,
                                             float mipBias) {
  const PCBoundTexture* target = GetSceneTarget(category);
  uint32_t slot = 0;
  if (target == nullptr && DeviceRenderStates::GlobalSlotOfSceneEntry(category, &slot)) {
    target = GlobalSlotBinding(slot);
    if (target == nullptr) {
      PCTexture* own = deviceGlobals_ != nullptr ? deviceGlobals_[slot] : nullptr;
      if (own == nullptr) return false;
      BindTexture(deviceSampler, own, filter, mipBias);
      return true;
    }
  }
  uint32_t sampler = 0;
  if (target == nullptr) return false;
  // A sampler that is not kept is skipped but the answer is still true, so the caller does not
  // bind another texture in its place.
  if (StateSamplerOf(deviceSampler, &sampler)) states_->SetTexture(sampler, target, static_cast<int32_t>(filter), mipBias);
  return true;
}

const PCBoundTexture* PCMaterialDeviceStates::GlobalSlotBinding(uint32_t slot) {
  if (globals_ == nullptr) return nullptr;
  PCBoundTexture record;
  const PCBoundTexture* binding = nullptr;
  if (!BindingOfRenderTexture(globals_->GetGlobalTexture(slot), &record, &binding)) return nullptr;
  // A binding held elsewhere can be returned directly. One that points at the local record would
  // dangle after this call, so its contents go into the slot's lasting copy below.
  if (binding != &record) return binding;
  // A target's record is kept per slot; a sampler holding it must let go before it changes.
  PCBoundTexture& kept = globalRecords_[slot];
  if (kept.texture != record.texture || kept.filterLevel != record.filterLevel || kept.srgb != record.srgb) {
    states_->UnbindTexture(&kept);
    kept = record;
  }
  return &kept;
}

void PCMaterialDeviceStates::BindTexture(uint32_t deviceSampler, RenderResource* texture, uint32_t filter,
                                         float mipBias) {
  uint32_t sampler = 0;
  if (!StateSamplerOf(deviceSampler, &sampler)) return;
  // The cast gives null for a null texture and for a resource that is not a PCTexture, so both end
  // up with the default texture.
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
