#pragma once
// What a Direct3D 9 material's stage binding asks of the device: binding a texture to a
// device sampler, uploading constant registers, the scene's texture (or target) for a category and the
// global mip bias. The render device answers it over its state manager; tests record it.
//
//   class Recorder final : public zyn::PCMaterialStates { ... };
//   zyn::BindMaterialStage(zyn::MaterialStage::Pixel, record, nullptr, true, recorder);

#include <cstdint>

namespace zyn {

class RenderResource;

class PCMaterialStates {
 public:
  /// Binds `texture` (null: the device's default texture) to a device sampler: pixel samplers
  /// 0-15, vertex samplers from 257.
  virtual void BindTexture(uint32_t deviceSampler, RenderResource* texture, uint32_t filter, float mipBias) = 0;
  /// Four floats a register, from register `first` on.
  virtual void SetPixelConstants(uint32_t first, const float* data, uint32_t count) = 0;
  virtual void SetVertexConstants(uint32_t first, const float* data, uint32_t count) = 0;
  /// The scene's texture of a category, or null when the scene has none there.
  virtual RenderResource* GetSceneTexture(uint32_t category) const = 0;
  /// Binds the texture of a render target the scene made its texture of the category (its
  /// captured colour); false, binding nothing, when the scene has no target there.
  virtual bool BindSceneTarget(uint32_t deviceSampler, uint32_t category, uint32_t filter, float mipBias) = 0;
  /// Added to the mip bias of a pixel stage's own textures.
  virtual float GetGlobalMipBias() const = 0;

 protected:
  ~PCMaterialStates() = default;
};

}  // namespace zyn
