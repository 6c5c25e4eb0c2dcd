/*
 * Looks up screen-effect materials through a replaceable service whose default reads the general
 * bank's render record. Each lookup asks the slot again, so a replacement takes effect at the next
 * call.
 */
#include "game/render/screen/ScreenEffectMaterials.h"

#include "engine/render/resources/GeneralBankRenderRecord.h"

namespace zyn {
namespace {

class RecordScreenEffectMaterials final : public ScreenEffectMaterials {
 public:
  Material* At(uint32_t offset) override { return GeneralBankRenderMaterial(offset); }
};

}  // namespace

ServiceSlot<ScreenEffectMaterials>& ScreenEffectMaterialsSlot() {
  // Declared before the slot, which refers to it, so it is built first and destroyed last.
  static RecordScreenEffectMaterials record;
  static ServiceSlot<ScreenEffectMaterials> slot(record, ServiceDefault::kReal);
  return slot;
}

Material* ScreenEffectMaterial(uint32_t offset) { return ScreenEffectMaterialsSlot().Get().At(offset); }

}  // namespace zyn
