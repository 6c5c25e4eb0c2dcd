#include "engine/render/resources/GeneralBankRenderRecord.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {
namespace {

const uint8_t* g_record = nullptr;  // main thread only

/// The word at `offset`, 0 without a record or past it.
uint32_t WordAt(uint32_t offset) {
  if (g_record == nullptr || offset > kGeneralBankRenderRecordSize - sizeof(uint32_t)) return 0;
  uint32_t word;
  memcpy(&word, g_record + offset, sizeof word);
  return word;
}

}  // namespace

void SetGeneralBankRenderRecord(const uint8_t* record) { g_record = record; }

const uint8_t* GetGeneralBankRenderRecord() { return g_record; }

Material* GeneralBankRenderMaterial(uint32_t offset) {
  // The word is data: it names a material only when the material section holds that one.
  Material* material = Ptr32<Material>::FromWord(WordAt(offset));
  return material != nullptr && IsLiveMaterial(material) ? material : nullptr;
}

RenderResource* GeneralBankRenderModel(uint32_t offset) {
  RenderResource* model = Ptr32<RenderResource>::FromWord(WordAt(offset));
  return model != nullptr && IsLiveRenderResource(model) ? model : nullptr;
}

}  // namespace zyn
