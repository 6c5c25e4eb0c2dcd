#include "game/render/lights/SubsurfaceScatterPassCustomCallback.h"

#include "engine/render/models/CommonMaterial.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "game/render/screen/ScreenEffectMaterials.h"

namespace zyn {
namespace {

constexpr uint32_t kFlaggedSubsurfaceMaterial = kRenderRecordSubsurfaceMaterials;
constexpr uint32_t kOtherSubsurfaceMaterial = kRenderRecordSubsurfaceMaterials + 4;

// The flags word of the material's data; a material of neither back end has none.
uint32_t MaterialFlags(const Material* material) {
  const auto* common = dynamic_cast<const CommonMaterial*>(material);
  return common != nullptr ? common->GetFlagsA() : 0u;
}

}  // namespace

int32_t SubsurfaceScatterPassCustomCallback::SelectMaterial(CommonRenderDevice*, uint32_t, uint32_t, IRenderDrawable*,
                                                            IRenderDrawable*, uint32_t, Material** material) {
  const bool flagged = (MaterialFlags(*material) & kSubsurfaceMaterialFlag) != 0;
  // Drawing with no material would lose the draw: a bank without skin keeps the draw's own.
  if (Material* skin = ScreenEffectMaterial(flagged ? kFlaggedSubsurfaceMaterial : kOtherSubsurfaceMaterial))
    *material = skin;
  return kRenderPassMaterialChosen;
}

SubsurfaceScatterPassCustomCallback& GetSubsurfaceScatterPassCustomCallback() {
  static SubsurfaceScatterPassCustomCallback callback;
  return callback;
}

}  // namespace zyn
