#pragma once
// The custom callback of the skin pass: every draw of the pass draws with one of the general
// bank's two subsurface-scattering materials instead of its own, the first for materials
// whose flags carry the subsurface bit, the second for the rest. One static object serves
// every pass that installs it.
//
//   zyn::IRenderPassCustomCallback& skin = zyn::GetSubsurfaceScatterPassCustomCallback();

#include <cstdint>

#include "engine/render/passes/RenderPassCustomCallback.h"

namespace zyn {

/// The material flag that selects the first subsurface-scattering material.
inline constexpr uint32_t kSubsurfaceMaterialFlag = 0x1000;

class SubsurfaceScatterPassCustomCallback final : public IRenderPassCustomCallback {
 public:
  /// Replaces `*material` by the bank's first subsurface material when its flags carry
  /// kSubsurfaceMaterialFlag, else by the second; a material the bank does not name leaves
  /// the draw's own in place. Answers kRenderPassMaterialChosen.
  int32_t SelectMaterial(CommonRenderDevice* device, uint32_t passId, uint32_t functionSet, IRenderDrawable* drawable,
                         IRenderDrawable* previous, uint32_t passMask, Material** material) override;
  /// Nothing to do after the draw.
  void AfterDraw(CommonRenderDevice*, uint32_t, uint32_t, IRenderDrawable*, IRenderDrawable*, uint32_t) override {}
};

/// The one callback object.
SubsurfaceScatterPassCustomCallback& GetSubsurfaceScatterPassCustomCallback();

}  // namespace zyn
