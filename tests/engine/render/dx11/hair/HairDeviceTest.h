#pragma once
// A recording device with "HairQuality" on and the built-in shader libraries made, for the hair
// drawables' tests; both shared hair groups are released before the device goes.
//
//   class MyHairTest : public zyn::HairDeviceTest { ... };   // device_, libraries_, Hair()

#include <gtest/gtest.h>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/threads/Thread.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {

class HairDeviceTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    RenderDeviceSettings settings = Settings();
    settings.hairQuality = kHairQualityOn;
    MakeDevice(640, 480, settings);
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, kHairQualityOn));
    // The libraries' shaders are made on the device's worker: counts of the device's live
    // objects hold still only once it is done.
    while (!manager_->GetWorker().IsIdle()) platform::SleepMs(1);
  }
  void TearDown() override {
    Hair()->ReleaseHairConstantData();
    Hair()->ReleaseHairScreenData();
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  PCDX11HairData* Hair() const { return device_->GetHairData(); }

  PCDX11BuiltInShaderLibs libraries_;
};

}  // namespace zyn
