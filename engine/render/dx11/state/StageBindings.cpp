/*
 * Keeps a shadow copy of one shader stage's textures and samplers and sends it to the context in
 * ranges. SetTexture picks a view, derives a sampler description from the texture and looks its
 * state object up in the shared cache, then widens the dirty ranges. Nothing reaches the context
 * until Flush, so it has to run before the draw that needs the bindings. UnbindResource and Clear
 * also change only the slots and ranges, and take effect at the next Flush.
 */
#include "engine/render/dx11/state/StageBindings.h"

#include <algorithm>
#include <cfloat>

#include "engine/render/dx11/state/MurmurHash2.h"
#include "engine/render/dx11/state/PCDX11StateDescriptions.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr uint32_t kAddressBitU = 0x1;
constexpr uint32_t kAddressBitV = 0x2;
constexpr uint32_t kAddressBitW = 0x4;
constexpr uint32_t kPointComparisonShadowMode = 2;
constexpr uint32_t kAnisotropyBase = 2;

int32_t Addressing(uint32_t flags, uint32_t bit) { return (flags & bit) != 0 ? kAddressWrap : kAddressClamp; }

bool IsAnisotropicCode(uint32_t code) {
  return code == 3 || code == 4 || code == 6 || code == 10 || code == 18;
}

}  // namespace

platform::d3d::StateObject* SamplerStateCache::Get(platform::d3d::Device* device,
                                                   const PCDX11SamplerDesc& description) {
  // The hash covers the raw bytes of the description, so descriptions with equal bytes share one
  // state object.
  const uint32_t key = MurmurHash2(&description, sizeof(description), kStateHashSeed);
  return cache_.Get(device, key, &description, sizeof(description));
}

PCDX11SamplerDesc StageBindings::SamplerFor(PCDX11BaseTexture* texture, uint32_t anisotropyLimit,
                                            bool comparison) const {
  PCDX11SamplerDesc description;
  const uint32_t address = texture != nullptr ? texture->GetAddressFlags() : 0;
  description.addressU = Addressing(address, kAddressBitU);
  description.addressV = Addressing(address, kAddressBitV);
  description.addressW = Addressing(address, kAddressBitW);
  description.minLod = -FLT_MAX;
  description.maxLod = FLT_MAX;
  // Shadow samplers return early: neither the texture's filter code nor the stage's own code
  // affects them.
  if (comparison) {
    description.comparison = kComparisonLess;
    description.maxAnisotropy = 1;
    description.filter = static_cast<uint32_t>(owner_->GetShadowMode()) == kPointComparisonShadowMode
                             ? kFilterComparisonPoint
                             : kFilterComparisonLinearMipPoint;
    return description;
  }
  description.comparison = kComparisonNever;
  // The limit caps the texture's code, while a stage code set by SetAnisotropy replaces the result
  // uncapped. Without a texture the code is 0, which ends in point filtering.
  uint32_t code = std::min(texture != nullptr ? texture->GetFilterCode() : 0u, anisotropyLimit);
  if (anisotropy_ != 0) code = anisotropy_;
  description.maxAnisotropy = 1;
  if (code == 1) {
    description.filter = kFilterLinearMipPoint;
  } else if (code == 2) {
    description.filter = kFilterLinear;
  } else if (IsAnisotropicCode(code)) {
    description.filter = kFilterAnisotropic;
    // The listed codes are a power of two plus 2: 18 gives 16 samples, and 18 under a limit of 10
    // gives 8.
    description.maxAnisotropy = code - kAnisotropyBase;
  } else {
    description.filter = kFilterPoint;
  }
  return description;
}

void StageBindings::SetTexture(uint32_t slot, PCDX11BaseTexture* texture, uint32_t anisotropyLimit, bool comparison,
                               bool stencil) {
  if (slot >= kStageSlotCount) return;
  Slot& bound = slots_[slot];
  // A stencil request goes on even for the same texture, because the slot may hold its ordinary
  // view.
  if (texture == bound.texture && !stencil) return;
  platform::d3d::View* view = nullptr;
  if (texture != nullptr) {
    view = stencil ? texture->GetStencilShaderResourceView() : texture->GetShaderResourceView();
  }
  if (view != nullptr) {
    // A texture read while it is the colour target would be read and written at once.
    owner_->UnbindTargetTexture(view->GetResource());
    bound.view = view;
    bound.resource = view->GetResource();
  } else {
    bound.view = nullptr;
    bound.resource = nullptr;
  }
  platform::d3d::StateObject* sampler =
      samplers_->Get(owner_->GetD3DDevice(), SamplerFor(texture, anisotropyLimit, comparison));
  // Equal descriptions give the same cached object, so comparing pointers is enough to spot a
  // change.
  if (sampler != bound.sampler) {
    bound.sampler = sampler;
    samplerRange_.Widen(slot);
  }
  views_.Widen(slot);
  bound.texture = texture;
}

void StageBindings::Flush(platform::d3d::DeviceContext* context) {
  if (views_.IsDirty()) {
    // Slots between two changed ones are set again too: changes at 2 and 9 send slots 2 to 9.
    for (uint32_t slot = views_.first; slot <= views_.last; ++slot) {
      context->SetShaderResource(stage_, slot, slots_[slot].view);
    }
    views_ = SlotRange{};
  }
  if (samplerRange_.IsDirty()) {
    for (uint32_t slot = samplerRange_.first; slot <= samplerRange_.last; ++slot) {
      context->SetSampler(stage_, slot, slots_[slot].sampler);
    }
    samplerRange_ = SlotRange{};
  }
}

void StageBindings::Clear() {
  // The emptied slots lie inside the full dirty ranges, so the next Flush sets null over whatever
  // the context still holds.
  for (Slot& slot : slots_) slot = Slot{};
  views_.MarkAll();
  samplerRange_.MarkAll();
}

void StageBindings::UnbindResource(platform::d3d::Resource* resource) {
  if (resource == nullptr) return;
  for (uint32_t slot = 0; slot < kStageSlotCount; ++slot) {
    if (slots_[slot].resource != resource) continue;
    slots_[slot].view = nullptr;
    slots_[slot].resource = nullptr;
    // Forgetting the texture matters: otherwise SetTexture would take its early return for the
    // same texture and leave the slot empty. The sampler stays.
    slots_[slot].texture = nullptr;
    views_.Widen(slot);
  }
}

}  // namespace zyn
