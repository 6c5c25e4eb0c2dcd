#pragma once
// The wave particles of tessellated water: a fixed set of particles with random texture-space
// positions and velocities spread about a main direction, splatted every frame into a
// half-float height texture, from which a second pass derives a second texture; the domain
// stage reads both to displace the water mesh. The particles and the GPU objects are made on
// the first update after construction or after the material's parameter block changed.
//
//   zyn::PCDX11WaveParticles particles;
//   particles.Update(device, block);   // every surface draw: passes once a frame, binds always
//   particles.Release();

#include <cstdint>
#include <memory>

#include "engine/core/random/Random.h"

namespace platform::d3d {
class Resource;
class StateObject;
}  // namespace platform::d3d

namespace zyn {

class PCDX11DefaultRenderTarget;
class PCDX11RenderDevice;

/// The material's parameter block `g_Settings` (92 bytes), read by the program and the shaders.
struct WaveParticleSettings {
  float textureSize[2];
  float scale[2];
  float direction[2];
  float maxOffset[2];
  float size[2];  ///< minimum, maximum
  float width[2];
  float sharpness[2];
  float normalStrength;
  float numParticles;
  float foamMultiplier;
  float height;
  float heightOffset;
  float distortion;
  float tessellationFactor;
  float particleHeightSizeDepencency;
  float reserved;
};
static_assert(sizeof(WaveParticleSettings) == 92);

/// One particle of the constant buffer `ParticleBuffer` (32 bytes).
struct WaveParticle {
  float position[2];
  float velocity[2];
  float size;
  float width;
  float sharpness;
  float timeOffset;
};
static_assert(sizeof(WaveParticle) == 32);

class PCDX11WaveParticles {
 public:
  /// A constant buffer holds at most 65536 bytes: the particle count is clamped to this.
  static constexpr uint32_t kMaxParticles = 2048;
  /// The constant buffer `SystemSettings`: the block and four bytes of padding.
  static constexpr uint32_t kSettingsBufferBytes = 96;
  static constexpr uint32_t kTimeBufferBytes = 16;
  /// The accumulated time wraps at this many seconds; particles start within it.
  static constexpr float kTimeWrapSeconds = 60.0f;
  /// Largest texture side the passes take; a block asking for more (or for none) draws nothing.
  static constexpr uint32_t kMaxTextureSide = 16384;
  static constexpr uint32_t kTargetFormat = 10;  // R16G16B16A16_FLOAT
  /// Slots of the passes and of the domain stage that reads the results.
  static constexpr uint32_t kParticleSlot = 8;
  static constexpr uint32_t kTimeSlot = 9;
  static constexpr uint32_t kSettingsSlot = 10;
  static constexpr uint32_t kHeightInputSlot = 16;
  static constexpr uint32_t kDomainHeightSlot = 16;
  static constexpr uint32_t kDomainDerivedSlot = 17;
  static constexpr uint32_t kDomainSamplerSlot = 15;
  /// The built-in libraries of the five programs.
  static constexpr int32_t kParticlePixelLibrary = 38;
  static constexpr int32_t kParticleVertexLibrary = 39;
  static constexpr int32_t kParticleGeometryLibrary = 40;
  static constexpr int32_t kDerivedPixelLibrary = 41;
  static constexpr int32_t kFullScreenVertexLibrary = 42;
  static constexpr uint32_t kNoFrame = 0xFFFFFFFFu;

  PCDX11WaveParticles();
  ~PCDX11WaveParticles();
  PCDX11WaveParticles(const PCDX11WaveParticles&) = delete;
  PCDX11WaveParticles& operator=(const PCDX11WaveParticles&) = delete;

  /// Once per surface draw: takes a changed block (releasing what the old one made), runs the
  /// passes once per device frame and binds the two textures for the domain stage every call.
  void Update(PCDX11RenderDevice* device, const WaveParticleSettings& settings);
  /// Releases the buffers, states and textures; the next update starts afresh.
  void Release();

  /// The particle count of the block: its number truncated, clamped to 0..kMaxParticles.
  static uint32_t ParticleCountOf(const WaveParticleSettings& settings);
  /// Makes the block's particles from the stream: positions in [0, 1], velocities about the
  /// direction, sizes, widths and sharpness from their ranges, time offsets in [0, 60).
  static void MakeParticles(const WaveParticleSettings& settings, Random* random, WaveParticle* out, uint32_t count);

  /// Frames whose height and derived passes ran, over every set of particles (drawing side;
  /// read while the device is idle).
  static uint32_t GetPassFrameCount();

  float GetTime() const { return time_; }
  uint32_t GetLastFrame() const { return lastFrame_; }
  const WaveParticleSettings& GetSettings() const { return settings_; }
  platform::d3d::Resource* GetParticleBuffer() const { return particleBuffer_; }
  platform::d3d::Resource* GetSettingsBuffer() const { return settingsBuffer_; }
  platform::d3d::Resource* GetTimeBuffer() const { return timeBuffer_; }
  PCDX11DefaultRenderTarget* GetHeightTarget() const { return height_.get(); }
  PCDX11DefaultRenderTarget* GetDerivedTarget() const { return derived_.get(); }

 private:
  /// The buffers and states of the current block; false when a buffer could not be made.
  bool CreateObjects(PCDX11RenderDevice* device);
  void AdvanceTime(PCDX11RenderDevice* device);
  /// A kept target of the block's size, made again when the size changed; null when the block
  /// names no usable size.
  PCDX11DefaultRenderTarget* TargetOf(PCDX11RenderDevice* device, std::unique_ptr<PCDX11DefaultRenderTarget>* target);
  void DrawHeights(PCDX11RenderDevice* device);
  void DrawDerived(PCDX11RenderDevice* device);
  void BindForDomain(PCDX11RenderDevice* device) const;

  std::unique_ptr<PCDX11DefaultRenderTarget> height_;
  std::unique_ptr<PCDX11DefaultRenderTarget> derived_;
  platform::d3d::Resource* particleBuffer_ = nullptr;
  platform::d3d::Resource* settingsBuffer_ = nullptr;
  platform::d3d::Resource* timeBuffer_ = nullptr;
  platform::d3d::StateObject* additiveBlend_ = nullptr;
  platform::d3d::StateObject* sampler_ = nullptr;
  WaveParticleSettings settings_{};
  bool made_ = false;
  uint32_t particleCount_ = 0;
  uint32_t lastFrame_ = kNoFrame;
  float time_ = 0.0f;
  /// Each object draws from its own stream, on whichever thread draws.
  Random random_;
};

}  // namespace zyn
