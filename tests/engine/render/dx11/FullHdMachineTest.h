#pragma once
// A fixture for the Direct3D 11 tests that make a device: the recording machine's first
// adapter with one output listing 1920 x 1080 at 60 Hz, and settings for that mode.

#include <gtest/gtest.h>

#include "engine/render/RenderDeviceSettings.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {

class FullHdMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
  }
  void TearDown() override { platform::d3d::ResetD3DSystem(); }

  static RenderDeviceSettings Settings() {
    RenderDeviceSettings settings;
    settings.fullscreenWidth = 1920;
    settings.fullscreenHeight = 1080;
    return settings;
  }

  /// A plain view of the given passes: identity camera, near 1, far 1000.
  static SceneViewDesc View(uint32_t passMask) {
    SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 1000.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 1.5f;
    view.camera.SetIdentity();
    view.passMask = passMask;
    view.alpha = 1.0f;
    return view;
  }
};

}  // namespace zyn
