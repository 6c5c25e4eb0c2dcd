#pragma once
// The Direct3D 9 water surface: the common surface's height field with the textures the
// water shaders read, a ripple texture of the grid's size (G16R16) that a job rewrites from
// the heights on every update and a 1 x 1 neutral texture (both channels at half range). On a
// device without G16R16 textures the surface has neither and never ripples. All surfaces
// share one job chain, made with the first surface and destroyed with the last.
//
//   auto* water = static_cast<zyn::PCWaterSurface*>(device->CreateWaterSurface(...));
//   water->Update(points, n, segments, m, centre, extraDamping);   // ripple, simulate, fill, wait
//   water->Release();                            // destroyed through the device's pending list

#include <cstdint>

#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/device/PCRenderExternalResource.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/water/CommonWaterSurface.h"

namespace zyn {

class JobChain;
class PCProceduralTexture;
class PCRenderDevice;

class PCWaterSurface final : public CommonWaterSurface,
                             public RenderResource,
                             public PCInternalResource,
                             public PCRenderExternalResource {
 public:
  /// The common surface's construction values.
  static constexpr uint32_t kKind = 1;
  static constexpr float kMinStep = 0.01f;
  static constexpr float kMaxStep = 1.0f / 30.0f;
  static constexpr float kCellsPerUnit = 0.5f;
  static constexpr int32_t kMinCells = 16;
  static constexpr int32_t kMaxCells = 512;
  static constexpr uint32_t kRippleFormat = 34;  // G16R16

  PCWaterSurface(float sizeX, float sizeY, const float values[4], PCRenderDevice* device);

  /// Drops both textures and hands the surface to the device's pending list.
  void Release() override;
  /// Waits for the shared job chain.
  void WaitForJobs() override;
  /// Runs the wave step for `step` seconds (none for 0) on a copy of the simulation with
  /// `extraDamping` added to its damping, rewrites the ripple texture from the heights and
  /// waits for both; true when a step was taken. False without a ripple texture.
  bool Simulate(float step, float extraDamping) override;

  // As a device-dependent resource.
  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

  PCProceduralTexture* GetRippleTexture() const { return ripple_; }
  PCProceduralTexture* GetNeutralTexture() const { return neutral_; }

  /// The surfaces alive and their shared chain (null without surfaces).
  static uint32_t GetLiveCount();
  static JobChain* GetSharedChain();

 protected:
  WaterFrame GetCurrentFrame() const override;

 private:
  ~PCWaterSurface() override;
  void DropTextures();

  PCRenderDevice* device_;
  PCProceduralTexture* ripple_ = nullptr;
  PCProceduralTexture* neutral_ = nullptr;
};

}  // namespace zyn
