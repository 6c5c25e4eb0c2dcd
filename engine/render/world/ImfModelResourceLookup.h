#pragma once
// Level model entries (the model resource entries IMF records name by their model key) as
// the shader library section keeps them: data entries of their own kind
// (ShaderLibSection::kDataEntryParam), whose model word the loader has relocated to the
// loaded render model. An entry is checked once, when it is first asked for; a broken one
// is logged and never answered.
//
//   const zyn::ImfModelResourceEntry* entry = zyn::FindImfModelResourceEntry(record.modelKey);
//   zyn::ImfModelResourceServices services(zyn::GetImfRenderServices());   // answers lookups

#include <cstdint>

#include "engine/world/imf/ImfModelResources.h"

namespace zyn {

struct ShaderLibDataEntry;

/// Why the bytes of a level model entry cannot be used, or null when they can.
const char* CheckImfModelResourceEntry(const ShaderLibDataEntry& data);

/// The checked entry of `modelKey` in the loader's shader library section, or null.
const ImfModelResourceEntry* FindImfModelResourceEntry(uint32_t modelKey);

/// The render layer's IMF services: model resources come from the shader library section;
/// everything else is asked of the services it was made over.
class ImfModelResourceServices final : public ImfRenderServices {
 public:
  explicit ImfModelResourceServices(ImfRenderServices& others) : others_(&others) {}

  const ImfModelResourceEntry* FindModelResource(uint32_t modelKey) override {
    return FindImfModelResourceEntry(modelKey);
  }
  Vector3 ViewCameraPosition() override { return others_->ViewCameraPosition(); }
  float ViewLodFactor() override { return others_->ViewLodFactor(); }
  float ScaleLodDistance(float distance, float factor, uint8_t mode) override {
    return others_->ScaleLodDistance(distance, factor, mode);
  }
  bool IsVisionModeActive() override { return others_->IsVisionModeActive(); }
  float VisionModeBlend() override { return others_->VisionModeBlend(); }
  uint32_t HighlightPassMask() override { return others_->HighlightPassMask(); }
  bool PassesCondition(const StreamUnit& unit, int32_t condition) override {
    return others_->PassesCondition(unit, condition);
  }
  int32_t UnitCollisionMaterial(const StreamUnit& unit, uint32_t index) override {
    return others_->UnitCollisionMaterial(unit, index);
  }
  void AddCollision(ImfCollisionInstance& instance) override { others_->AddCollision(instance); }
  void RemoveCollision(ImfCollisionInstance& instance) override { others_->RemoveCollision(instance); }

 private:
  ImfRenderServices* others_;
};

}  // namespace zyn
