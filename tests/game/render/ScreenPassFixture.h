#pragma once
// A recording device in a frame with one open scene whose lists hold the screen effects'
// post-process passes, and the drawables a pass of the scene holds in queue order. A test
// that records more of what the device is handed names its own device (one that installs
// itself as the render device, as TestRenderDevice does).

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/scene/CommonScene.h"
#include "game/render/screen/ScreenRenderMgr.h"
#include "tests/support/TestRenderDevice.h"

namespace test {

template <class Device>
class ScreenPassFixtureOn : public testing::Test {
 protected:
  ScreenPassFixtureOn() {
    device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
    // The passes exist before the scene is opened, so its lists hold them.
    manager.Update(0.0f, nullptr, settings);
    const zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    zyn::SceneViewDesc everyPass = view;
    everyPass.passMask = 0xFFFFFFFFu;
    device.BeginScene(&everyPass, nullptr, nullptr, 0, 0, 0);
  }
  ~ScreenPassFixtureOn() override {
    if (device.IsInScene()) device.EndScene();
    if (device.IsInFrame()) device.EndFrame();
  }

  // The drawables of a pass of the current scene, in queue order.
  std::vector<zyn::IRenderDrawable*> PassDrawables(int32_t pass) const {
    std::vector<zyn::IRenderDrawable*> out;
    auto* scene = static_cast<zyn::CommonScene*>(device.GetCurrentScene());
    const zyn::PassDrawableLists* lists = scene != nullptr ? scene->GetPassLists() : nullptr;
    if (lists == nullptr || pass < 0 || !lists->HasPass(static_cast<uint32_t>(pass))) return out;
    for (const zyn::PassNode* node = lists->BucketOf(static_cast<uint32_t>(pass)).head; node != nullptr;
         node = node->next)
      out.push_back(node->drawable);
    return out;
  }
  // Draws the pass's drawables from `first` on in queue order, as the pass would.
  void DrawPass(int32_t pass, size_t first = 0) const {
    const std::vector<zyn::IRenderDrawable*> drawables = PassDrawables(pass);
    for (size_t i = first; i < drawables.size(); ++i) drawables[i]->Draw(0, nullptr);
  }
  uint32_t DepthMask() const { return zyn::ScreenRenderMgr::GetDepthPassMask(); }
  int32_t DepthPass() const { return zyn::ScreenRenderMgr::GetDepthPass(); }

  Device device;
  zyn::CameraState settings;
  zyn::ScreenRenderMgr manager;
};

using ScreenPassFixture = ScreenPassFixtureOn<zyn::test::TestRenderDevice>;

}  // namespace test
