#pragma once
// The Direct3D 11 water surface: the common surface's height field with the textures the
// water shaders read, a slope texture of the grid's size (R16G16, dynamic) that band jobs
// rewrite every update, and a 1 x 1 texture of the flat value. All surfaces share one job
// chain, made with the first and destroyed with the last.
//
//   auto* water = static_cast<zyn::PCDX11WaterSurface*>(device->CreateWaterSurface(...));
//   water->Update(points, n, segments, m, centre, extraDamping);   // ripple, simulate, fill, wait
//   water->Release();                            // destroyed through the deferred-release chain

#include <cstdint>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/water/PCDX11WaveParticles.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/water/CommonWaterSurface.h"

namespace zyn {

class JobChain;
class PCDX11ProceduralTexture;
class PCDX11RenderDevice;

class PCDX11WaterSurface final : public CommonWaterSurface,
                                 public RenderResource,
                                 public PCDX11InternalResource,
                                 public PCDX11RenderExternalResource {
 public:
  /// The common surface's construction values: time accumulates (kind 1).
  static constexpr uint32_t kKind = 1;
  static constexpr float kMinStep = 0.01f;
  static constexpr float kMaxStep = 1.0f / 30.0f;
  static constexpr float kCellsPerUnit = 0.5f;
  static constexpr int32_t kMinCells = 16;
  static constexpr int32_t kMaxCells = 512;
  /// R16G16: the texture format code and the device format whose support is asked.
  static constexpr uint32_t kSlopeFormat = 34;
  static constexpr uint32_t kSlopeDeviceFormat = 35;
  static constexpr uint32_t kSlopeSupportBits = 0x1 | 0x2;

  PCDX11WaterSurface(float sizeX, float sizeY, const float values[4], PCDX11RenderDevice* device);

  /// Releases both textures and hands the surface to the device's deferred-release chain.
  void Release() override;
  PCDX11ProceduralTexture* GetSlopeTexture() const { return slope_; }
  PCDX11ProceduralTexture* GetFlatTexture() const { return flat_; }
  void WaitForJobs() override;
  /// Without a slope texture nothing. Steps (for a non-zero step) and rewrites the slope
  /// texture on a frame copy of the simulation with `extraDamping` added, and waits; true
  /// when a step was taken.
  bool Simulate(float step, float extraDamping) override;

  /// While drawing with a material of mode `materialMode`: with "EnableTessellation" on and
  /// the mode's tessellation bits selecting wave particles, brings the surface's particles up
  /// to date for the frame and binds them for the domain stage.
  void UpdateWaveParticles(uint32_t materialMode, const WaveParticleSettings& settings);
  const PCDX11WaveParticles& GetWaveParticles() const { return waveParticles_; }

  /// Makes both textures when the device supports R16G16 (true without support: no ripples
  /// then); false, with neither kept, when one could not be made.
  bool CreateTextures();
  void ReleaseTextures();

  // As a device-dependent resource.
  bool OnCreateDevice() override { return CreateTextures(); }
  void OnDestroyDevice() override;

  static uint32_t GetLiveCount();
  static JobChain* GetSharedChain();

 protected:
  WaterFrame GetCurrentFrame() const override;

 private:
  ~PCDX11WaterSurface() override;

  PCDX11RenderDevice* device_;
  PCDX11ProceduralTexture* slope_ = nullptr;
  PCDX11ProceduralTexture* flat_ = nullptr;
  PCDX11WaveParticles waveParticles_;
};

}  // namespace zyn
