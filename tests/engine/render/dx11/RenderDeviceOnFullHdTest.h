#pragma once
// A fixture for tests of the Direct3D 11 render device: a device manager on the full-HD
// recording machine whose uploads run on the device's threads, and a render device of the
// size a test asks for; both go, with any injected failures, at the end of the test.
//
//   void SetUp() override { RenderDeviceOnFullHdTest::SetUp(); MakeDevice(640, 480); }

#include <memory>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "platform/d3d/InjectedFailures.h"
#include "tests/engine/render/dx11/FullHdMachineTest.h"

namespace zyn {

class RenderDeviceOnFullHdTest : public FullHdMachineTest {
 protected:
  /// The flush mode whose uploads run on the device's threads.
  static constexpr int32_t kUploadsOnDeviceThreads = 3;
  static constexpr uint32_t kProcessors = 4;

  /// A new manager (initialised with `settings`) and a device of the given size.
  void MakeDevice(int32_t width, int32_t height, const RenderDeviceSettings& settings = Settings()) {
    device_.reset();
    manager_ = std::make_unique<PCDX11DeviceManager>(settings);
    ASSERT_TRUE(manager_->Init(0, settings));
    manager_->GetSettings()->multiCoreFlushMode = kUploadsOnDeviceThreads;
    device_ = std::make_unique<PCDX11RenderDevice>(manager_.get(), 0, width, height, kProcessors);
  }
  void TearDown() override {
    device_.reset();
    manager_.reset();
    platform::d3d::ClearInjectedFailures();
    FullHdMachineTest::TearDown();
  }
  /// Frames with nothing drawn, each waited for.
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(device_->BeginFrame(0.0f));
      device_->EndFrame();
      device_->WaitForIdle();
    }
  }
  platform::d3d::DeviceContext* Context() const { return manager_->GetImmediateContext(); }

  std::unique_ptr<PCDX11DeviceManager> manager_;
  std::unique_ptr<PCDX11RenderDevice> device_;
};

}  // namespace zyn
