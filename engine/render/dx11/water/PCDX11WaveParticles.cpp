/*
 * Simulates nothing on the CPU but the clock: particles are drawn once at random into a constant
 * buffer, and the shaders get that buffer and the time. Update drives everything. A changed block
 * drops all objects, the first call in a device frame creates what is missing, advances the time
 * and runs the height pass and then the derived pass, and each call that finds a device ends by
 * binding both textures for the domain stage. The passes bind much of their state directly on the
 * context, so Update clears those slots and tells the state manager afterwards.
 */
#include "engine/render/dx11/water/PCDX11WaveParticles.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/state/PCDX11StateDescriptions.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"

namespace zyn {

namespace {

using platform::d3d::ShaderStage;

constexpr uint32_t kEverySampleMask = 0xFFFFFFFFu;
constexpr uint32_t kTopologyPointList = 1;
constexpr uint32_t kFullScreenStripVertices = 4;
// Both targets are kept between frames, since later surface draws in the same frame bind them
// without running the passes again.
constexpr uint32_t kKeptTargetFlags = kRenderTargetGivenFormat | kRenderTextureKeep;
constexpr float kCleared[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// Gives null on failure. CreateObjects does not count a missing blend or sampler state as a
// failure, unlike a missing buffer.
platform::d3d::StateObject* MakeWaveState(platform::d3d::Device* d3d, platform::d3d::StateKind kind, const void* description,
                                      size_t bytes) {
  platform::d3d::StateObject* state = nullptr;
  return platform::d3d::Succeeded(d3d->CreateState(kind, description, bytes, &state)) ? state : nullptr;
}

/// A buffer with its bytes, or null with the creation step's failure logged.
platform::d3d::Resource* MakeWaveBuffer(platform::d3d::Device* d3d, const platform::d3d::BufferDescription& description,
                                    const void* bytes, int step) {
  // The step number only tells the log which buffer failed: 1 for the particles, 2 for the
  // settings, 3 for the time.
  platform::d3d::Resource* buffer = nullptr;
  const platform::d3d::Result result = d3d->CreateBuffer(description, bytes, &buffer);
  if (platform::d3d::Succeeded(result)) return buffer;
  Log("zyn::PCDX11WaveParticles::Update(%d): ID3D11Device::CreateBuffer failed with HRESULT 0x%08x (BindFlags=%d, "
      "ByteWidth=%d)",
      step, static_cast<uint32_t>(result), static_cast<int>(description.bindFlags),
      static_cast<int>(description.byteWidth));
  LogMemoryStatistics();
  return nullptr;
}

// Drawing side only.
uint32_t g_passFrames = 0;

/// A texture side from the block: a positive number up to the largest side, else 0.
uint32_t SideOf(float value) {
  // Written as a negated comparison so that NaN is refused too. 0.5 and 20000 give 0, while 512.7
  // gives 512.
  if (!(value >= 1.0f) || value > static_cast<float>(PCDX11WaveParticles::kMaxTextureSide)) return 0;
  return static_cast<uint32_t>(value);
}

}  // namespace

PCDX11WaveParticles::PCDX11WaveParticles() = default;

PCDX11WaveParticles::~PCDX11WaveParticles() { Release(); }

uint32_t PCDX11WaveParticles::GetPassFrameCount() { return g_passFrames; }

uint32_t PCDX11WaveParticles::ParticleCountOf(const WaveParticleSettings& settings) {
  // The count is material data: anything but a number in range would size the constant buffer wrongly.
  const float count = settings.numParticles;
  // NaN fails every comparison, so the negated form sends it to 0 along with negative numbers and
  // fractions below one.
  if (!(count >= 1.0f)) return 0;
  // Clamped before the cast, because converting a float that does not fit the integer type is
  // undefined. The limit follows from the buffer size: 2048 particles of 32 bytes are 65536 bytes.
  if (count >= static_cast<float>(kMaxParticles)) return kMaxParticles;
  return static_cast<uint32_t>(count);
}

void PCDX11WaveParticles::MakeParticles(const WaveParticleSettings& settings, Random* random, WaveParticle* out,
                                        uint32_t count) {
  // This axis stands in when the direction has no length, which avoids a division by zero; the
  // spread then runs along x and y.
  float dx = 1.0f;
  float dy = 0.0f;
  const float length = std::sqrt(settings.direction[0] * settings.direction[0] +
                                 settings.direction[1] * settings.direction[1]);
  if (length > 0.0f) {
    dx = settings.direction[0] / length;
    dy = settings.direction[1] / length;
  }
  for (uint32_t i = 0; i < count; ++i) {
    WaveParticle& particle = out[i];
    // Every particle takes eight draws in a fixed order. Adding, removing or swapping one changes
    // all the particles that follow from the same stream.
    particle.position[0] = random->NextFloatInRange(0.0f, 1.0f);
    particle.position[1] = random->NextFloatInRange(0.0f, 1.0f);
    const float a = random->NextFloatInRange(-settings.maxOffset[0], settings.maxOffset[0]);
    const float b = random->NextFloatInRange(-settings.maxOffset[1], settings.maxOffset[1]);
    // a moves the velocity along the unit direction and b across it, so maxOffset[0] limits the
    // change in speed and maxOffset[1] the sideways spread. With direction (0, 2), a = 0.5 and b =
    // 0.25, the unit direction is (0, 1) and the velocity becomes (0.25, 2.5).
    particle.velocity[0] = settings.direction[0] + a * dx + b * dy;
    particle.velocity[1] = settings.direction[1] + a * dy - b * dx;
    particle.size = random->NextFloatInRange(settings.size[0], settings.size[1]);
    particle.width = random->NextFloatInRange(settings.width[0], settings.width[1]);
    particle.sharpness = random->NextFloatInRange(settings.sharpness[0], settings.sharpness[1]);
    // The range is [0, 60): the drawn top end wraps to the start.
    const float offset = random->NextFloatInRange(0.0f, kTimeWrapSeconds);
    particle.timeOffset = offset >= kTimeWrapSeconds ? 0.0f : offset;
  }
}

// Besides the objects, this resets the frame mark, so an Update later in the same frame runs the
// passes again. settings_ and random_ stay: the same block can be used again, but its new
// particles continue the random stream and differ from the old ones.
void PCDX11WaveParticles::Release() {
  platform::d3d::SafeRelease(particleBuffer_);
  platform::d3d::SafeRelease(settingsBuffer_);
  platform::d3d::SafeRelease(timeBuffer_);
  platform::d3d::SafeRelease(additiveBlend_);
  platform::d3d::SafeRelease(sampler_);
  for (std::unique_ptr<PCDX11DefaultRenderTarget>* target : {&height_, &derived_}) {
    if (*target != nullptr) (*target)->Discard();
    target->reset();
  }
  made_ = false;
  particleCount_ = 0;
  lastFrame_ = kNoFrame;
  time_ = 0.0f;
}

// Expects the members to be empty, as after construction or Release, since it assigns the pointers
// without releasing what they held.
bool PCDX11WaveParticles::CreateObjects(PCDX11RenderDevice* device) {
  platform::d3d::Device* d3d = device->GetManager()->GetDevice();
  particleCount_ = ParticleCountOf(settings_);
  // A constant buffer cannot have zero bytes, so an empty set has none, and DrawHeights then only
  // clears its target.
  if (particleCount_ != 0) {
    std::vector<WaveParticle> particles(particleCount_);
    MakeParticles(settings_, &random_, particles.data(), particleCount_);
    platform::d3d::BufferDescription description = {};
    description.byteWidth = particleCount_ * sizeof(WaveParticle);
    description.bindFlags = platform::d3d::kBindConstantBuffer;
    particleBuffer_ = MakeWaveBuffer(d3d, description, particles.data(), 1);
  }
  // Direct3D 11 wants constant buffer sizes in multiples of 16 bytes, so the 92-byte block is
  // copied into 96 zeroed bytes rather than read past its end.
  uint8_t padded[kSettingsBufferBytes] = {};
  std::memcpy(padded, &settings_, sizeof(settings_));
  platform::d3d::BufferDescription settingsDescription = {};
  settingsDescription.byteWidth = kSettingsBufferBytes;
  settingsDescription.bindFlags = platform::d3d::kBindConstantBuffer;
  settingsBuffer_ = MakeWaveBuffer(d3d, settingsDescription, padded, 2);

  PCDX11BlendDesc blend;
  PCDX11TargetBlendDesc& target = blend.targets[0];
  // Source and destination both count in full and are added, so overlapping particles sum their
  // heights whatever order they are drawn in.
  target.blendEnable = 1;
  target.sourceBlend = target.destinationBlend = kBlendFactorOne;
  target.sourceBlendAlpha = target.destinationBlendAlpha = kBlendFactorOne;
  target.blendOp = target.blendOpAlpha = kBlendOperationAdd;
  additiveBlend_ = MakeWaveState(d3d, platform::d3d::StateKind::Blend, &blend, sizeof(blend));
  PCDX11SamplerDesc sampler;
  sampler.filter = kFilterLinearMipPoint;
  // Wrapping lets texture coordinates outside 0 to 1 repeat the height field across the water.
  sampler.addressU = sampler.addressV = sampler.addressW = kAddressWrap;
  sampler_ = MakeWaveState(d3d, platform::d3d::StateKind::Sampler, &sampler, sizeof(sampler));

  platform::d3d::BufferDescription timeDescription = {};
  timeDescription.byteWidth = kTimeBufferBytes;
  timeDescription.usage = platform::d3d::kUsageDynamic;
  timeDescription.bindFlags = platform::d3d::kBindConstantBuffer;
  timeDescription.cpuAccessFlags = platform::d3d::kCpuAccessWrite;
  timeBuffer_ = MakeWaveBuffer(d3d, timeDescription, nullptr, 3);
  // Set even if a buffer failed, so that creation and its log line are not repeated every frame.
  // Only Release clears it.
  made_ = true;
  return (particleCount_ == 0 || particleBuffer_ != nullptr) && settingsBuffer_ != nullptr && timeBuffer_ != nullptr;
}

void PCDX11WaveParticles::AdvanceTime(PCDX11RenderDevice* device) {
  const float seconds = device->GetFrameSeconds();
  // A NaN or infinite frame time would stay in time_ for good, so such a frame adds nothing. The
  // remainder keeps the overshoot: 59.75 plus 0.5 gives 0.25, not 0.
  if (std::isfinite(seconds) && seconds > 0.0f) time_ = std::fmod(time_ + seconds, kTimeWrapSeconds);
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  platform::d3d::MappedSubresource mapped = {};
  if (timeBuffer_ == nullptr ||
      !platform::d3d::Succeeded(context->Map(timeBuffer_, 0, platform::d3d::kMapWriteDiscard, 0, &mapped))) {
    return;
  }
  // Only the first four of the 16 bytes are written. Mapping with discard leaves the others
  // undefined, so the shaders can count on the first float alone.
  std::memcpy(mapped.data, &time_, sizeof(time_));
  context->Unmap(timeBuffer_, 0);
}

// Called anew by each pass, so both textures get the same size. A textureSize of (256, 512) makes
// a target 512 wide and 256 high.
PCDX11DefaultRenderTarget* PCDX11WaveParticles::TargetOf(PCDX11RenderDevice* device,
                                                        std::unique_ptr<PCDX11DefaultRenderTarget>* target) {
  // The height target is asked for with the second size first, as the shaders expect it.
  const uint32_t width = SideOf(settings_.textureSize[1]);
  const uint32_t height = SideOf(settings_.textureSize[0]);
  // Both draws take null as a reason to leave early, before they have touched any state.
  if (width == 0 || height == 0) return nullptr;
  if (*target == nullptr || static_cast<uint32_t>((*target)->GetWidth()) != width ||
      static_cast<uint32_t>((*target)->GetHeight()) != height) {
    if (*target != nullptr) (*target)->Discard();
    *target = std::make_unique<PCDX11DefaultRenderTarget>(width, height, kKeptTargetFlags, kTargetFormat, device, nullptr);
  }
  (*target)->MarkUsed();
  return (*target)->GetTargetView() != nullptr ? target->get() : nullptr;
}

void PCDX11WaveParticles::DrawHeights(PCDX11RenderDevice* device) {
  PCDX11DefaultRenderTarget* target = TargetOf(device, &height_);
  if (target == nullptr) return;
  PCDX11StateManager* states = device->GetManager()->GetStateManager();
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  // BindForDomain left this texture as a shader input in an earlier frame, and Direct3D 11 does
  // not allow a resource to be input and output at once.
  states->GetStage(kStagePixel).UnbindResource(target->GetResource());
  states->GetStage(kStageDomain).UnbindResource(target->GetResource());
  // From here the pass must reach PopRenderTargets, which brings back the targets of the surface
  // draw that called Update.
  states->PushAndSetRenderTargets(PCDX11TargetPair{target->GetTargetView(), nullptr, false});
  context->ClearRenderTargetView(target->GetTargetView(), kCleared);
  context->SetConstantBuffer(ShaderStage::Geometry, kParticleSlot, particleBuffer_);
  context->SetConstantBuffer(ShaderStage::Pixel, kParticleSlot, particleBuffer_);
  context->SetConstantBuffer(ShaderStage::Geometry, kTimeSlot, timeBuffer_);
  context->SetConstantBuffer(ShaderStage::Pixel, kTimeSlot, timeBuffer_);
  context->SetConstantBuffer(ShaderStage::Pixel, kSettingsSlot, settingsBuffer_);
  // Update runs in the middle of a tessellated draw. With a hull shader bound, Direct3D 11 accepts
  // only patch lists, not the points drawn here.
  states->SetHullShader(nullptr);
  states->SetDomainShader(nullptr);
  states->SetVertexShader(BuiltInD3DShader(kParticleVertexLibrary, 0));
  context->SetShader(ShaderStage::Geometry, BuiltInD3DShader(kParticleGeometryLibrary, 0));
  states->SetPixelShader(BuiltInD3DShader(kParticlePixelLibrary, 0));
  // No vertex data is fed in: the shaders find their particle through the instance number and the
  // constant buffer.
  context->SetInputLayout(nullptr);
  context->SetPrimitiveTopology(kTopologyPointList);
  context->SetViewport(0.0f, 0.0f, static_cast<float>(target->GetWidth()), static_cast<float>(target->GetHeight()));
  // The state cache's blend object comes back at the next draw it sets up.
  context->SetBlendState(additiveBlend_, kEverySampleMask);
  // One point per instance and one instance per particle, so 100 particles are a single call with
  // 100 instances.
  if (particleCount_ != 0 && particleBuffer_ != nullptr) context->DrawInstanced(1, particleCount_, 0, 0);
  // Only the time slot is emptied here. The particle and settings slots stay bound until Update
  // clears them after the second pass.
  context->SetConstantBuffer(ShaderStage::Geometry, kTimeSlot, nullptr);
  context->SetConstantBuffer(ShaderStage::Pixel, kTimeSlot, nullptr);
  states->PopRenderTargets();
}

// Must follow DrawHeights in the same frame, as it reads the height texture that pass has just
// filled and taken off the output.
void PCDX11WaveParticles::DrawDerived(PCDX11RenderDevice* device) {
  PCDX11DefaultRenderTarget* target = TargetOf(device, &derived_);
  if (target == nullptr || height_ == nullptr) return;
  PCDX11StateManager* states = device->GetManager()->GetStateManager();
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  states->GetStage(kStagePixel).UnbindResource(target->GetResource());
  states->GetStage(kStageDomain).UnbindResource(target->GetResource());
  states->PushAndSetRenderTargets(PCDX11TargetPair{target->GetTargetView(), nullptr, false});
  // This pass sets no blend state of its own. Over a target cleared to zero, the additive blend
  // gives the same values as no blending.
  context->ClearRenderTargetView(target->GetTargetView(), kCleared);
  // The particle geometry shader works on points and would not match the triangle strip below.
  context->SetShader(ShaderStage::Geometry, nullptr);
  states->SetVertexShader(BuiltInD3DShader(kFullScreenVertexLibrary, 0));
  states->SetPixelShader(BuiltInD3DShader(kDerivedPixelLibrary, 0));
  context->SetShaderResource(ShaderStage::Pixel, kHeightInputSlot, height_->GetTexture().GetShaderResourceView());
  context->SetConstantBuffer(ShaderStage::Pixel, kSettingsSlot, settingsBuffer_);
  context->SetPrimitiveTopology(kTopologyTriangleStrip);
  context->SetViewport(0.0f, 0.0f, static_cast<float>(target->GetWidth()), static_cast<float>(target->GetHeight()));
  context->Draw(kFullScreenStripVertices, 0);
  states->PopRenderTargets();
}

// A texture that does not exist is bound as null, so the slot cannot keep one from a surface drawn
// earlier.
void PCDX11WaveParticles::BindForDomain(PCDX11RenderDevice* device) const {
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  context->SetShaderResource(ShaderStage::Domain, kDomainHeightSlot,
                             height_ != nullptr ? height_->GetTexture().GetShaderResourceView() : nullptr);
  context->SetShaderResource(ShaderStage::Domain, kDomainDerivedSlot,
                             derived_ != nullptr ? derived_->GetTexture().GetShaderResourceView() : nullptr);
  context->SetSampler(ShaderStage::Domain, kDomainSamplerSlot, sampler_);
}

void PCDX11WaveParticles::Update(PCDX11RenderDevice* device, const WaveParticleSettings& settings) {
  if (device == nullptr || device->GetManager()->GetDevice() == nullptr ||
      device->GetManager()->GetStateManager() == nullptr) {
    return;
  }
  // The block is 23 floats without padding, so comparing bytes is exact. It also treats an
  // unchanged NaN as equal, where comparing floats would rebuild everything on each call.
  if (std::memcmp(&settings, &settings_, sizeof(settings)) != 0) {
    // Release resets lastFrame_, so a changed block gets its passes in this very frame, even if
    // the old block already had them.
    Release();
    settings_ = settings;
  }
  if (device->GetFrameIndex() != lastFrame_) {
    // Noted before the objects are made, so a failure is not tried again by further draws in this
    // frame.
    lastFrame_ = device->GetFrameIndex();
    // After the first attempt only the buffers are looked at. If the settings or time buffer is
    // missing, the passes stay off until Release.
    const bool ready = made_ ? settingsBuffer_ != nullptr && timeBuffer_ != nullptr : CreateObjects(device);
    if (ready) {
      AdvanceTime(device);
      DrawHeights(device);
      DrawDerived(device);
      ++g_passFrames;
      platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
      PCDX11StateManager* states = device->GetManager()->GetStateManager();
      // The height texture becomes a render target again in the next frame, so it must not linger
      // as a pixel shader input.
      context->SetShaderResource(ShaderStage::Pixel, kHeightInputSlot, nullptr);
      for (const uint32_t slot : {kParticleSlot, kSettingsSlot}) {
        context->SetConstantBuffer(ShaderStage::Geometry, slot, nullptr);
        context->SetConstantBuffer(ShaderStage::Pixel, slot, nullptr);
      }
      context->SetShader(ShaderStage::Geometry, nullptr);
      states->SetVertexShader(nullptr);
      states->SetPixelShader(nullptr);
      // The passes changed shaders, buffers and views on the context without the state manager, so
      // what it remembers of them no longer matches the device.
      states->ForgetDirectBindings();
    }
  }
  // Outside the frame test, because other draws may have used these domain slots since the last
  // call.
  BindForDomain(device);
}

}  // namespace zyn
