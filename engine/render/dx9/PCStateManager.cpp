/*
 * Sets Direct3D 9 pipeline state while remembering what was last sent, so that repeated requests
 * cost no device call. Blend, stencil and cull requests are first compared as whole keys, then
 * broken into render states that SetRenderState filters one by one. Shaders are compared by
 * pointer and made on first use, while float constants go straight through. OnCreateDevice brings
 * device and caches to a common start, ForgetCachedState voids cached values without touching the
 * device, and OnReleaseDevice drops the state blocks.
 */
#include "engine/render/dx9/PCStateManager.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/log/Log.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCShader.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/States9.h"

namespace zyn {
namespace {

using namespace platform::d3d;

constexpr uint32_t kUnknownValue = 0xFFFFFFFFu;
constexpr uint32_t kFieldMask3 = 0x7;
constexpr uint32_t kFieldMask4 = 0xF;
constexpr uint32_t kByteMask = 0xFF;
constexpr uint32_t kFixedStages = 5;

// Code tables: index in a key to the Direct3D 9 value.
constexpr uint32_t kBlendOps[] = {1, 2, 3, 4, 5, 1, 1, 1};  // add, subtract, reverse subtract, min, max, add
// Sixteen entries cover every value of a 4-bit field, so a masked key cannot read past the end.
// The order differs from Direct3D's: index 6 gives 9 (destination colour) and index 8 gives 7
// (destination alpha). The four spare indexes give 1, the zero factor.
constexpr uint32_t kBlendFactors[] = {1, 2, 3, 4, 5, 6, 9, 10, 7, 8, 14, 15, 1, 1, 1, 1};
// The alpha test's comparison codes are the stencil record's.
constexpr const auto& kComparisons = StencilRecordFields::kFunctions;
using Stencil = StencilRecordFields;

// The shift binds tighter than the mask: Field(0x1230, 4, 0xF) is 0x123 & 0xF = 3.
uint32_t Field(uint32_t word, uint32_t shift, uint32_t mask) { return word >> shift & mask; }

// Render states take 32-bit integers, so a float travels as its bit pattern: 1.0f becomes
// 0x3F800000.
uint32_t FloatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

PCStateManager::PCStateManager(PCDeviceManager* manager) : PCInternalResource(manager) {
  projection_.SetIdentity();
  cameraWorld_.SetIdentity();
  viewProjection_.SetIdentity();
  objectWorld_.SetIdentity();
  CreateIfReady();
}

PCStateManager::~PCStateManager() { OnReleaseDevice(); }

// Indexes below kPixelSamplers are used as they are; the first one past them becomes
// kVertexSampler9First, the next one kVertexSampler9First + 1, since Direct3D 9 numbers vertex
// samplers in a separate range.
uint32_t PCStateManager::DeviceSampler(uint32_t sampler) {
  return sampler < kPixelSamplers ? sampler : kVertexSampler9First + (sampler - kPixelSamplers);
}

bool PCStateManager::OnCreateDevice() {
  device_ = GetManager()->GetDevice();
  if (device_ == nullptr) {
    GetManager()->OnDeviceError();
    return false;
  }
  pixelShader_ = nullptr;
  vertexShader_ = nullptr;
  for (uint32_t sampler = 0; sampler < kStateSamplers; ++sampler) {
    samplers_[sampler] = Sampler{nullptr, kFilterUnknown, 0, 0.0f};
    const uint32_t number = DeviceSampler(sampler);
    for (const uint32_t address : {kSamplerState9AddressU, kSamplerState9AddressV, kSamplerState9AddressW}) {
      device_->SetSamplerState(number, address, kTextureAddress9Clamp);
    }
    device_->SetTexture(number, nullptr);
  }
  cullKey_ = kUnknownCull;
  blendKey_ = kUnknownBlendKey;
  boolConstants_ = 0;
  // The cache is voided before the direct device calls below, which do not update it. The first
  // later SetRenderState of one of those states thus still reaches the device.
  std::fill(std::begin(renderStates_), std::end(renderStates_), kUnknownValue);
  stencilKey_ = kInitialStencilKey;
  cameraDirty_ = objectDirty_ = true;
  device_->SetFVF(kFvf9Xyz);
  device_->SetRenderState(kRenderState9Lighting, 0);
  device_->SetRenderState(kRenderState9ScissorTestEnable, 0);
  device_->SetRenderState(kRenderState9StencilEnable, 0);
  device_->SetRenderState(kRenderState9FogTableMode, kFogMode9Linear);
  // Stage 0 gets only its arguments here; its operations come from the block that
  // SelectFixedFunctionBlock applies.
  device_->SetTextureStageState(0, kStageState9ColourArg1, kStageArg9Texture);
  device_->SetTextureStageState(0, kStageState9ColourArg2, kStageArg9Diffuse);
  device_->SetTextureStageState(0, kStageState9AlphaArg1, kStageArg9Texture);
  device_->SetTextureStageState(0, kStageState9AlphaArg2, kStageArg9Diffuse);
  for (uint32_t stage = 1; stage < kFixedStages; ++stage) {
    device_->SetTextureStageState(stage, kStageState9ColourOp, kStageOp9Disable);
    device_->SetTextureStageState(stage, kStageState9AlphaOp, kStageOp9Disable);
  }
  device_->SetPixelShader(nullptr);
  stackDepth_ = 0;
  // The new device has none of the old targets.
  targets_ = {};
  targetCount_ = 0;
  // This runs after the cache was voided, so the depth test switch-off is both sent and
  // remembered. With no depth buffer, SetDepthState ignores its calls.
  if (depthBuffer_ != nullptr) {
    depthBuffer_ = nullptr;
    device_->SetDepthStencilSurface(nullptr);
    SetRenderState(kRenderState9ZEnable, 0);
  }
  RecordBoundTargets();
  depthBoundsOn_ = false;
  return true;
}

// For use when device state may have changed behind the caches. Markers that match no ordinary
// request replace the render state, blend, stencil and cull entries, so the next request for them
// is sent even if it repeats the last one.
void PCStateManager::ForgetCachedState() {
  pixelShader_ = nullptr;
  vertexShader_ = nullptr;
  // No address word has bits past the three modes, and no bias matches NaN.
  for (Sampler& sampler : samplers_) {
    sampler = Sampler{nullptr, kFilterUnknown, kUnknownValue, std::numeric_limits<float>::quiet_NaN()};
  }
  cullKey_ = kUnknownCull;
  blendKey_ = kUnknownBlendKey;
  std::fill(std::begin(renderStates_), std::end(renderStates_), kUnknownValue);
  stencilKey_.fill(kUnknownValue);
}

void PCStateManager::OnReleaseDevice() {
  for (StateBlock9*& block : blocks_) SafeRelease(block);
  // Without this, choosing the same block on the next device would be skipped as already applied.
  appliedBlock_ = kNoBlock;
  device_ = nullptr;
}

// With no device it returns before the cache is written, so the cache does not claim a value that
// was never sent. States numbered past the cache are sent on every call.
void PCStateManager::SetRenderState(uint32_t state, uint32_t value) {
  if (device_ == nullptr) return;
  if (state < kRenderStates9) {
    if (renderStates_[state] == value) return;
    renderStates_[state] = value;
  }
  device_->SetRenderState(state, value);
}

void PCStateManager::UpdateClipPlaneState(bool clipPlanesSet, bool clipPlanesWanted) {
  // The value is a bit mask of planes; bit 0 stands for plane 0, the one SetClipPlane loads.
  SetRenderState(kRenderState9ClipPlaneEnable, clipPlanesSet && clipPlanesWanted ? 1u : 0u);
}

// Null only clears the flag and leaves the device's plane as it was. Switching clipping on or off
// is left to UpdateClipPlaneState.
void PCStateManager::SetClipPlane(const float* clipSpacePlane) {
  clipPlanePresent_ = clipSpacePlane != nullptr;
  if (clipSpacePlane != nullptr && device_ != nullptr) device_->SetClipPlane(0, clipSpacePlane);
}

void PCStateManager::SetBlendState(uint32_t key, uint32_t alphaReference, uint32_t blendFactor) {
  if (lockBlend || device_ == nullptr) return;
  // The overrides rewrite the key before it is compared, so blendKey_ holds the key in effect.
  // Changing an override therefore shows at the next call, even when the caller passes the same
  // key.
  if (blendOverrideAdditive) key = BlendWordFields::AdditiveUnlessBlending(key);
  if (blendOverride) {
    key = (key & ~(kFieldMask4 << kBlendAlphaSourceShift)) |
          (blendOverrideAlphaSource & kFieldMask4) << kBlendAlphaSourceShift;
    // Until now alpha followed the colour factors. Before separate alpha is switched on, the
    // colour destination index is copied to the alpha field, or whatever that field held would
    // take effect. A colour destination index of 5 thus gives alpha index 5, Direct3D factor 6
    // (inverse source alpha).
    if ((key & kBlendSeparateAlpha) == 0) {
      key |= kBlendSeparateAlpha;
      key = (key & ~(kFieldMask4 << kBlendAlphaDestinationShift)) |
            Field(key, kBlendDestinationShift, kFieldMask4) << kBlendAlphaDestinationShift;
    }
  }
  if (key != blendKey_) {
    blendKey_ = key;
    // When blending is off, the operation and factors are neither sent nor changed in the cache,
    // so switching it on again sends only those that differ.
    if ((key & kBlendOn) != 0) {
      SetRenderState(kRenderState9AlphaBlendEnable, 1);
      SetRenderState(kRenderState9BlendOp, kBlendOps[Field(key, kBlendOpShift, kFieldMask3)]);
      SetRenderState(kRenderState9SourceBlend, kBlendFactors[Field(key, kBlendSourceShift, kFieldMask4)]);
      SetRenderState(kRenderState9DestinationBlend, kBlendFactors[Field(key, kBlendDestinationShift, kFieldMask4)]);
      if ((key & kBlendSeparateAlpha) != 0) {
        SetRenderState(kRenderState9SeparateAlphaBlendEnable, 1);
        SetRenderState(kRenderState9BlendOpAlpha, kBlendOps[Field(key, kBlendAlphaOpShift, kFieldMask3)]);
        SetRenderState(kRenderState9SourceBlendAlpha, kBlendFactors[Field(key, kBlendAlphaSourceShift, kFieldMask4)]);
        SetRenderState(kRenderState9DestinationBlendAlpha,
                       kBlendFactors[Field(key, kBlendAlphaDestinationShift, kFieldMask4)]);
      } else {
        SetRenderState(kRenderState9SeparateAlphaBlendEnable, 0);
      }
    } else {
      SetRenderState(kRenderState9AlphaBlendEnable, 0);
    }
    const uint32_t alphaTest = Field(key, kAlphaTestShift, kFieldMask3);
    if (alphaTest == kAlphaTestOff) {
      SetRenderState(kRenderState9AlphaTestEnable, 0);
    } else {
      SetRenderState(kRenderState9AlphaTestEnable, 1);
      SetRenderState(kRenderState9AlphaFunction, kComparisons[alphaTest]);
    }
  }
  // These two values are not part of the key, so they are handled even when the key is unchanged;
  // SetRenderState drops the repeats. The reference keeps its low byte: 0x1FF becomes 0xFF.
  SetRenderState(kRenderState9BlendFactor, blendFactor);
  SetRenderState(kRenderState9AlphaReference, alphaReference & kByteMask);
}

// Front and back faces each have an enable bit in their own word. The device's stencil switch is
// on if either is set, and two-sided mode is on only for the back word. The key is stored at the
// end, so a call dropped by the lock or a missing device does not count as applied.
void PCStateManager::SetStencilState(const StencilKey& key) {
  if (lockStencil || device_ == nullptr) return;
  if (key[0] == stencilKey_[0] && key[1] == stencilKey_[1] && key[2] == stencilKey_[2]) return;
  const uint32_t frontWord = key[Stencil::kFront];
  const uint32_t backWord = key[Stencil::kBack];
  const bool front = (frontWord & Stencil::kEnable) != 0;
  const bool twoSided = (backWord & Stencil::kEnable) != 0;
  SetRenderState(kRenderState9StencilEnable, front || twoSided ? 1u : 0u);
  if (front) {
    SetRenderState(kRenderState9StencilZFail, Stencil::Operation(frontWord, Stencil::kDepthFailShift));
    SetRenderState(kRenderState9StencilFail, Stencil::Operation(frontWord, Stencil::kFailShift));
    SetRenderState(kRenderState9StencilPass, Stencil::Operation(frontWord, Stencil::kPassShift));
    SetRenderState(kRenderState9StencilFunction, Stencil::Function(frontWord));
    SetRenderState(kRenderState9StencilReference, Stencil::Byte(frontWord, Stencil::kReferenceShift));
    SetRenderState(kRenderState9StencilMask, Stencil::Byte(frontWord, Stencil::kReadMaskShift));
    SetRenderState(kRenderState9StencilWriteMask, Stencil::Byte(key[Stencil::kWriteMaskWord], 0));
  }
  if (twoSided) {
    // Two-sided mode tests front faces as well, so a key that enables only the back gives the
    // front a test that passes and operations that leave the stencil value alone.
    if (!front) {
      SetRenderState(kRenderState9StencilZFail, kStencilOp9Keep);
      SetRenderState(kRenderState9StencilFail, kStencilOp9Keep);
      SetRenderState(kRenderState9StencilPass, kStencilOp9Keep);
      SetRenderState(kRenderState9StencilFunction, kCompare9Always);
    }
    // The back face sets only operations and a comparison: Direct3D 9 has a single stencil
    // reference and mask pair, shared by both faces.
    SetRenderState(kRenderState9TwoSidedStencilMode, 1);
    SetRenderState(kRenderState9CcwStencilZFail, Stencil::Operation(backWord, Stencil::kDepthFailShift));
    SetRenderState(kRenderState9CcwStencilFail, Stencil::Operation(backWord, Stencil::kFailShift));
    SetRenderState(kRenderState9CcwStencilPass, Stencil::Operation(backWord, Stencil::kPassShift));
    SetRenderState(kRenderState9CcwStencilFunction, Stencil::Function(backWord));
  } else if (renderStates_[kRenderState9TwoSidedStencilMode] == 1) {
    SetRenderState(kRenderState9TwoSidedStencilMode, 0);
  }
  stencilKey_ = key;
}

void PCStateManager::SetDepthState(uint32_t comparison, uint32_t write) {
  // Calls made without a depth buffer, or while locked, are dropped and not replayed later. The
  // comparison is passed on as a Direct3D value, not looked up in a table as the alpha test's is.
  if (depthBuffer_ == nullptr || lockDepth) return;
  SetRenderState(kRenderState9ZFunction, comparison);
  SetRenderState(kRenderState9ZWriteEnable, write & kByteMask);
}

void PCStateManager::SetCullMode(uint32_t mode, bool mirrored) {
  // Mode and mirroring share one number: mode 1 mirrored is 3, mode 2 unmirrored is 4. Both of
  // these cull clockwise faces, because mirroring reverses the winding, so going from one to the
  // other changes the key but SetRenderState sends nothing. Modes other than 1 and 2 cull nothing.
  const int32_t key = static_cast<int32_t>(mode * 2 + (mirrored ? 1 : 0));
  if (key == cullKey_) return;
  cullKey_ = key;
  uint32_t cull = kCull9None;
  if (mode == 1) cull = mirrored ? kCull9Clockwise : kCull9CounterClockwise;
  if (mode == 2) cull = mirrored ? kCull9CounterClockwise : kCull9Clockwise;
  SetRenderState(kRenderState9CullMode, cull);
}

void PCStateManager::SetDepthBounds(float minimum, float maximum) {
  if (device_ == nullptr || !GetManager()->IsDepthBoundsTestSupported()) return;
  // The full range 0 to 1 rejects nothing, so it means the test is off.
  const bool on = !(minimum == 0.0f && maximum == 1.0f);
  if (on != depthBoundsOn_) {
    depthBoundsOn_ = on;
    // Direct3D 9 has no depth bounds state of its own. The driver extension borrows the adaptive
    // tessellation states: the NVDB code in X switches the test on, Z carries the minimum and W
    // the maximum.
    SetRenderState(kRenderState9AdaptiveTessX, on ? kFormat9Nvdb : 0u);
  }
  if (!on) return;
  // The bounds bypass the cache and are sent on each call while the test is on. A minimum of 0.25
  // is sent as 0x3E800000.
  device_->SetRenderState(kRenderState9AdaptiveTessZ, FloatBits(minimum));
  device_->SetRenderState(kRenderState9AdaptiveTessW, FloatBits(maximum));
}

void PCStateManager::SetPixelShader(PCPixelShader* shader) {
  if (device_ == nullptr || shader == pixelShader_) return;
  // The Direct3D shader is made at the first bind. On failure the method returns before
  // pixelShader_ changes, so the earlier shader stays bound and the next call tries again.
  if (shader != nullptr && shader->GetDeviceShader() == nullptr && !shader->CreateDeviceShader(device_)) {
    GetManager()->OnDeviceError();
    return;
  }
  pixelShader_ = shader;
  device_->SetPixelShader(shader != nullptr ? shader->GetDeviceShader() : nullptr);
}

// Call this before a shader is deleted. The setters compare pointers, so a new shader placed at
// the old address would otherwise look already bound and be skipped. Both stages are checked
// because the argument is the common base type.
void PCStateManager::UnbindShader(const PCShader* shader) {
  if (shader == nullptr) return;
  if (static_cast<const PCShader*>(pixelShader_) == shader) {
    pixelShader_ = nullptr;
    if (device_ != nullptr) device_->SetPixelShader(nullptr);
  }
  if (static_cast<const PCShader*>(vertexShader_) == shader) {
    vertexShader_ = nullptr;
    if (device_ != nullptr) device_->SetVertexShader(nullptr);
  }
}

// Works as SetPixelShader does, including the first-bind creation and keeping the earlier shader
// on failure.
void PCStateManager::SetVertexShader(PCVertexShader* shader) {
  if (device_ == nullptr || shader == vertexShader_) return;
  if (shader != nullptr && shader->GetDeviceShader() == nullptr && !shader->CreateDeviceShader(device_)) {
    GetManager()->OnDeviceError();
    return;
  }
  vertexShader_ = shader;
  device_->SetVertexShader(shader != nullptr ? shader->GetDeviceShader() : nullptr);
}

void PCStateManager::SetPixelShaderBoolConstants(uint32_t bits) {
  if (device_ == nullptr || bits == boolConstants_) return;
  // One call sends the span from the lowest to the highest changed bit. Going from 0x02 to 0x18
  // changes 0x1A, so first is 1, last is 4, and the values 0, 0, 1, 1 go to registers 1 to 4;
  // register 2 is resent unchanged.
  const uint32_t changed = (bits ^ boolConstants_) & ((1u << kBoolConstants9) - 1);
  boolConstants_ = bits;
  // The bit counts below are undefined for 0, which happens when only bits past the last register
  // changed.
  if (changed == 0) return;
  const uint32_t first = static_cast<uint32_t>(__builtin_ctz(changed));
  const uint32_t last = 31u - static_cast<uint32_t>(__builtin_clz(changed));
  int32_t values[kBoolConstants9] = {};
  for (uint32_t i = first; i <= last; ++i) values[i - first] = (bits >> i & 1) != 0 ? 1 : 0;
  device_->SetPixelShaderConstantB(first, values, last - first + 1);
}

// Float constants are not cached: each call with a device reaches it. The count is in registers of
// four floats.
void PCStateManager::SetPixelShaderConstants(uint32_t first, const float* data, uint32_t count) {
  if (device_ != nullptr) device_->SetPixelShaderConstantF(first, data, count);
}

void PCStateManager::SetVertexShaderConstants(uint32_t first, const float* data, uint32_t count) {
  if (device_ != nullptr) device_->SetVertexShaderConstantF(first, data, count);
}

void PCStateManager::SetPixelShaderConstant(uint32_t reg, float x, float y, float z, float w) {
  const float value[4] = {x, y, z, w};
  SetPixelShaderConstants(reg, value, 1);
}

void PCStateManager::SetPixelShaderConstant3(uint32_t reg, const Vector3& value) {
  SetPixelShaderConstant(reg, value.x, value.y, value.z, 0.0f);
}

void PCStateManager::SelectFixedFunctionBlock(uint32_t index) {
  // The fixed texture stages work only without a pixel shader, so it is unbound first, even if the
  // block turns out to be applied already.
  SetPixelShader(nullptr);
  if (device_ == nullptr || index >= kNoBlock || index == appliedBlock_) return;
  if (blocks_[index] == nullptr) {
    const uint32_t op = index == 1 ? kStageOp9Modulate : kStageOp9Modulate2X;
    // Calls between BeginStateBlock and EndStateBlock are recorded, not carried out, which is why
    // a newly made block must still be applied below. Block 1 multiplies texture and diffuse; the
    // others also double the result.
    device_->BeginStateBlock();
    device_->SetTextureStageState(0, kStageState9ColourArg1, kStageArg9Texture);
    device_->SetTextureStageState(0, kStageState9ColourArg2, kStageArg9Diffuse);
    device_->SetTextureStageState(0, kStageState9AlphaArg1, kStageArg9Texture);
    device_->SetTextureStageState(0, kStageState9AlphaArg2, kStageArg9Diffuse);
    device_->SetTextureStageState(0, kStageState9ColourOp, op);
    device_->SetTextureStageState(0, kStageState9AlphaOp, op);
    device_->SetTextureStageState(1, kStageState9ColourOp, kStageOp9Disable);
    device_->SetTextureStageState(1, kStageState9AlphaOp, kStageOp9Disable);
    if (!Succeeded(device_->EndStateBlock(&blocks_[index]))) {
      // appliedBlock_ is left alone on failure, so the next call for this block does not take it
      // as applied.
      GetManager()->OnDeviceError();
      return;
    }
  }
  blocks_[index]->Apply();
  appliedBlock_ = index;
}

}  // namespace zyn
