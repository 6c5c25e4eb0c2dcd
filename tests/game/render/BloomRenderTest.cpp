// The bloom effect's queue in the colour pass for the camera unit's stored settings: the
// bright pass, the quarter and eighth chain with their thresholds and blurs, and the
// composite with or without the tone-mapping curve, each target made, read and evicted.
#include "game/render/screen/BloomRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenTargetDraws.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace bloom_render_test {

using zyn::BloomRender;
using zyn::BloomSettings;

// A loaded material for each offset asked for, remembered by offset.
class OffsetMaterials final : public zyn::ScreenEffectMaterials {
 public:
  zyn::Material* At(uint32_t offset) override {
    zyn::Material*& material = byOffset[offset];
    if (material == nullptr) material = zyn::NewStandInMaterial();
    return material;
  }
  std::map<uint32_t, zyn::Material*> byOffset;
};

constexpr int16_t kHarbourId = 31;
constexpr uint32_t kSceneWidth = 640, kSceneHeight = 360;

class BloomRenderTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  BloomRenderTest() {
    // A scene drawn into a target of its own size, which the composite returns to.
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(kSceneWidth, kSceneHeight, zyn::kNewTargetFlags, 0), nullptr, 0, 0, 0);
    environment_ = std::make_unique<zyn::UnitEnvironment>();
    memset(environment_.get(), 0, sizeof(zyn::UnitEnvironment));
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = kHarbourId;
    unit.state = zyn::StreamUnit::kLoaded;
    unit.partSettings = reinterpret_cast<uint8_t*>(environment_.get());
  }
  ~BloomRenderTest() override { zyn::ResetStreamUnits(); }

  void Store(const BloomSettings& settings) { memcpy(environment_->bloom, &settings, sizeof(settings)); }
  void RenderBloom() { bloom.Render(0.0f, settings, kHarbourId, manager, zyn::ScreenRenderMgr::GetColourPassMask()); }
  zyn::Material* M(uint32_t offset) { return materials.At(offset); }
  static zyn::NullRenderSurface* Made(zyn::IRenderSurface* s) { return static_cast<zyn::NullRenderSurface*>(s); }

  static BloomSettings Harbour(bool toneMap) {
    BloomSettings s = {};
    s.bloomEnabled = 1;
    s.bloomTint[0] = s.bloomTint[1] = s.bloomTint[2] = 0.5f;
    s.brightParams[0] = 0.1f;
    s.brightParams[1] = 0.2f;
    s.brightParams[2] = 0.3f;
    s.brightParams[3] = 0.0f;  // a zero divisor from data
    s.brightParams[4] = 0.4f;
    s.quarterBlurSigma = 2.0f;
    s.quarterBlurVerticalScale = 1.0f;
    s.eighthBlurSigma = 3.0f;
    s.eighthBlurVerticalScale = 2.0f;
    s.quarterThresholdLow = 0.25f;
    s.quarterThresholdHigh = 0.75f;
    s.eighthThresholdLow = 0.5f;
    s.eighthThresholdHigh = 0.5f;  // an empty ramp
    s.bloomIntensity = 1.5f;
    s.exposureStops = 1.0f;
    s.whitePoint = 4.0f;
    s.filmicA = 0.22f;
    s.filmicB = 0.3f;
    s.filmicD = 0.2f;
    s.toneMapEnabled = toneMap;
    s.toneMapAmount = toneMap ? 1.0f : 0.0f;
    return s;
  }

  std::unique_ptr<zyn::UnitEnvironment> environment_;
  OffsetMaterials materials;
  zyn::ScopedService<zyn::ScreenEffectMaterials> useMaterials{zyn::ScreenEffectMaterialsSlot(), materials};
  BloomRender bloom;
};

TEST_F(BloomRenderTest, TheChainDrawsEachStepIntoATargetOfItsSizeWithItsMaterial) {
  Store(Harbour(false));
  RenderBloom();
  struct Step {
    uint32_t material;
    uint32_t width, height;
  };
  const Step steps[] = {
      {BloomRender::kBrightPassMaterial, 160, 90}, {BloomRender::kDownsampleMaterial, 80, 45},
      {BloomRender::kThresholdMaterial, 160, 90},  {BloomRender::kThresholdMaterial, 80, 45},
      {BloomRender::kBloomBlurMaterial, 160, 90},  {BloomRender::kBloomBlurMaterial, 160, 90},
      {BloomRender::kBloomBlurMaterial, 80, 45},   {BloomRender::kBloomBlurMaterial, 80, 45},
      {BloomRender::kCompositeMaterial, kSceneWidth, kSceneHeight},
  };
  ASSERT_EQ(device.quads.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const ::test::QuadCall& quad = device.quads[i];
    EXPECT_EQ(quad.material, M(steps[i].material));
    EXPECT_EQ(quad.passMask, zyn::ScreenRenderMgr::GetColourPassMask());
    ASSERT_NE(quad.target, nullptr);
    EXPECT_EQ(Made(quad.target)->GetWidth(), static_cast<int32_t>(steps[i].width));
    EXPECT_EQ(Made(quad.target)->GetHeight(), static_cast<int32_t>(steps[i].height));
  }
  EXPECT_EQ(device.quads.back().target, device.GetSceneColorTarget()) << "the composite goes back over the scene";
}

TEST_F(BloomRenderTest, TheBrightPassAndThresholdConstantsFollowTheSettings) {
  Store(Harbour(false));
  RenderBloom();
  ASSERT_GE(device.quads.size(), 4u);
  const ::test::QuadCall& bright = device.quads[0];
  EXPECT_FLOAT_EQ(bright.c[0].x, -1.0f / kSceneWidth);
  EXPECT_FLOAT_EQ(bright.c[0].w, 1.0f / kSceneHeight);
  EXPECT_FLOAT_EQ(bright.c[1].z, 0.3f);
  EXPECT_EQ(bright.c[1].w, 0.0f) << "1 / brightParams[3] with a zero divisor is 0";
  EXPECT_FLOAT_EQ(bright.c[2].x, 0.4f * 2.0f) << "the larger of params 1 and 4 times 2^stops";
  EXPECT_FLOAT_EQ(bright.c[2].y, 0.2f * 2.0f);
  EXPECT_FLOAT_EQ(bright.c[2].z, 0.1f);
  EXPECT_FLOAT_EQ(bright.c[3].z, 90.0f / 160.0f);
  EXPECT_FLOAT_EQ(device.quads[1].c[1].x, 1.5f) << "the downsample's intensity";
  EXPECT_FLOAT_EQ(device.quads[2].c[0].x, 2.0f);
  EXPECT_FLOAT_EQ(device.quads[2].c[0].y, -0.5f);
  EXPECT_EQ(device.quads[3].c[0].x, 0.0f) << "an empty ramp";
  EXPECT_EQ(device.quads[2].texture0, device.quads[0].target->GetRenderTexture());
  EXPECT_EQ(device.quads[3].texture0, device.quads[1].target->GetRenderTexture());
}

TEST_F(BloomRenderTest, ToneMappingPicksItsCompositeAndEveryTargetIsEvictedOnce) {
  for (bool toneMap : {false, true}) {
    SCOPED_TRACE(toneMap);
    Store(Harbour(toneMap));
    device.quads.clear();
    const size_t before = PassDrawables(zyn::ScreenRenderMgr::GetColourPass()).size();
    RenderBloom();
    ASSERT_EQ(device.quads.size(), 9u);
    const ::test::QuadCall& composite = device.quads.back();
    EXPECT_EQ(composite.material,
              M(toneMap ? BloomRender::kToneMappedCompositeMaterial : BloomRender::kCompositeMaterial));
    EXPECT_FLOAT_EQ(composite.c[0].x, 0.5f) << "the tint";
    EXPECT_FLOAT_EQ(composite.c[2].x, 1.0f);
    EXPECT_EQ(composite.c[1].x, toneMap ? bloom.GetToneMapConstants().t0.x : 0.0f);
    EXPECT_EQ(composite.c[3].x, toneMap ? 4.0f : 0.0f) << "T1 starts with the white point";
    EXPECT_EQ(composite.texture0, device.quads[5].target->GetRenderTexture()) << "the quarter bloom";
    DrawPass(zyn::ScreenRenderMgr::GetColourPass(), before);
    for (size_t i = 0; i + 1 < device.quads.size(); ++i)
      EXPECT_EQ(Made(device.quads[i].target)->discards, 1u) << "target of step " << i;
    EXPECT_EQ(Made(device.GetSceneColorTarget())->discards, 0u);
  }
}

TEST_F(BloomRenderTest, NothingRunsWithoutBloomOrToneMapOrWhenThePassOrViewDoesNotAskForIt) {
  struct Case {
    const char* what;
    bool bloomOn;
    bool reflection;
    uint32_t mask;
  };
  const uint32_t colour = zyn::ScreenRenderMgr::GetColourPassMask();
  const Case cases[] = {{"no bloom, no tone map", false, false, colour},
                        {"the reflection pass", true, true, colour},
                        {"the depth pass", true, false, DepthMask()}};
  for (const Case& c : cases) {
    BloomSettings s = Harbour(false);
    if (!c.bloomOn) s.bloomTint[0] = s.bloomTint[1] = s.bloomTint[2] = 0.0f;
    Store(s);
    zyn::ScreenRenderMgr::SetReflectionPassActive(c.reflection);
    device.quads.clear();
    bloom.Render(0.0f, settings, kHarbourId, manager, c.mask);
    zyn::ScreenRenderMgr::SetReflectionPassActive(false);
    EXPECT_TRUE(device.quads.empty()) << c.what;
  }
  device.quads.clear();
  bloom.Render(0.0f, settings, kHarbourId + 1, manager, colour);
  EXPECT_TRUE(device.quads.empty()) << "a unit that is not loaded has no settings";
}

}  // namespace bloom_render_test
