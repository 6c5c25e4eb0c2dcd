#pragma once
// The materials the screen effects draw with, by their byte offset in the general bank's
// render record (GeneralBankRenderRecord.h). A word that names nothing loaded gives null,
// and a full-screen draw of a null material draws nothing, so an effect without its data
// queues its state changes but no quad.
//
//   zyn::Material* fog = zyn::ScreenEffectMaterial(zyn::kFogMaterial);
//   zyn::ScopedService<zyn::ScreenEffectMaterials> use(zyn::ScreenEffectMaterialsSlot(), fake);  // tests

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Material;

/// Byte offsets of the screen effects' materials in the render record.
enum ScreenEffectMaterialOffset : uint32_t {
  kFogMaterial = 4348,
  kFogFarPlaneMarkMaterial = 4352,
};

class ScreenEffectMaterials {
 public:
  virtual ~ScreenEffectMaterials() = default;
  /// The material the record's word at `offset` names, or null.
  virtual Material* At(uint32_t offset) = 0;
};

/// The materials in force (the render record's).
ServiceSlot<ScreenEffectMaterials>& ScreenEffectMaterialsSlot();
/// ScreenEffectMaterialsSlot().Get().At(offset).
Material* ScreenEffectMaterial(uint32_t offset);

}  // namespace zyn
