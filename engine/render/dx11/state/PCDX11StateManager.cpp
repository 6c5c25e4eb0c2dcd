/*
 * Keeps a shadow copy of the pipeline state and passes on to the context only what differs from
 * it. Shaders, buffers, topology and targets go to the context at once, while depth-stencil,
 * rasterizer, blend, viewport, stage bindings and uber registers are gathered and sent by
 * ApplyState, which has to run before a draw. The gathered descriptions are turned into device
 * objects through caches keyed by their content. BeginFrame resets the shadow copy and EndFrame
 * unbinds the shader resources. Whatever sets state on the context directly makes the copy stale,
 * and ForgetDirectBindings covers part of that.
 */
#include "engine/render/dx11/state/PCDX11StateManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/state/MurmurHash2.h"
#include "engine/render/scene/SceneProjections.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"
#include "platform/d3d/VendorLibraries.h"

namespace zyn {

namespace {

using platform::d3d::ShaderStage;

// Indexed by the caller's cull index: 0 none, 1 back, 2 front. The order differs from Direct3D's
// own numbering, so an index cannot be used as a cull mode directly.
constexpr int32_t kCullTable[] = {kCullNone, kCullBack, kCullFront};
constexpr uint32_t kCullTableSize = sizeof(kCullTable) / sizeof(kCullTable[0]);
// Stands in while clipping is off: its dot product with a point whose w is 1 is 1, which lies on
// the kept side.
constexpr float kDefaultClipPlane[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kDefaultDrawVector[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kOpaqueFade[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kZeroVector[4] = {};
constexpr float kColourByteScale = 1.0f / 255.0f;
constexpr uint32_t kAllSamples = 0xFFFFFFFFu;
// Bits 16-19 of the blend word, the alpha source factor; the next mask covers bits 20-23, the
// alpha destination factor.
constexpr uint32_t kAlphaOverrideFields = (kBlendFactorMask << kBlendAlphaSourceShift);
constexpr uint32_t kAlphaDestinationFields = (kBlendFactorMask << kBlendAlphaDestinationShift);

}  // namespace

PCDX11StateManager::PCDX11StateManager(PCDX11DeviceManager* manager) : PCDX11InternalResource(manager) {
  stages_[kStagePixel] = std::make_unique<StageBindings>(this, &samplers_, ShaderStage::Pixel);
  stages_[kStageVertex] = std::make_unique<StageBindings>(this, &samplers_, ShaderStage::Vertex);
  stages_[kStageHull] = std::make_unique<StageBindings>(this, &samplers_, ShaderStage::Hull);
  stages_[kStageDomain] = std::make_unique<StageBindings>(this, &samplers_, ShaderStage::Domain);
  for (int32_t i = 0; i < kUberConstantBufferCount; ++i) {
    const UberConstantBufferLayout& layout = kUberConstantBufferLayouts[i];
    uberBuffers_[i] = std::make_unique<PCDX11UberConstantBuffer>(manager, layout.fixedRegisters,
                                                                 layout.registersPerUnit, layout.maxUnits);
    uberBuffers_[i]->SetStageSlots(layout.vertexSlot, layout.hullSlot, layout.domainSlot, layout.pixelSlot);
  }
  // The fade vectors must be filled before the device is set up, because ResetState copies them
  // into the draw-value registers. Nothing in ResetState sets them back, so they keep their values
  // from frame to frame.
  for (auto& fade : fadeVectors_) std::memcpy(fade, kOpaqueFade, sizeof(fade));
  CreateIfDeviceExists();
}

PCDX11StateManager::~PCDX11StateManager() { OnDestroyDevice(); }

// Reports success without a device as well, leaving the state untouched. BeginFrame fetches both
// pointers again.
bool PCDX11StateManager::OnCreateDevice() {
  device_ = GetManager()->GetDevice();
  context_ = GetManager()->GetImmediateContext();
  if (device_ == nullptr || context_ == nullptr) return true;
  // Has to precede ResetState, which writes the multisample switch into the rasterizer
  // description; the other way round the defaults would overwrite it.
  ResetDescriptions();
  ResetState();
  SetClipPlane(false, nullptr);
  return true;
}

void PCDX11StateManager::OnDestroyDevice() {
  rasterizerStates_.Release();
  depthStencilStates_.Release();
  blendStates_.Release();
  samplers_.Release();
  for (auto& buffer : uberBuffers_) buffer->ReleaseDeviceBuffers();
  device_ = nullptr;
  context_ = nullptr;
}

void PCDX11StateManager::ResetDescriptions() {
  rasterizer_ = PCDX11RasterizerDesc{};
  depthStencil_ = PCDX11DepthStencilDesc{};
  // No index and flag pair that SetCullMode accepts gives this key, so the next valid call is
  // applied.
  cullKey_ = 0xFFFFFFFFu;
}

int32_t PCDX11StateManager::GetShadowMode() const { return GetManager()->GetSettings()->shadowMode; }

size_t PCDX11StateManager::GetCachedStateCount() const {
  return rasterizerStates_.Size() + depthStencilStates_.Size() + blendStates_.Size() + samplers_.Size();
}

// ---- shaders and input ----

void PCDX11StateManager::SetVertexShader(platform::d3d::Shader* shader) {
  if (shader == vertexShader_) return;
  vertexShader_ = shader;
  context_->SetShader(ShaderStage::Vertex, shader);
}

void PCDX11StateManager::SetPixelShader(platform::d3d::Shader* shader) {
  if (shader == pixelShader_) return;
  pixelShader_ = shader;
  context_->SetShader(ShaderStage::Pixel, shader);
}

void PCDX11StateManager::SetHullShader(platform::d3d::Shader* shader) {
  if (shader == hullShader_) return;
  hullShader_ = shader;
  // The topology depends on whether a hull shader is bound: the next one is set again.
  topology_ = kTopologyUnknown;
  context_->SetShader(ShaderStage::Hull, shader);
}

void PCDX11StateManager::SetDomainShader(platform::d3d::Shader* shader) {
  if (shader == domainShader_) return;
  domainShader_ = shader;
  context_->SetShader(ShaderStage::Domain, shader);
}

// A null layout is ignored, not bound: the previous layout stays in force.
void PCDX11StateManager::SetInputLayout(platform::d3d::InputLayout* layout) {
  if (layout == nullptr || layout == inputLayout_) return;
  inputLayout_ = layout;
  context_->SetInputLayout(layout);
}

void PCDX11StateManager::SetVertexBuffer(uint32_t slot, platform::d3d::Resource* buffer, uint32_t stride) {
  if (slot >= kInputSlotCount) return;
  // Buffer and stride are compared together, since one buffer may be bound again with another
  // vertex size.
  if (vertexBuffers_[slot] == buffer && vertexStrides_[slot] == stride) return;
  vertexBuffers_[slot] = buffer;
  vertexStrides_[slot] = stride;
  context_->SetVertexBuffer(slot, buffer, stride, 0);
}

void PCDX11StateManager::SetIndexBuffer(platform::d3d::Resource* buffer) {
  if (buffer == indexBuffer_) return;
  indexBuffer_ = buffer;
  context_->SetIndexBuffer(buffer, kIndexFormatR16, 0);
}

// Keeps topology and tessellation shaders in step. With a hull shader bound, a triangle list is
// drawn as three-point patches; any other topology except those patches drops the hull and domain
// shaders. A caller that wants tessellation therefore sets the hull shader first, then the
// topology.
void PCDX11StateManager::SetPrimitiveTopology(uint32_t topology) {
  if (hullShader_ != nullptr && topology == kTopologyTriangleList) {
    topology = kTopologyThreePointPatchList;
  } else if (topology != kTopologyThreePointPatchList) {
    // A hull shader left bound would expect patches.
    SetHullShader(nullptr);
    SetDomainShader(nullptr);
  }
  if (topology == topology_) return;
  topology_ = topology;
  context_->SetPrimitiveTopology(topology);
}

// ---- constant buffers ----

void PCDX11StateManager::ClearConstantBindings() {
  std::fill(std::begin(vertexConstants_), std::end(vertexConstants_), nullptr);
  std::fill(std::begin(pixelConstants_), std::end(pixelConstants_), nullptr);
  std::fill(std::begin(hullConstants_), std::end(hullConstants_), nullptr);
  std::fill(std::begin(domainConstants_), std::end(domainConstants_), nullptr);
}

void PCDX11StateManager::SetVertexConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer) {
  if (slot >= kVertexConstantSlots || vertexConstants_[slot] == buffer) return;
  vertexConstants_[slot] = buffer;
  context_->SetConstantBuffer(ShaderStage::Vertex, slot, buffer);
}

void PCDX11StateManager::SetPixelConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer) {
  if (slot >= kPixelConstantSlots || pixelConstants_[slot] == buffer) return;
  pixelConstants_[slot] = buffer;
  context_->SetConstantBuffer(ShaderStage::Pixel, slot, buffer);
}

void PCDX11StateManager::SetHullConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer) {
  if (slot >= kTessellationConstantSlots || hullConstants_[slot] == buffer) return;
  hullConstants_[slot] = buffer;
  context_->SetConstantBuffer(ShaderStage::Hull, slot, buffer);
}

void PCDX11StateManager::SetDomainConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer) {
  if (slot >= kTessellationConstantSlots || domainConstants_[slot] == buffer) return;
  domainConstants_[slot] = buffer;
  context_->SetConstantBuffer(ShaderStage::Domain, slot, buffer);
}

// ---- compute ----

void PCDX11StateManager::SetComputeShader(platform::d3d::Shader* shader) {
  context_->SetShader(ShaderStage::Compute, shader);
}

void PCDX11StateManager::SetComputeResource(uint32_t slot, platform::d3d::View* view) {
  context_->SetShaderResource(ShaderStage::Compute, slot, view);
}

void PCDX11StateManager::SetComputeUnorderedAccess(uint32_t slot, platform::d3d::View* view) {
  context_->SetUnorderedAccess(slot, view);
}

void PCDX11StateManager::SetComputeConstantBuffer(uint32_t slot, platform::d3d::Resource* buffer) {
  context_->SetConstantBuffer(ShaderStage::Compute, slot, buffer);
}

void PCDX11StateManager::Dispatch(uint32_t x, uint32_t y, uint32_t z) { context_->Dispatch(x, y, z); }

// ---- fixed-function state ----

void PCDX11StateManager::SetDepthState(int32_t comparison, bool write) {
  // While the lock is held, requests are dropped and not kept for later.
  if (depthLocked_) return;
  const int32_t writeMask = write ? kDepthWriteAll : 0;
  if (comparison == depthStencil_.depthFunction && writeMask == depthStencil_.depthWriteMask) return;
  depthStencil_.depthFunction = comparison;
  depthStencil_.depthWriteMask = writeMask;
  // The test is switched off only when it would neither reject nor write. Always with writing on
  // must leave it enabled, because Direct3D 11 writes no depth while the depth test is disabled.
  depthStencil_.depthEnable = (comparison == kComparisonAlways && !write) ? 0 : 1;
  depthStencilDirty_ = true;
}

void PCDX11StateManager::SetStencilReference(uint8_t reference) {
  if (reference == stencilReference_) return;
  stencilReference_ = reference;
  depthStencilDirty_ = true;
}

// Unpacks a packed record into the depth-stencil description. The changes are built in a copy and
// compared as a whole, so a repeated record causes no new state lookup.
void PCDX11StateManager::SetStencilRecord(const StencilRecord& record) {
  using Fields = StencilRecordFields;
  const uint32_t front = record.words[Fields::kFront];
  const uint32_t back = record.words[Fields::kBack];
  const auto faceOf = [](uint32_t word) {
    return PCDX11StencilOpDesc{static_cast<int32_t>(Fields::Operation(word, Fields::kFailShift)),
                               static_cast<int32_t>(Fields::Operation(word, Fields::kDepthFailShift)),
                               static_cast<int32_t>(Fields::Operation(word, Fields::kPassShift)),
                               static_cast<int32_t>(Fields::Function(word))};
  };
  const bool frontOn = (front & Fields::kEnable) != 0;
  const bool backOn = (back & Fields::kEnable) != 0;
  PCDX11DepthStencilDesc wanted = depthStencil_;
  wanted.stencilEnable = frontOn || backOn ? 1 : 0;
  if (wanted.stencilEnable != 0) {
    // A front face that is off gets keep/always, which leaves the stencil untouched.
    wanted.frontFace = frontOn ? faceOf(front) : PCDX11StencilOpDesc{};
    // A back face that is off takes the front's operations, so a one-sided record acts on both
    // sides.
    wanted.backFace = backOn ? faceOf(back) : wanted.frontFace;
    wanted.stencilReadMask = static_cast<uint8_t>(Fields::Byte(front, Fields::kReadMaskShift));
    wanted.stencilWriteMask = static_cast<uint8_t>(record.words[Fields::kWriteMaskWord] & Fields::kByteMask);
    // The reference is not part of the description. Its setter marks the state dirty itself, so
    // the early return below cannot lose a changed reference.
    SetStencilReference(static_cast<uint8_t>(Fields::Byte(front, Fields::kReferenceShift)));
  } else {
    // Off as the device starts, so the description hashes as that one.
    wanted.frontFace = PCDX11StencilOpDesc{0, 0, 0, 0};
    wanted.backFace = PCDX11StencilOpDesc{0, 0, 0, 0};
  }
  // Comparing raw bytes works because the structure's padding is a named, zeroed field.
  if (std::memcmp(&wanted, &depthStencil_, sizeof(wanted)) == 0) return;
  depthStencil_ = wanted;
  depthStencilDirty_ = true;
}

void PCDX11StateManager::SetStencilWrite(bool on) {
  const int32_t enable = on ? 1 : 0;
  if (enable == depthStencil_.stencilEnable) return;
  depthStencil_.stencilEnable = enable;
  // On means that a pixel passing the depth test writes the reference value, whatever the stencil
  // held. Masks and reference stay as they were set before.
  const PCDX11StencilOpDesc face = on ? PCDX11StencilOpDesc{kStencilOpKeep, kStencilOpKeep, kStencilOpReplace, kComparisonAlways}
                                      : PCDX11StencilOpDesc{0, 0, 0, 0};
  depthStencil_.frontFace = face;
  depthStencil_.backFace = face;
  depthStencilDirty_ = true;
}

void PCDX11StateManager::SetColorWriteMask(uint32_t mask) {
  // Bits outside the allowed mask are dropped here. With 0x7 allowed, a request for 0xF stores
  // 0x7, and asking for 0xF again changes nothing.
  mask &= allowedWriteMask_;
  if (mask == writeMask_) return;
  writeMask_ = mask;
  blendDirty_ = true;
}

void PCDX11StateManager::SetAllowedColorWriteMask(uint32_t mask) {
  allowedWriteMask_ = mask & kColourWriteAll;
  // Narrows the mask in force at once. Allowing more bits later does not bring back dropped ones;
  // that takes another SetColorWriteMask.
  SetColorWriteMask(writeMask_);
}

void PCDX11StateManager::SetStencilWriteMask(uint8_t mask) {
  if (mask == depthStencil_.stencilWriteMask) return;
  depthStencil_.stencilWriteMask = mask;
  depthStencilDirty_ = true;
}

void PCDX11StateManager::SetCullMode(uint32_t index, bool flag) {
  // Packs index and winding into one number: index 1 with the flag set gives 3, which culls back
  // faces and takes counter-clockwise triangles as front. An index past the table is ignored and
  // the former mode stays.
  const uint32_t key = index * 2 + (flag ? 1 : 0);
  if (key == cullKey_ || index >= kCullTableSize) return;
  cullKey_ = key;
  rasterizer_.cullMode = kCullTable[index];
  rasterizer_.frontCounterClockwise = flag ? 1 : 0;
  rasterizerDirty_ = true;
}

void PCDX11StateManager::SetDepthBias(int32_t bias) {
  // A held lock drops the request, here and in the slope-scaled setter below.
  if (biasLocked_ || bias == rasterizer_.depthBias) return;
  rasterizer_.depthBias = bias;
  rasterizerDirty_ = true;
}

void PCDX11StateManager::SetSlopeScaledDepthBias(float bias) {
  if (biasLocked_ || bias == rasterizer_.slopeScaledDepthBias) return;
  rasterizer_.slopeScaledDepthBias = bias;
  rasterizerDirty_ = true;
}

// Takes effect from the next SetBlendMode on; the word already stored is not rewritten. The
// additive override works the same way.
void PCDX11StateManager::SetAlphaOverride(bool on, uint32_t factor) {
  alphaOverride_ = on;
  alphaOverrideFactor_ = factor & kBlendFactorMask;
}

void PCDX11StateManager::SetAdditiveOverride(bool on) { additiveOverride_ = on; }

void PCDX11StateManager::SetBlendMode(uint32_t word, uint32_t alphaReference, uint32_t argbColour) {
  // A pass or a render-state drawable holds the blend state for the draws below it.
  if (blendLocked_) return;
  // The additive change comes first so that the alpha override works on the word that results from
  // it.
  if (additiveOverride_) word = BlendWordFields::AdditiveUnlessBlending(word);
  if (alphaOverride_) {
    // Replaces the alpha source factor and keeps the destination's alpha blending. Without
    // separate alpha, the colour destination factor is copied into the alpha field before the
    // separate bit is set; otherwise alpha would take whatever bits 20-23 held. With factor 1,
    // word 0x541 becomes 0x511541.
    word = (word & ~kAlphaOverrideFields) | (alphaOverrideFactor_ << kBlendAlphaSourceShift);
    if ((word & kBlendSeparateAlphaBit) == 0) {
      const uint32_t destination = BlendField(word, kBlendColourDestinationShift, kBlendFactorMask);
      word = (word & ~kAlphaDestinationFields) | kBlendSeparateAlphaBit | (destination << kBlendAlphaDestinationShift);
    }
  }
  // Mode 7 means no alpha test, so the reference is forced to 0 whatever the caller passed.
  if (BlendField(word, kBlendAlphaTestShift, kBlendOpMask) == kAlphaTestNone) alphaReference = 0;
  SetAlphaReference(alphaReference);
  if (word != blendWord_) {
    blendWord_ = word;
    blendDirty_ = true;
  }
  if (argbColour != blendColour_) {
    blendColour_ = argbColour;
    // The colour arrives as ARGB and is stored as RGBA: 0x80FF0000 becomes 1, 0, 0 and about 0.5.
    blendFactor_[0] = static_cast<float>((argbColour >> 16) & 0xFF) * kColourByteScale;
    blendFactor_[1] = static_cast<float>((argbColour >> 8) & 0xFF) * kColourByteScale;
    blendFactor_[2] = static_cast<float>(argbColour & 0xFF) * kColourByteScale;
    blendFactor_[3] = static_cast<float>((argbColour >> 24) & 0xFF) * kColourByteScale;
    blendDirty_ = true;
  }
}

void PCDX11StateManager::SetAlphaReference(uint32_t reference) {
  if (reference == alphaReference_) return;
  alphaReference_ = reference;
  // Shaders get the reference as a fraction of 255: 128 becomes about 0.502.
  const float values[4] = {static_cast<float>(reference) * kColourByteScale, 0.0f, 0.0f, 0.0f};
  SetUberRegister(kUberDrawValues, kAlphaReferenceRegister, values);
}

// A null plane forgets the stored one. With `enabled` false a given plane is still kept, so
// SetClipPlaneEnabled can turn it on later without passing it again.
void PCDX11StateManager::SetClipPlane(bool enabled, const float* plane) {
  clipEnabled_ = enabled;
  hasClipPlane_ = plane != nullptr;
  if (hasClipPlane_) std::memcpy(clipPlane_, plane, sizeof(clipPlane_));
  SetUberRegister(kUberFrame, kClipPlaneRegister, clipEnabled_ && hasClipPlane_ ? clipPlane_ : kDefaultClipPlane);
}

void PCDX11StateManager::SetClipPlaneEnabled(bool enabled) {
  clipEnabled_ = enabled;
  SetUberRegister(kUberFrame, kClipPlaneRegister, clipEnabled_ && hasClipPlane_ ? clipPlane_ : kDefaultClipPlane);
}

void PCDX11StateManager::SetDepthBounds(float minimum, float maximum) {
  if (!GetManager()->IsDepthBoundsTestSupported()) return;
  // The full range 0 to 1 counts as off. It is sent once to end an earlier test and skipped after
  // that.
  const bool wanted = minimum != 0.0f || maximum != 1.0f;
  if (!wanted && !depthBoundsOn_) return;
  platform::d3d::GetVendorLibraries().NvSetDepthBoundsTest(device_, wanted, minimum, maximum);
  depthBoundsOn_ = wanted;
}

// ---- targets and the viewport ----

bool PCDX11StateManager::SetRenderTargets(const PCDX11TargetPair& targets, bool force) {
  const bool changed = targets.colour != targets_.colour || targets.depth != targets_.depth ||
                       targets.depthReadOnly != targets_.depthReadOnly;
  // A sub-frame shares its parent's view: the surface may change while the views do not.
  targets_.colourSurface = targets.colourSurface;
  // Both surfaces are recorded before the early return, so the record follows a surface change
  // even when no view has to be bound.
  targets_.depthSurface = targets.depthSurface;
  RecordBoundSurfaces();
  if (!changed && !force) return true;
  targets_ = targets;
  // The colour view decides the size; the depth view does so only for depth-only passes.
  platform::d3d::View* sized = targets.colour != nullptr ? targets.colour : targets.depth;
  if (sized != nullptr && sized->GetResource() != nullptr) {
    targetWidth_ = static_cast<float>(sized->GetResource()->Texture().width);
    targetHeight_ = static_cast<float>(sized->GetResource()->Texture().height);
    viewportDirty_ = true;
  }
  if (targets.colour != nullptr) {
    // Direct3D 11 does not allow a resource to be read and drawn into at once, so the new colour
    // target is taken off the shader stages before it is bound.
    for (auto& stage : stages_) stage->UnbindResource(targets.colour->GetResource());
  }
  BindTargets();
  return true;
}

void PCDX11StateManager::SetBoundTargetsRecord(DeviceRenderStates* record) {
  boundTargetsRecord_ = record;
  RecordBoundSurfaces();
}

void PCDX11StateManager::RecordBoundSurfaces() {
  if (boundTargetsRecord_ == nullptr) return;
  boundTargetsRecord_->boundColourTarget = targets_.colourSurface;
  boundTargetsRecord_->boundDepthTarget = targets_.depthSurface;
}

void PCDX11StateManager::BindTargets() {
  platform::d3d::View* colour = targets_.colour;
  context_->SetRenderTargets(colour != nullptr ? 1 : 0, colour != nullptr ? &colour : nullptr, targets_.depth);
}

bool PCDX11StateManager::PushAndSetRenderTargets(const PCDX11TargetPair& targets, bool force) {
  // A push beyond the stack's size is counted but not stored, which keeps pushes and pops paired.
  // The matching pop leaves the current targets bound.
  if (stackDepth_ < kTargetStackDepth) targetStack_[stackDepth_] = targets_;
  ++stackDepth_;
  return SetRenderTargets(targets, force);
}

void PCDX11StateManager::PopRenderTargets(bool force) {
  // A pop with nothing pushed unbinds the targets.
  if (stackDepth_ == 0) {
    SetRenderTargets(PCDX11TargetPair{}, force);
    return;
  }
  --stackDepth_;
  // Pushes past the stack's depth kept nothing to restore.
  if (stackDepth_ < kTargetStackDepth) SetRenderTargets(targetStack_[stackDepth_], force);
}

// Takes a resource off the colour output before it is used elsewhere. The depth target stays
// bound, and since the remembered colour view is cleared, setting the same target again counts as
// a change.
void PCDX11StateManager::UnbindTargetTexture(platform::d3d::Resource* resource) {
  if (resource == nullptr || targets_.colour == nullptr || targets_.colour->GetResource() != resource) return;
  targets_.colour = nullptr;
  targets_.colourSurface = nullptr;
  RecordBoundSurfaces();
  BindTargets();
}

// Draws `quad` with the source depth as a texture into the `copy` depth view, with no colour
// target. The pixel and vertex shaders and the input layout must already be bound. Depth function,
// write switch and targets are put back; vertex buffer and topology are left as set here.
void PCDX11StateManager::CopyDepth(PCDX11BaseTexture* source, platform::d3d::View* copy,
                                   platform::d3d::Resource* quad, uint32_t stride, uint32_t vertexCount) {
  if (source == nullptr || copy == nullptr || quad == nullptr) return;
  // Read before the copy changes them; the enable switch need not be saved, as SetDepthState
  // derives it from these two.
  const int32_t depthFunction = depthStencil_.depthFunction;
  const bool depthWrite = depthStencil_.depthWriteMask != 0;
  PushAndSetRenderTargets(PCDX11TargetPair{nullptr, copy, false});
  StageBindings& pixel = GetStage(kStagePixel);
  pixel.SetTexture(0, source, kLargestFilterCode, false, false);
  // Always with writing on lets the quad replace whatever depth the copy held.
  SetDepthState(kComparisonAlways, true);
  SetVertexBuffer(0, quad, stride);
  SetPrimitiveTopology(kTopologyTriangleStrip);
  ApplyState();
  context_->Draw(vertexCount, 0);
  // The source may be a depth target again next: it must not stay bound for reading.
  pixel.SetTexture(0, nullptr, kLargestFilterCode, false, false);
  SetDepthState(depthFunction, depthWrite);
  // Flushes the cleared texture slot before the pop binds the old targets, one of which may be the
  // source.
  ApplyState();
  PopRenderTargets();
}

// Position and size are fractions of the bound target, turned into pixels by ApplyViewport.
void PCDX11StateManager::SetViewport(float x, float y, float width, float height) {
  viewport_[0] = x;
  viewport_[1] = y;
  viewport_[2] = width;
  viewport_[3] = height;
  viewportDirty_ = true;
}

void PCDX11StateManager::SetDepthRange(float nearDepth, float farDepth) {
  nearDepth_ = nearDepth;
  farDepth_ = farDepth;
  viewportDirty_ = true;
}

void PCDX11StateManager::SetFarDepthSlice(bool on) {
  if (on == farSlice_) return;
  farSlice_ = on;
  viewportDirty_ = true;
  // Applied at once, unlike the other viewport setters, which wait for ApplyState.
  ApplyViewport();
}

void PCDX11StateManager::GetDepthRange(float* nearDepth, float* farDepth) const {
  *nearDepth = nearDepth_;
  *farDepth = farDepth_ - (farDepth_ - nearDepth_) * kFarDepthSlice;
}

void PCDX11StateManager::SetFrameVector(int32_t index, float x, float y, float z, float w) {
  const float values[4] = {x, y, z, w};
  SetUberRegister(kUberFrame, index, values);
}

// Turns the fractional viewport into pixels and tells the shaders about it. It writes frame
// registers, so it has to run before the uber buffers are flushed.
void PCDX11StateManager::ApplyViewport() {
  if (!viewportDirty_) return;
  const float x = viewport_[0] * targetWidth_;
  const float y = viewport_[1] * targetHeight_;
  const float width = viewport_[2] * targetWidth_;
  const float height = viewport_[3] * targetHeight_;
  // Scale and offset that take a pixel position to 0..1 inside the viewport. For the right half of
  // a 1920 x 1080 target, x and width are both 960: the offset is -1 and the scale 1/960, so pixel
  // 960 gives 0 and pixel 1920 gives 1.
  SetFrameVector(kViewportOffsetRegister, -x / width, -y / height, 1.0f / width, 1.0f / height);
  SetFrameVector(kViewportSizeRegister, width, height, 0.0f, 0.0f);
  // Splits the depth range in two at `slice`: ordinary drawing gets near to slice, the far slice
  // gets slice to far, so the two ranges meet without overlapping.
  const float slice = farDepth_ - (farDepth_ - nearDepth_) * kFarDepthSlice;
  const float nearDepth = farSlice_ ? slice : nearDepth_;
  const float farDepth = farSlice_ ? farDepth_ : slice;
  // The depth range goes to the shaders as scale and offset; the context's viewport call below
  // receives none.
  SetFrameVector(kViewportDepthRegister, farDepth - nearDepth, nearDepth, 0.0f, 0.0f);
  context_->SetViewport(x, y, width, height);
  viewportDirty_ = false;
}

// ---- the frame ----

void PCDX11StateManager::BeginFrame() {
  device_ = GetManager()->GetDevice();
  context_ = GetManager()->GetImmediateContext();
  // Rasterizer and depth-stencil descriptions carry over from the last frame, apart from the
  // multisample switch, and are sent again because ResetState marks them dirty.
  ResetState();
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  const uint32_t filter = settings.bestTextureFilter > 0 ? static_cast<uint32_t>(settings.bestTextureFilter) : 0;
  // A negative filter setting or one above the largest code falls back to 0.
  for (auto& stage : stages_) stage->SetAnisotropy(filter <= kLargestFilterCode ? filter : 0);
  stereo_ = settings.stereoEnabled;
  separation_ = GetManager()->GetStereoDepthParameter();
  convergence_ = GetManager()->GetStereoStrengthParameter();
  projectionChanged_ = true;
}

void PCDX11StateManager::EndFrame() {
  for (auto& stage : stages_) {
    // Nulls go straight to the context, past the stages' own records, so slots those records do
    // not know of are emptied too. The records are cleared afterwards to match.
    for (uint32_t slot = 0; slot < kStageSlotCount; ++slot) context_->SetShaderResource(stage->GetShaderStage(), slot, nullptr);
  }
  // The domain stage has further slots above the common ones.
  for (uint32_t slot = kStageSlotCount; slot < kStageSlotCount + kDomainExtraSlots; ++slot) {
    context_->SetShaderResource(ShaderStage::Domain, slot, nullptr);
  }
  for (auto& stage : stages_) stage->Clear();
}

void PCDX11StateManager::SetDepthClip(bool on) {
  const int32_t value = on ? 1 : 0;
  if (value == rasterizer_.depthClipEnable) return;
  rasterizer_.depthClipEnable = value;
  rasterizerDirty_ = true;
}

void PCDX11StateManager::SetFogColor(const float colour[4]) {
  // The comparison is by bytes, so an unchanged colour costs no register write.
  if (std::memcmp(colour, fogColour_, sizeof(fogColour_)) == 0) return;
  std::memcpy(fogColour_, colour, sizeof(fogColour_));
  SetUberRegister(kUberDrawValues, kFogColourRegister, fogColour_);
}

// ---- stereo ----

void PCDX11StateManager::SetStereoOverride(float separation, float convergence) {
  overrideSeparation_ = separation;
  overrideConvergence_ = convergence;
  // The override outlasts BeginFrame, which refreshes only the device's own pair;
  // ClearStereoOverride ends it.
  stereoOverride_ = true;
  projectionChanged_ = true;
}

void PCDX11StateManager::ClearStereoOverride() {
  stereoOverride_ = false;
  projectionChanged_ = true;
}

void PCDX11StateManager::ApplyStereo(Matrix* projection) const {
  const float separation = stereoOverride_ ? overrideSeparation_ : separation_;
  const float convergence = stereoOverride_ ? overrideConvergence_ : convergence_;
  // Zero separation leaves the projection as it is, so an override of 0 switches the offset off.
  if (separation == 0.0f) return;
  ApplyStereoOffset(projection, firstEye_ ? 0u : 1u, separation, convergence);
}

// ---- drawing ----

void PCDX11StateManager::ApplyDepthStencilState() {
  const uint32_t key = MurmurHash2(&depthStencil_, sizeof(depthStencil_), kStateHashSeed);
  // The stencil reference is passed beside the state object, so a new reference alone reuses the
  // cached object.
  context_->SetDepthStencilState(depthStencilStates_.Get(device_, key, &depthStencil_, sizeof(depthStencil_)),
                                 stencilReference_);
  depthStencilDirty_ = false;
}

void PCDX11StateManager::ApplyRasterizerState() {
  const uint32_t key = MurmurHash2(&rasterizer_, sizeof(rasterizer_), kStateHashSeed);
  context_->SetRasterizerState(rasterizerStates_.Get(device_, key, &rasterizer_, sizeof(rasterizer_)));
  rasterizerDirty_ = false;
}

void PCDX11StateManager::ApplyBlendState() {
  // Word and write mask fully determine the description, so they serve as the key without hashing:
  // word 0x541 with mask 0xF gives 0x000005410000000F.
  const uint64_t key = (static_cast<uint64_t>(blendWord_) << 32) | writeMask_;
  PCDX11BlendDesc description;
  description.targets[0] = BlendTargetFromWord(blendWord_, writeMask_);
  // One colour target at most is bound: the others keep the defaults.
  context_->SetBlendState(blendStates_.Get(device_, key, &description, sizeof(description)), kAllSamples);
  blendDirty_ = false;
}

// Sends the gathered state to the context; call it after the last setter and before the draw.
void PCDX11StateManager::ApplyState() {
  if (depthStencilDirty_) ApplyDepthStencilState();
  if (rasterizerDirty_) ApplyRasterizerState();
  if (blendDirty_) ApplyBlendState();
  ApplyViewport();
  for (auto& stage : stages_) stage->Flush(context_);
  // Stays last because ApplyViewport may just have written frame registers; flushed earlier, those
  // would miss this draw.
  if (anyUberDirty_) FlushUberConstantBuffers();
}

// For use after code that talked to the context directly. It covers the fixed-function states,
// viewport, input layout and topology; shaders, buffers and targets are still compared with their
// remembered values.
void PCDX11StateManager::ForgetDirectBindings() {
  depthStencilDirty_ = rasterizerDirty_ = blendDirty_ = viewportDirty_ = true;
  inputLayout_ = nullptr;
  topology_ = kTopologyUnknown;
}

void PCDX11StateManager::ResetState() {
  rasterizer_.multisampleEnable = GetManager()->GetSettings()->multisampleCount > 1 ? 1 : 0;
  for (auto& stage : stages_) stage->Clear();
  targets_ = PCDX11TargetPair{};
  RecordBoundSurfaces();
  stackDepth_ = 0;
  inputLayout_ = nullptr;
  topology_ = 0;
  // Buffer records are cleared without a call to the context, so the next non-null buffer on a
  // slot is sent again.
  indexBuffer_ = nullptr;
  std::memset(vertexBuffers_, 0, sizeof(vertexBuffers_));
  std::memset(vertexStrides_, 0, sizeof(vertexStrides_));
  std::memset(vertexConstants_, 0, sizeof(vertexConstants_));
  std::memset(pixelConstants_, 0, sizeof(pixelConstants_));
  std::memset(hullConstants_, 0, sizeof(hullConstants_));
  std::memset(domainConstants_, 0, sizeof(domainConstants_));
  // Shaders go through their setters instead, so one still bound is also removed from the context.
  SetPixelShader(nullptr);
  SetVertexShader(nullptr);
  SetHullShader(nullptr);
  SetDomainShader(nullptr);
  depthStencilDirty_ = rasterizerDirty_ = blendDirty_ = viewportDirty_ = true;
  blendWord_ = 0;
  blendFactor_[0] = blendFactor_[1] = blendFactor_[2] = 1.0f;
  alphaReference_ = 255;
  blendColour_ = 0xFFFFFFFFu;
  // The reference starts at 255, so the register receives 1. It is written directly because the
  // member already holds that value and SetAlphaReference would return early.
  const float reference[4] = {static_cast<float>(alphaReference_) * kColourByteScale, 0.0f, 0.0f, 0.0f};
  SetUberRegister(kUberDrawValues, 0, kZeroVector);
  SetUberRegister(kUberDrawValues, 1, kDefaultDrawVector);
  SetUberRegister(kUberDrawValues, kAlphaReferenceRegister, reference);
  for (int32_t i = 0; i < kFadeVectorCount; ++i) SetUberRegister(kUberDrawValues, kFirstFadeRegister + i, fadeVectors_[i]);
  // Marks buffers dirty even where no register changed, so their full contents are uploaded again.
  for (int32_t i = 0; i < kUberConstantBufferCount; ++i) uberDirty_[i] = true;
  anyUberDirty_ = true;
}

// ---- uber constant buffers ----

PCDX11UberConstantBuffer* PCDX11StateManager::GetUberConstantBuffer(int32_t index) const {
  return index >= 0 && index < kUberConstantBufferCount ? uberBuffers_[index].get() : nullptr;
}

// Changes the register and leaves the upload to the next flush, so several writes before a draw
// share one. `buffer` is not checked and must be a valid uber buffer index.
void PCDX11StateManager::SetUberRegister(int32_t buffer, int32_t index, const float values[4]) {
  uberBuffers_[buffer]->SetRegister(index, values);
  uberDirty_[buffer] = true;
  anyUberDirty_ = true;
}

void PCDX11StateManager::SetInstanceCount(int32_t count) {
  for (int32_t i = 0; i < kUberConstantBufferCount; ++i) {
    // Buffers without per-instance registers, or with room for one unit, do not depend on the
    // count.
    if (kUberConstantBufferLayouts[i].registersPerUnit == 0 || kUberConstantBufferLayouts[i].maxUnits == 1) continue;
    if (uberBuffers_[i]->GetCurrentUnits() == count) continue;
    uberBuffers_[i]->SetCurrentUnits(count);
    uberDirty_[i] = true;
    anyUberDirty_ = true;
  }
}

// A buffer bound explicitly to the slot wins; otherwise the uber buffer laid out for that pixel
// slot is returned, or null if there is none.
platform::d3d::Resource* PCDX11StateManager::GetPixelConstantsInForce(uint32_t slot) const {
  if (platform::d3d::Resource* bound = GetPixelConstantBuffer(slot)) return bound;
  for (int32_t i = 0; i < kUberConstantBufferCount; ++i) {
    if (kUberConstantBufferLayouts[i].pixelSlot == static_cast<int32_t>(slot))
      return uberBuffers_[i] != nullptr ? uberBuffers_[i]->GetBuffer() : nullptr;
  }
  return nullptr;
}

void PCDX11StateManager::FlushUberConstantBuffers() {
  // Returns with the dirty flags still set, so registers written without a device are uploaded
  // once there is a context.
  if (context_ == nullptr) return;
  for (int32_t i = 0; i < kUberConstantBufferCount; ++i) {
    if (!uberDirty_[i]) continue;
    uberBuffers_[i]->Update(context_, tessellation_);
    uberDirty_[i] = false;
  }
  anyUberDirty_ = false;
}

}  // namespace zyn
