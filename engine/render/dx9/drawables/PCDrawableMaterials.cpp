/*
 * Sets a material up for one numbered pass: ApplyMaterialForPass fills the device's pass context,
 * binds light data where the pass takes it, then calls the material's method for that pass and
 * hands back the stream declaration it returns. The pass predicates beside it answer from the
 * number alone.
 */
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassContext.h"

namespace zyn {

namespace {
constexpr float kFullOpacity = 1.0f;
}  // namespace

// Zero stands both for no material and for a material without that record, as well as for a record
// whose mode is 0.
uint32_t MaterialSlotTwoFlags(const PCMaterial* material) {
  const MaterialPassRecord* record = material != nullptr ? material->GetPassRecord(kMaterialSlotTwoFlagsSlot) : nullptr;
  return record != nullptr ? record->mode : 0;
}

bool PassSetsTranslucentConstant(uint32_t pass) { return pass == 4 || pass == 5 || pass == 6; }

bool DrawsTwoSidedIn(uint32_t pass) { return pass == 5 || pass == 6 || pass == 7 || pass == 12; }

bool PassTakesLights(uint32_t pass) { return pass == 1 || pass == 4 || pass == 5 || pass == 6 || pass == 10; }

PCStreamDecl* ApplyMaterialForPass(PCRenderDevice& device, uint32_t pass, PCMaterial& material,
                                   MaterialInstance& instance, const VertexDecl* format, uint32_t variant,
                                   uint32_t callerFlags, const LightSet* lightSet, const Vector4* sharedBlock,
                                   uint32_t normalSlot) {
  PCMaterialPassContext& context = device.GetMaterials().GetContext();
  PCLightManager& lights = device.GetLightManager();
  // The context is shared and outlives this call, so both fields are written anew before the
  // material reads them.
  context.shadowMode = static_cast<uint32_t>(lights.GetShadowMode());
  context.lightKindOffset = lights.GetCurrentLightVariantOffset();
  if (PassTakesLights(pass)) {
    // A null light set or shared block skips only its own step; this function then leaves what was
    // bound before in place.
    if (lightSet != nullptr) lights.ApplyLightSet(lightSet);
    if (sharedBlock != nullptr) {
      device.GetManager()->GetStateManager()->SetPixelShaderConstants(kSharedBlockPixelRegister, &sharedBlock->x,
                                                                      kSharedBlockRegisterCount);
    }
  }
  switch (pass) {
    case 1: return material.ApplyPass1(context, instance, nullptr, variant, format, callerFlags, kFullOpacity);
    case 2: return material.ApplyPass2(context, instance, nullptr, variant, format, callerFlags, kFullOpacity);
    case 7: return material.ApplyPass7(context, instance, nullptr, variant, format, callerFlags, kFullOpacity);
    case 10: return material.ApplyPass10(context, instance, nullptr, variant, format, callerFlags, kFullOpacity);
    case 12:
      return material.ApplyPass12(context, instance, nullptr, variant, format, callerFlags, kFullOpacity, normalSlot);
    // These three share one method, which gets the pass number to tell them apart.
    case 4:
    case 5:
    case 6:
      return material.ApplyTranslucent(context, pass, instance, nullptr, variant, format, callerFlags, kFullOpacity);
    // A number without a case, such as 3, yields null, though the context has been written by
    // then.
    default: return nullptr;
  }
}

}  // namespace zyn
