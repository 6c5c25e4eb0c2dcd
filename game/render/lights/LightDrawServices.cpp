#include "game/render/lights/LightDrawServices.h"

namespace zyn {
namespace {

class LeastLightDrawDevice final : public LightDrawDevice {
 public:
  void SetOnlyLight(IRenderLight*) override {}
  void DrawVolumeModel(int32_t, const Matrix&, const StencilRecord&, uint32_t, const Vector4&, float) override {}
  void DrawLightingBox(const LightDrawParams&, const Matrix&, const Vector4*) override {}
  void DrawQuad(const LightDrawParams&, const LightQuadVertex*) override {}
};

class LeastLightPlayer final : public LightPlayer {
 public:
  bool GetReferencePoint(Vector3*) override { return false; }
  void AddLightToPlayer(const ISceneLight&) override {}
  bool GetCurrentPlayerPosition(Vector3*) override { return false; }
};

}  // namespace

ServiceSlot<LightDrawDevice>& LightDrawDeviceSlot() {
  static LeastLightDrawDevice least;
  static ServiceSlot<LightDrawDevice> slot(least);
  return slot;
}

ServiceSlot<LightPlayer>& LightPlayerSlot() {
  static LeastLightPlayer least;
  static ServiceSlot<LightPlayer> slot(least);
  return slot;
}

}  // namespace zyn
