#pragma once
// The general bank's render record: the handles of the renderer's built-in resources the game
// data names, at fixed byte offsets. The screen effects' words lie from 4124 to 7684; the
// occlusion queries' models and materials follow them, then the two subsurface-scattering
// materials a pass's custom callback draws skin with, then the light shader set: its three
// volume models and its materials (the order is the light renderer's, LightShaderRecord.h). Handles are relocated 32-bit words the
// loader wrote (a material, a render model, or 0 for one that is not loaded); each is checked
// against what the render sections hold before it is used. The general bank hands the record
// over once it is loaded, and takes it back when it goes.
//
//   zyn::SetGeneralBankRenderRecord(record);          // record: kGeneralBankRenderRecordSize bytes
//   zyn::RenderResource* box = zyn::GeneralBankRenderModel(zyn::kRenderRecordQueryModel);

#include <cstdint>

namespace zyn {

class Material;
class RenderResource;

/// Byte offsets of the render record's words.
enum : uint32_t {
  kRenderRecordScreenEffectsStart = 4124,
  kRenderRecordScreenEffectsEnd = 7684,
  kRenderRecordQueryModel = 7684,            // render model: the shared query model
  kRenderRecordQueryMaterials = 7688,        // two materials: the first and second query material
  kRenderRecordSecondQueryModel = 7696,      // render model: the second query model
  kRenderRecordSecondQueryMaterial = 7700,   // material: the second model's own
  kRenderRecordSubsurfaceMaterials = 7704,   // two materials: for flagged and for other materials
  kRenderRecordLightVolumeModels = 7712,     // three render models: point, spot and box volumes
  kRenderRecordLightMaterials = 7724,        // the light shader set's materials
  kGeneralBankRenderRecordSize = 8072,
};
inline constexpr uint32_t kRenderRecordQueryMaterialCount = 2;
inline constexpr uint32_t kRenderRecordSubsurfaceMaterialCount = 2;
inline constexpr uint32_t kRenderRecordLightVolumeModelCount = 3;
inline constexpr uint32_t kRenderRecordLightMaterialCount = 87;
static_assert(kRenderRecordQueryModel >= kRenderRecordScreenEffectsEnd);
static_assert(kRenderRecordQueryMaterials + 4 * kRenderRecordQueryMaterialCount == kRenderRecordSecondQueryModel);
static_assert(kRenderRecordSecondQueryMaterial + 4 == kRenderRecordSubsurfaceMaterials);
static_assert(kRenderRecordSubsurfaceMaterials + 4 * kRenderRecordSubsurfaceMaterialCount ==
              kRenderRecordLightVolumeModels);
static_assert(kRenderRecordLightVolumeModels + 4 * kRenderRecordLightVolumeModelCount == kRenderRecordLightMaterials);
static_assert(kGeneralBankRenderRecordSize % 4 == 0 &&
              kRenderRecordLightMaterials + 4 * kRenderRecordLightMaterialCount == kGeneralBankRenderRecordSize);

/// Keeps the render record (kGeneralBankRenderRecordSize bytes; null: none, as before the
/// bank is loaded). Main thread.
void SetGeneralBankRenderRecord(const uint8_t* record);
/// The render record, or null.
const uint8_t* GetGeneralBankRenderRecord();
/// The material the word at `offset` names; null without a record, for a word past it, or
/// for one that names no material the material section holds.
Material* GeneralBankRenderMaterial(uint32_t offset);
/// The same for render models of the render resource section.
RenderResource* GeneralBankRenderModel(uint32_t offset);

}  // namespace zyn
