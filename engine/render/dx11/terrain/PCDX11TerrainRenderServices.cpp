#include "engine/render/dx11/terrain/PCDX11TerrainRenderServices.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

namespace {

class DeviceTerrainServices final : public TerrainRenderServices {
 public:
  bool IsViewReady() const override { return CurrentView() != nullptr; }
  Vector3 ViewTranslation() const override {
    const IRenderScene* scene = CurrentView();
    if (scene == nullptr) return {};
    Vector4 camera{};
    scene->GetCameraPosition(&camera);
    return {camera.x, camera.y, camera.z, 0.0f};
  }
  // The game's blend sources are not this back end's to find.
  bool FindBlendSource(int32_t, int32_t, TerrainBlendSource&) override { return false; }
  RenderTexture* CreateBlendTexture(const TerrainBlendRecord&) override { return nullptr; }
  void RedrawBlendTexture(const TerrainBlendRecord&, float, const TerrainBlendSource&) override {}
  void BindFinishedBlendTexture(const TerrainBlendRecord&) override {}
  // The groups' materials bind their own state; the callback's words have no place here.
  void SetDrawContext(bool, uint32_t) override {}
  void SetMaterialConstant(int, const Vector4&) override {}
  void SetBaseTextureValue(uint32_t) override {}
  void BindMaterialTexture(uint32_t, uint32_t) override {}
  void BindTextureSlot(int, uint32_t) override {}

 private:
  /// The scene of the view being rendered: the device's current scene while it is in a frame.
  static const IRenderScene* CurrentView() {
    const CommonRenderDevice* device = g_renderDevice;
    return device != nullptr && device->IsInFrame() ? device->GetCurrentScene() : nullptr;
  }
};

}  // namespace

TerrainRenderServices& PCDX11TerrainRenderServices() {
  // Lives for the process: the slot may hold it until exit.
  static auto* services = new DeviceTerrainServices();
  return *services;
}

}  // namespace zyn
