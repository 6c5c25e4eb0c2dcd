#pragma once
// The device's answer to what material stage binding asks: textures go through the state
// manager with the texture's own record and address modes (the device's default texture for
// none), constants go to the state manager's register files, and the scene's textures come
// from the table the scene fills for the frame; the entries of the global slots from the
// device's slot table, or the device's own texture of the slot when the table has none.
//
//   zyn::PCMaterialDeviceStates states(stateManager, whiteTexture);
//   states.SetSceneTexture(11, depthCopy);
//   zyn::BindMaterialStage(zyn::MaterialStage::Pixel, record, &instance.textures, block, true, states);

#include <array>
#include <cstdint>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/materials/PCMaterialStates.h"

namespace zyn {

class PCStateManager;
class PCTexture;

/// Scene texture categories a scene can fill (the binding's low five bits).
constexpr uint32_t kMaterialSceneCategories = 32;
/// Vertex samplers as the state manager numbers them.
constexpr uint32_t kStateVertexSamplerBase = 16;

class PCMaterialDeviceStates final : public PCMaterialStates {
 public:
  /// `defaultTexture` (may be null: the sampler is unbound) stands in for a null texture.
  PCMaterialDeviceStates(PCStateManager* states, PCTexture* defaultTexture)
      : states_(states), defaultTexture_(defaultTexture) {}

  void BindTexture(uint32_t deviceSampler, RenderResource* texture, uint32_t filter, float mipBias) override;
  void SetPixelConstants(uint32_t first, const float* data, uint32_t count) override;
  void SetVertexConstants(uint32_t first, const float* data, uint32_t count) override;
  RenderResource* GetSceneTexture(uint32_t category) const override {
    return category < kMaterialSceneCategories ? sceneTextures_[category] : nullptr;
  }
  float GetGlobalMipBias() const override { return globalMipBias_; }
  bool BindSceneTarget(uint32_t deviceSampler, uint32_t category, uint32_t filter, float mipBias) override;

  /// The scene's texture of a category (null clears it); categories past the table are ignored.
  void SetSceneTexture(uint32_t category, RenderResource* texture) {
    if (category < kMaterialSceneCategories) sceneTextures_[category] = texture;
  }
  /// A render target's texture as the scene's texture of a category (null clears it); it
  /// is bound before any texture of the category.
  void SetSceneTarget(uint32_t category, const PCBoundTexture* texture) {
    if (category < kMaterialSceneCategories) sceneTargets_[category] = texture;
  }
  const PCBoundTexture* GetSceneTarget(uint32_t category) const {
    return category < kMaterialSceneCategories ? sceneTargets_[category] : nullptr;
  }
  void ClearSceneTextures() {
    sceneTextures_ = {};
    sceneTargets_ = {};
  }
  void SetGlobalMipBias(float bias) { globalMipBias_ = bias; }
  /// The device's global slot table and its own textures of the slots (either may be null).
  void SetGlobalTextures(const DeviceRenderStates* globals, PCTexture* const* deviceGlobals) {
    globals_ = globals;
    deviceGlobals_ = deviceGlobals;
  }
  PCStateManager* GetStateManager() const { return states_; }

 private:
  // The binding of a global slot's texture from the table, or null.
  const PCBoundTexture* GlobalSlotBinding(uint32_t slot);

  PCStateManager* states_;
  PCTexture* defaultTexture_;
  std::array<RenderResource*, kMaterialSceneCategories> sceneTextures_ = {};
  std::array<const PCBoundTexture*, kMaterialSceneCategories> sceneTargets_ = {};
  float globalMipBias_ = 0.0f;
  const DeviceRenderStates* globals_ = nullptr;
  PCTexture* const* deviceGlobals_ = nullptr;
  // What the slots' targets bind with; the samplers keep the record, not its contents.
  std::array<PCBoundTexture, DeviceRenderStates::kGlobalTextureSlots> globalRecords_ = {};
};

}  // namespace zyn
