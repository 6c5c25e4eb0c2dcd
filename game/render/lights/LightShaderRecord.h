#pragma once
// Where the light shader set lies in the general bank's render record
// (GeneralBankRenderRecord.h): three volume models, then the materials by index: the
// full-screen mark, the shared volume material, the spot volume material, the variant blocks
// of the directional, point, spot, capsule, half-capsule and box lights, and the
// co-lighting composites (Direct3D 9, Direct3D 11, HDAO with one and with two levels). A word
// that names nothing loaded reads as null, and the draws of a null material draw nothing.
//
//   zyn::LightShaderSourceSlot().Get().GetLightShaderSet();   // the record's, read anew

#include <cstdint>

#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/lights/LightShaderChoice.h"

namespace zyn {

/// Material indices of the light shader block.
enum LightShaderMaterialIndex : uint32_t {
  kLightMarkMaterial = 0,
  kLightVolumeMaterial = 1,
  kLightSpotVolumeMaterial = 2,
  kLightDirectionalVariants = 3,
  kLightPointVariants = kLightDirectionalVariants + kDirectionalLightVariants,
  kLightSpotVariants = kLightPointVariants + kVolumeLightVariants,
  kLightCapsuleVariants = kLightSpotVariants + kSpotLightVariants,
  kLightHalfCapsuleVariants = kLightCapsuleVariants + kVolumeLightVariants,
  kLightBoxVariants = kLightHalfCapsuleVariants + kVolumeLightVariants,
  kLightD3D9Composite = kLightBoxVariants + kVolumeLightVariants,
  kLightD3D11Composite,
  kLightHDAOComposite,
  kLightHDAOTwoLevelComposite,
  kLightShaderMaterialCount,
};
static_assert(kLightShaderMaterialCount == kRenderRecordLightMaterialCount);

/// The light shaders of the render record in force.
class RecordLightShaderSource final : public LightShaderSource {
 public:
  /// Filled from the record on each call (null handles without one).
  const LightShaderSet* GetLightShaderSet() override;
  Material* GetCompositeMaterial(bool d3d11) override;
  Material* GetHDAOCompositeMaterial(bool withSecondLevel) override;
  /// The record names no texture: null, which the composite binds as no buffer.
  RenderTexture* GetDefaultTexture() override { return nullptr; }

 private:
  LightShaderSet set_;
};

}  // namespace zyn
