#pragma once
// The models occlusion-query entities measure with and their materials: a shared query model
// drawn with one of two query materials, and a second model with its own material. The
// general bank's render record names them (GeneralBankRenderRecord.h); without the record, or
// with words that name nothing loaded, there are none and no query drawable is made.
//
//   zyn::ScopedService<zyn::OcclusionQueryModels> use(zyn::OcclusionQueryModelsSlot(), models);
//   zyn::RenderResource* model = zyn::OcclusionQueryModelsSlot().Get().SharedModel();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class CommonMaterial;
class RenderResource;

class OcclusionQueryModels {
 public:
  static constexpr uint32_t kSharedMaterials = 2;

  virtual ~OcclusionQueryModels() = default;
  /// The shared query model, or null.
  virtual RenderResource* SharedModel() = 0;
  /// Query material `index` (below kSharedMaterials) of the shared model, or null.
  virtual CommonMaterial* SharedMaterial(uint32_t index) = 0;
  /// The second model and its own material, or null.
  virtual RenderResource* SecondModel() = 0;
  virtual CommonMaterial* SecondMaterial() = 0;
};

/// The models in force (the render record's).
ServiceSlot<OcclusionQueryModels>& OcclusionQueryModelsSlot();

}  // namespace zyn
