#pragma once
// A scene of the device without a view, targets or caller words, made the scene the drawing
// side draws for the scope, so that draws asked outside a real frame see it.
//
//   zyn::BareDrawingScene drawing(device_.get());
//   drawing.scene.SetProtectAlpha(true);

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/device/RenderStateBlock.h"

namespace zyn {

class BareDrawingScene {
 public:
  explicit BareDrawingScene(PCDX11RenderDevice* device)
      : scene(device, 0, 0, nullptr, SceneViewDesc{}, nullptr, nullptr, kNoWords, RenderStateBlock{}),
        device_(device),
        previous_(device->GetDrawingScene()) {
    device_->SetDrawingScene(&scene);
  }
  ~BareDrawingScene() { device_->SetDrawingScene(previous_); }
  BareDrawingScene(const BareDrawingScene&) = delete;
  BareDrawingScene& operator=(const BareDrawingScene&) = delete;

  PCDX11Scene scene;

 private:
  static constexpr uintptr_t kNoWords[CommonScene::kCallerWordCount] = {};
  PCDX11RenderDevice* device_;
  PCDX11Scene* previous_;
};

}  // namespace zyn
