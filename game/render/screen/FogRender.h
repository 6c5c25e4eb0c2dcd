#pragma once
// The full-screen fog over the scene, in two draws separated by stencil: the first marks the
// pixels whose depth lies beyond a plane just short of the far distance (sky and far
// background), the second lays the fog material over the pixels left unmarked, with the
// camera position as its only constant. The fog's own parameters reach the shader through
// the view's uploads. Everything is queued into render pass 9, not into the post-process
// passes, in a fixed order by falling sort keys; the effect then switches supersampling off
// and, when antialiasing super-samples, prepares a second set of reduced targets in that pass.
//
//   manager.SetEffect(zyn::ScreenRenderMgr::kFogSlot, std::make_unique<zyn::FogRender>());

#include <cstdint>

#include "engine/render/device/DeviceRenderStates.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class FogRender final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  /// The render core's pass the fog draws in, and its mask.
  static constexpr int32_t kFogPass = 9;
  static constexpr uint32_t kFogPassMask = 1u << kFogPass;
  /// Marks the far pixels: passes everywhere and replaces the reference 1.
  static constexpr StencilRecord kFogMarkStencil = {{0xFF01003Bu, 0xFF80000Eu, 0x0000FFFFu, 512}};
  /// Fogs the unmarked pixels only, writing no stencil on back faces.
  static constexpr StencilRecord kFogTestStencil = {{0xFF00060Bu, 0xFF00000Eu, 0x000000FFu, 768}};
  /// The stencil state the pass leaves behind.
  static constexpr StencilRecord kDefaultStencil = {{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu, 0}};
  /// The marking plane's share of the near-to-far span, and what it is pulled in by.
  static constexpr float kNvidiaMarkShare = 0.95f;
  static constexpr float kMarkShare = 0.99f;
  static constexpr float kMarkPullIn = 0.02f;

  /// Queues the fog into kFogPass; acts only for the colour post-process mask.
  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;
};

}  // namespace zyn
