// The state manager's bindings: textures and their sampler states, render targets with their
// saved sets, the depth buffer, and the matrices uploaded as shader constants.
#include <algorithm>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "platform/d3d/States9.h"

namespace zyn {
namespace {

using namespace platform::d3d;

constexpr uint32_t kAddressBits = 0x7;
// Subtracted from an anisotropic filter level to get the device's maximum anisotropy: levels 3, 4,
// 6, 10 and 18 give 1, 2, 4, 8 and 16.
constexpr int32_t kAnisotropyBase = 2;
constexpr int32_t kAnisotropicFilterLevels[] = {3, 4, 6, 10, 18};
constexpr uint32_t kViewRegister = 8;
constexpr uint32_t kObjectRegister = 0;
constexpr uint32_t kCameraPositionRegister = 24;
constexpr uint32_t kMatrixRegisters = 4;
constexpr uint32_t kColourWriteStates[kBoundTargets] = {kRenderState9ColourWriteEnable, kRenderState9ColourWriteEnable1,
                                                        kRenderState9ColourWriteEnable2, kRenderState9ColourWriteEnable3};

// Direct3D takes the mip LOD bias as a float's bit pattern in an integer sampler state, so the
// bits are copied, not converted.
uint32_t LodBiasBits(float bias) {
  uint32_t bits = 0;
  std::memcpy(&bits, &bias, sizeof(bits));
  return bits;
}

bool IsAnisotropic(int32_t level) {
  for (const int32_t anisotropic : kAnisotropicFilterLevels) {
    if (anisotropic == level) return true;
  }
  return false;
}

}  // namespace

// The level cached and sent is the lower of the request and the best allowed. Changed settings
// therefore reach a sampler only at its next SetFilter call.
void PCStateManager::SetFilter(uint32_t sampler, int32_t level) {
  if (device_ == nullptr || sampler >= kStateSamplers) return;
  int32_t best = GetManager()->GetSettings()->bestTextureFilter;
  // A settings value of kFilterBest leaves the cap to the adapter; with no current adapter it
  // falls to kFilterPoint.
  if (best == kFilterBest) {
    const PCDeviceManager::AdapterInfo* adapter = GetManager()->GetCurrentAdapter();
    best = adapter != nullptr ? adapter->bestTextureFilter : kFilterPoint;
  }
  const int32_t effective = level == kFilterBest ? best : std::min(best, level);
  if (effective == samplers_[sampler].filter) return;
  samplers_[sampler].filter = effective;
  const uint32_t number = DeviceSampler(sampler);
  if (effective == kFilterBilinear || effective == kFilterTrilinear) {
    device_->SetSamplerState(number, kSamplerState9MagFilter, kTextureFilter9Linear);
    device_->SetSamplerState(number, kSamplerState9MinFilter, kTextureFilter9Linear);
    device_->SetSamplerState(number, kSamplerState9MipFilter,
                             effective == kFilterTrilinear ? kTextureFilter9Linear : kTextureFilter9Point);
  } else if (IsAnisotropic(effective)) {
    device_->SetSamplerState(number, kSamplerState9MagFilter, kTextureFilter9Linear);
    device_->SetSamplerState(number, kSamplerState9MinFilter, kTextureFilter9Anisotropic);
    device_->SetSamplerState(number, kSamplerState9MipFilter, kTextureFilter9Linear);
    device_->SetSamplerState(number, kSamplerState9MaxAnisotropy, static_cast<uint32_t>(effective - kAnisotropyBase));
  } else {
    device_->SetSamplerState(number, kSamplerState9MagFilter, kTextureFilter9Point);
    device_->SetSamplerState(number, kSamplerState9MinFilter, kTextureFilter9Point);
    device_->SetSamplerState(number, kSamplerState9MipFilter, kTextureFilter9None);
  }
}

void PCStateManager::SetAddressMode(uint32_t sampler, uint32_t bits) {
  if (device_ == nullptr || sampler >= kStateSamplers) return;
  // Masked before the comparison, so stray higher bits neither miss the cache nor get stored. Bits
  // 5 wrap U and W and clamp V.
  bits &= kAddressBits;
  if (bits == samplers_[sampler].addressBits) return;
  samplers_[sampler].addressBits = bits;
  const uint32_t number = DeviceSampler(sampler);
  const uint32_t states[] = {kSamplerState9AddressU, kSamplerState9AddressV, kSamplerState9AddressW};
  for (uint32_t axis = 0; axis < 3; ++axis) {
    device_->SetSamplerState(number, states[axis], (bits >> axis & 1) != 0 ? kTextureAddress9Wrap : kTextureAddress9Clamp);
  }
}

// The cache is keyed on the record's address. Binding the same record again returns before the
// filter cap, the bias offset or the record's contents are read, so changes to those take effect
// only once the sampler has held something else.
void PCStateManager::SetTexture(uint32_t sampler, const PCBoundTexture* texture, int32_t filterCap, float lodBiasOffset) {
  if (device_ == nullptr || sampler >= kStateSamplers || samplers_[sampler].texture == texture) return;
  samplers_[sampler].texture = texture;
  const uint32_t number = DeviceSampler(sampler);
  // A record without a Direct3D texture is still cached as the one held, while the device gets
  // null and the filter, sRGB and bias states stay as they were.
  if (texture == nullptr || texture->texture == nullptr) {
    device_->SetTexture(number, nullptr);
    return;
  }
  device_->SetTexture(number, texture->texture);
  SetFilter(sampler, std::min(texture->filterLevel, filterCap));
  device_->SetSamplerState(number, kSamplerState9SrgbTexture, texture->srgb ? 1u : 0u);
  const float bias = texture->lodBias + lodBiasOffset;
  if (LodBiasBits(bias) != LodBiasBits(samplers_[sampler].lodBias)) {
    samplers_[sampler].lodBias = bias;
    device_->SetSamplerState(number, kSamplerState9MipLodBias, LodBiasBits(bias));
  }
}

// A texture may sit in several samplers, so the loop does not stop at the first match. The cache
// is cleared even without a device, because the owner's record may be gone after this call.
void PCStateManager::UnbindTexture(const PCBoundTexture* texture) {
  for (uint32_t sampler = 0; sampler < kStateSamplers; ++sampler) {
    if (samplers_[sampler].texture != texture) continue;
    samplers_[sampler].texture = nullptr;
    if (device_ != nullptr) device_->SetTexture(DeviceSampler(sampler), nullptr);
  }
}

void PCStateManager::ApplyColourWrite(uint32_t slot, bool bound) {
  SetRenderState(kColourWriteStates[slot], bound ? colourWriteMask_ : 0u);
}

// The loops compare the old targetCount_ with the new count, so targetCount_ changes only after
// them. Going from three targets to one, slots 1 and 2 are unbound and their colour writes set to
// 0; going from one to two, slot 1 gets its write mask before its surface.
bool PCStateManager::SetRenderTargets(const PCBoundTarget* t0, const PCBoundTarget* t1, const PCBoundTarget* t2,
                                      const PCBoundTarget* t3, uint32_t count) {
  if (device_ == nullptr) return false;
  const PCBoundTarget* given[kBoundTargets] = {t0, t1, t2, t3};
  count = std::min(count, kBoundTargets);
  for (uint32_t slot = targetCount_; slot < count; ++slot) ApplyColourWrite(slot, given[slot] != nullptr);
  bool succeeded = true;
  for (uint32_t slot = count; slot < targetCount_; ++slot) {
    targets_[slot] = nullptr;
    ApplyColourWrite(slot, false);
    // Direct3D 9 refuses a null target in slot 0, so that slot keeps its surface on the device and
    // only its colour write goes to 0.
    if (slot > 0) succeeded &= Succeeded(device_->SetRenderTarget(slot, nullptr));
  }
  bool anyTarget = false;
  bool anySrgb = false;
  for (uint32_t slot = 0; slot < count; ++slot) {
    if (given[slot] == nullptr) continue;
    anyTarget = true;
    anySrgb |= given[slot]->srgb;
  }
  // sRGB write is one state shared by the targets, so a single sRGB target turns it on for the
  // whole set. With nothing bound it is left alone.
  if (anyTarget) SetRenderState(kRenderState9SrgbWriteEnable, anySrgb ? 1u : 0u);
  for (uint32_t slot = 0; slot < count; ++slot) {
    const PCBoundTarget* target = given[slot];
    if (target == targets_[slot]) continue;
    targets_[slot] = target;
    if (target == nullptr) {
      if (slot > 0) succeeded &= Succeeded(device_->SetRenderTarget(slot, nullptr));
      continue;
    }
    // ApplyViewport places its rectangle by this size, so a full ApplyViewport is needed after
    // slot 0 changes size. Unbinding slot 0 keeps the last values.
    if (slot == 0) {
      firstTargetWidth_ = target->width;
      firstTargetHeight_ = target->height;
      firstTargetFormat_ = target->format;
    }
    // A texture drawn into is no longer what its samplers hold for the device.
    if (target->texture != nullptr) {
      // Only the cache entries are cleared, with no device call. The next SetTexture for this
      // record then gets past its early return and binds it afresh.
      for (Sampler& sampler : samplers_) {
        if (sampler.texture == target->texture) sampler.texture = nullptr;
      }
    }
    succeeded &= Succeeded(device_->SetRenderTarget(slot, target->surface));
  }
  targetCount_ = count;
  RecordBoundTargets();
  return succeeded;
}

// The stack holds pointers to the owners' records, so a saved target's record has to outlive the
// pop. The depth buffer and viewport are not saved. Sixteen sets fit; a seventeenth push returns
// false and must not be matched by a pop, which would take off an outer caller's set.
bool PCStateManager::PushRenderTargets(const PCBoundTarget* t0, const PCBoundTarget* t1, const PCBoundTarget* t2,
                                       const PCBoundTarget* t3, uint32_t count) {
  if (stackDepth_ == kRenderTargetStackDepth) {
    Log("[Render] PCStateManager: render targets pushed deeper than %u; the push is refused",
        kRenderTargetStackDepth);
    return false;
  }
  stack_[stackDepth_++] = TargetSet{targets_, targetCount_};
  // A binding the device refuses leaves the set saved: the caller's pop still takes it off.
  SetRenderTargets(t0, t1, t2, t3, count);
  return true;
}

bool PCStateManager::PopRenderTargets() {
  if (stackDepth_ == 0) return false;
  // The reference stays valid through the call, as SetRenderTargets does not write to stack_. The
  // entry is used up even if the device refuses a binding.
  const TargetSet& saved = stack_[--stackDepth_];
  return SetRenderTargets(saved.targets[0], saved.targets[1], saved.targets[2], saved.targets[3], saved.count);
}

void PCStateManager::SetColourWriteMask(uint32_t mask) {
  colourWriteMask_ = mask & allowedColourWriteMask_;
  for (uint32_t slot = 0; slot < targetCount_; ++slot) ApplyColourWrite(slot, targets_[slot] != nullptr);
}

// The current mask is stored already narrowed, so widening the allowed mask does not bring bits
// back: 15 narrowed by 7 becomes 7, and stays 7 after 15 is allowed until SetColourWriteMask is
// called again.
void PCStateManager::SetAllowedColourWriteMask(uint32_t mask) {
  allowedColourWriteMask_ = mask;
  SetColourWriteMask(colourWriteMask_);
}

bool PCStateManager::SetDepthBuffer(const PCBoundDepthBuffer* buffer) {
  if (buffer == depthBuffer_) return true;
  if (device_ == nullptr) return false;
  depthBuffer_ = buffer;
  const bool set = Succeeded(device_->SetDepthStencilSurface(buffer != nullptr ? buffer->surface : nullptr));
  SetRenderState(kRenderState9ZEnable, buffer != nullptr ? 1u : 0u);
  RecordBoundTargets();
  return set;
}

// The record is borrowed, so pass null before it is destroyed. It is filled at once rather than at
// the next binding.
void PCStateManager::SetBoundTargetsRecord(DeviceRenderStates* record) {
  boundTargetsRecord_ = record;
  RecordBoundTargets();
}

void PCStateManager::RecordBoundTargets() {
  if (boundTargetsRecord_ == nullptr) return;
  const PCBoundTarget* colour = targetCount_ > 0 ? targets_[0] : nullptr;
  boundTargetsRecord_->boundColourTarget = colour != nullptr ? colour->owner : nullptr;
  boundTargetsRecord_->boundDepthTarget = depthBuffer_ != nullptr ? depthBuffer_->owner : nullptr;
}

void PCStateManager::SetProjection(const Matrix& projection) {
  projection_ = projection;
  cameraDirty_ = true;
}

void PCStateManager::SetProjectionOverride(const Matrix* projection) {
  hasProjectionOverride_ = projection != nullptr;
  // Copied, so the caller's matrix need not outlive the call. projection_ is kept beneath it and
  // takes over again when the override is cleared.
  if (projection != nullptr) projectionOverride_ = *projection;
  cameraDirty_ = true;
}

void PCStateManager::SetCamera(const Matrix& world, const Vector3& position) {
  cameraWorld_ = world;
  cameraPosition_ = position;
  cameraDirty_ = true;
}

void PCStateManager::SetObject(const Matrix& world, const Vector3& position) {
  objectWorld_ = world;
  objectPosition_ = position;
  objectDirty_ = true;
}

void PCStateManager::CommitTransforms() {
  if (device_ == nullptr || (!cameraDirty_ && !objectDirty_)) return;
  if (cameraDirty_) {
    Matrix rotation{};
    // For a camera matrix that only rotates and moves, the transpose of the rotation is its
    // inverse. The transpose also carries the translation from row 3 into column 3, so both are
    // reset to leave a pure rotation.
    MatrixTranspose(&rotation, cameraWorld_);
    for (int column = 0; column < 3; ++column) rotation.m[3][column] = 0.0f;
    for (int row = 0; row < 3; ++row) rotation.m[row][3] = 0.0f;
    rotation.m[3][3] = 1.0f;
    MatrixMultiply(&viewProjection_, hasProjectionOverride_ ? projectionOverride_ : projection_, rotation);
    // The view with its translation: the camera's position taken back through the rotation.
    Matrix view = rotation;
    const Vector3 back{-cameraPosition_.x, -cameraPosition_.y, -cameraPosition_.z, 0.0f};
    const Vector3 moved = TransformVector(back, rotation);
    view.m[3][0] = moved.x;
    view.m[3][1] = moved.y;
    view.m[3][2] = moved.z;
    Matrix registers[2] = {view, viewProjection_};
    device_->SetVertexShaderConstantF(kViewRegister, &registers[0].m[0][0], 2 * kMatrixRegisters);
    for (uint32_t row = 0; row < kMatrixRegisters; ++row) {
      device_->SetPixelShaderConstantF(kViewRegister + row, view.m[row], 1);
    }
  }
  // Runs for a camera change too, since the product depends on viewProjection_ and
  // cameraPosition_. viewProjection_ holds no translation, so the camera's position is subtracted
  // here, which keeps float precision far from the origin: a camera at x 10000 and an object at
  // 10003 leave 3 to transform.
  Matrix relative = objectWorld_;
  relative.m[3][0] = objectPosition_.x - cameraPosition_.x;
  relative.m[3][1] = objectPosition_.y - cameraPosition_.y;
  relative.m[3][2] = objectPosition_.z - cameraPosition_.z;
  Matrix registers[2] = {};
  MatrixMultiply(&registers[0], viewProjection_, relative);
  registers[1] = objectWorld_;
  device_->SetVertexShaderConstantF(kObjectRegister, &registers[0].m[0][0], 2 * kMatrixRegisters);
  const float camera[4] = {cameraPosition_.x, cameraPosition_.y, cameraPosition_.z, 1.0f};
  device_->SetVertexShaderConstantF(kCameraPositionRegister, camera, 1);
  cameraDirty_ = objectDirty_ = false;
}

}  // namespace zyn
