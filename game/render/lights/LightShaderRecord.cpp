/*
 * Looks up the light materials and volume models in the general bank's render record and lays them
 * out as the arrays that LightShaderSet::Variants hands out. Materials go by index, so the index
 * enum has to follow the record's order.
 */
#include "game/render/lights/LightShaderRecord.h"

#include "game/render/screen/ScreenEffectMaterials.h"

namespace zyn {
namespace {

// Entries are four bytes apart: point variant 6 is material 22 + 6 = 28, at offset 112 from the
// first.
Material* LightMaterial(uint32_t index) { return ScreenEffectMaterial(kRenderRecordLightMaterials + 4 * index); }

void FillVariants(Material** out, uint32_t count, uint32_t first) {
  for (uint32_t i = 0; i < count; ++i) out[i] = LightMaterial(first + i);
}

}  // namespace

// Refills and returns the same member, so a pointer kept from an earlier call shows the newest
// handles and is valid only while this source lives.
const LightShaderSet* RecordLightShaderSource::GetLightShaderSet() {
  set_.fullScreenMark = LightMaterial(kLightMarkMaterial);
  set_.volumeMaterial = LightMaterial(kLightVolumeMaterial);
  set_.spotVolumeMaterial = LightMaterial(kLightSpotVolumeMaterial);
  for (uint32_t i = 0; i < kRenderRecordLightVolumeModelCount; ++i)
    set_.volumeModels[i] = GeneralBankRenderModel(kRenderRecordLightVolumeModels + 4 * i);
  FillVariants(set_.directional, kDirectionalLightVariants, kLightDirectionalVariants);
  FillVariants(set_.point, kVolumeLightVariants, kLightPointVariants);
  FillVariants(set_.spot, kSpotLightVariants, kLightSpotVariants);
  FillVariants(set_.capsule, kVolumeLightVariants, kLightCapsuleVariants);
  FillVariants(set_.halfCapsule, kVolumeLightVariants, kLightHalfCapsuleVariants);
  FillVariants(set_.box, kVolumeLightVariants, kLightBoxVariants);
  return &set_;
}

Material* RecordLightShaderSource::GetCompositeMaterial(bool d3d11) {
  return LightMaterial(d3d11 ? kLightD3D11Composite : kLightD3D9Composite);
}

Material* RecordLightShaderSource::GetHDAOCompositeMaterial(bool withSecondLevel) {
  return LightMaterial(withSecondLevel ? kLightHDAOTwoLevelComposite : kLightHDAOComposite);
}

}  // namespace zyn
