/*
 * Supplies the query models and materials by looking them up in the general bank's render record
 * at each call, keeping no pointers of its own. Callers reach it through the service slot, where
 * another provider can take its place.
 */
#include "engine/render/world/OcclusionQueryModels.h"

#include "engine/render/models/CommonMaterial.h"
#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "engine/render/resources/RenderResources.h"

namespace zyn {
namespace {

// The cast is checked, so a material of another type gives null, just as a missing one does.
CommonMaterial* MaterialAt(uint32_t offset) { return dynamic_cast<CommonMaterial*>(GeneralBankRenderMaterial(offset)); }

/// The models and materials the general bank's render record names.
class BankOcclusionQueryModels final : public OcclusionQueryModels {
 public:
  RenderResource* SharedModel() override { return GeneralBankRenderModel(kRenderRecordQueryModel); }
  CommonMaterial* SharedMaterial(uint32_t index) override {
    // The material words lie 4 bytes apart: index 1 reads at the base plus 4, and index 2 is
    // refused.
    return index < kSharedMaterials ? MaterialAt(kRenderRecordQueryMaterials + 4 * index) : nullptr;
  }
  RenderResource* SecondModel() override { return GeneralBankRenderModel(kRenderRecordSecondQueryModel); }
  CommonMaterial* SecondMaterial() override { return MaterialAt(kRenderRecordSecondQueryMaterial); }
};

static_assert(OcclusionQueryModels::kSharedMaterials == kRenderRecordQueryMaterialCount);

}  // namespace

ServiceSlot<OcclusionQueryModels>& OcclusionQueryModelsSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static BankOcclusionQueryModels bank;
  static ServiceSlot<OcclusionQueryModels> slot(bank, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
