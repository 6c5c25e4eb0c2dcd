/*
 * Stands in for a scene on devices that have none installed: queries answer zero, false or null
 * and commands do nothing, so pass callbacks need no test for a missing scene.
 */
#include "engine/render/dx9/passes/PCPassScene.h"

namespace zyn {

namespace {

// Holds no state, so one object can serve several devices. A setter leaves no trace: after
// SetDepthTargetActive(true), IsDepthTargetActive() still answers false.
class NoPassScene final : public PCPassScene {
 public:
  uint32_t GetViewKind() const override { return 0; }
  bool HasBloom() const override { return false; }
  bool IsHighDynamicRange() const override { return false; }
  void SetAlphaReserved(bool) override {}
  const PCBoundTarget* GetDepthColourTarget() const override { return nullptr; }
  void SetDepthTargetActive(bool) override {}
  bool IsDepthTargetActive() const override { return false; }
  void ResolveDepthColour() override {}
  void BindTargets() override {}
  const PCBoundDepthBuffer* GetDepthBuffer() const override { return nullptr; }
  void ApplyViewport(bool) override {}
  void UpdateClipPlanes() override {}
  void CaptureColour() override {}
  void PrepareDepthTarget() override {}
  const PCBoundTarget* AcquireTemporaryTarget(uint32_t, uint32_t) override { return nullptr; }
  void SetSceneTexture(uint32_t, const PCBoundTarget*) override {}
  void SetSceneDepthTexture(uint32_t) override {}
};

}  // namespace

// The object is made on the first call and never deleted, so no destructor at exit can leave a
// device with a dangling pointer.
PCPassScene& LeastPCPassScene() {
  // Lives as long as the process: devices point at it until they go.
  static NoPassScene* scene = new NoPassScene;
  return *scene;
}

}  // namespace zyn
