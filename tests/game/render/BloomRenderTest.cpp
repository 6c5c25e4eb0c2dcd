// The bloom effect's queue in the colour pass for the camera unit's stored settings: the
// bright pass, the quarter and eighth chain with their thresholds and blurs, the light shafts
// toward the sun, the composite with or without the tone-mapping curve, and the eye
// adaptation's luminance chain into the two kept 1 x 1 targets, each frame target made, read
// and evicted; under Direct3D 9 the adaptation never runs.
#include "game/render/screen/BloomRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitEnvironment.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "game/render/GameRenderFront.h"
#include "game/render/screen/ScreenEffectMaterials.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "game/render/screen/ScreenTargetDraws.h"
#include "platform/processor/PortableMath.h"
#include "tests/game/render/QuadRecordingDevice.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace bloom_render_test {

using zyn::BloomRender;
using zyn::BloomSettings;

// A loaded material for each offset asked for, remembered by offset.
class OffsetMaterials final : public zyn::ScreenEffectMaterials {
 public:
  // The map's operator[] inserts a null entry for a new offset, and the reference lets the new
  // material be written into it. Later calls return the same pointer, which is what lets the tests
  // tell by pointer which step drew a quad.
  zyn::Material* At(uint32_t offset) override {
    zyn::Material*& material = byOffset[offset];
    if (material == nullptr) material = zyn::NewStandInMaterial();
    return material;
  }
  std::map<uint32_t, zyn::Material*> byOffset;
};

constexpr int16_t kHarbourId = 31;
// Both sides divide evenly by 8, so the chain's targets have exact sizes: 160 x 90 for a quarter
// and 80 x 45 for an eighth.
constexpr uint32_t kSceneWidth = 640, kSceneHeight = 360;

class BloomRenderTest : public ::test::ScreenPassFixtureOn<::test::QuadRecordingDevice> {
 protected:
  BloomRenderTest() {
    // A scene drawn into a target of its own size, which the composite returns to.
    device.EndScene();
    zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 1000.0f);
    // With every pass bit set in the view, it is the mask handed to Render that decides whether
    // the effect runs.
    view.passMask = 0xFFFFFFFFu;
    device.BeginScene(&view, device.CreateRenderTarget(kSceneWidth, kSceneHeight, zyn::kNewTargetFlags, 0), nullptr, 0, 0, 0);
    environment_ = std::make_unique<zyn::UnitEnvironment>();
    // Everything outside the bloom block stays zero, as Store overwrites only that block.
    memset(environment_.get(), 0, sizeof(zyn::UnitEnvironment));
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
    unit.unitId = kHarbourId;
    unit.state = zyn::StreamUnit::kLoaded;
    // The unit points straight at environment_, so a later Store is seen by the next RenderBloom
    // without placing the unit again.
    unit.partSettings = reinterpret_cast<uint8_t*>(environment_.get());
    unit.blendWeight = 1.0f;
    settings.viewTransform.SetIdentity();
    // A Direct3D 9 manager made by an earlier test switched adaptation off for the process.
    BloomRender::SetAutoExposureDisabled(false);
    // Which adaptation targets have been cleared is also remembered beyond one BloomRender.
    // Without this call the AddClear counts below would depend on the tests that ran before.
    BloomRender::ForgetAdaptationClears();
  }
  ~BloomRenderTest() override {
    // The unit must let go of environment_ here, before the member is destroyed after this body.
    zyn::ResetStreamUnits();
    BloomRender::SetAutoExposureDisabled(false);
    BloomRender::ForgetAdaptationClears();
  }

  void Store(const BloomSettings& settings) { memcpy(environment_->bloom, &settings, sizeof(settings)); }
  void RenderBloom() { bloom.Render(0.0f, settings, kHarbourId, manager, zyn::ScreenRenderMgr::GetColourPassMask()); }
  zyn::Material* M(uint32_t offset) { return materials.At(offset); }
  // The cast is unchecked, so it may be used only on surfaces made by the null device.
  static zyn::NullRenderSurface* Made(zyn::IRenderSurface* s) { return static_cast<zyn::NullRenderSurface*>(s); }
  // The material offsets of the quads drawn since `first`, in queue order.
  std::vector<uint32_t> DrawnMaterials(size_t first = 0) const {
    std::vector<uint32_t> out;
    for (size_t i = first; i < device.quads.size(); ++i)
      for (const auto& [offset, material] : materials.byOffset)
        if (material == device.quads[i].material) out.push_back(offset);
    return out;
  }
  // Returns device.quads.size() when the material was never asked for or never drawn, so callers
  // compare the result with the size before they index with it.
  size_t QuadOf(uint32_t offset, size_t from = 0) const {
    const auto material = materials.byOffset.find(offset);
    for (size_t i = from; material != materials.byOffset.end() && i < device.quads.size(); ++i)
      if (device.quads[i].material == material->second) return i;
    return device.quads.size();
  }

 public:
  // Public and static so that the free functions WithShafts and Adapting can build on it. The
  // curve values are stored either way; toneMap changes only the flag and the amount.
  static BloomSettings Harbour(bool toneMap) {
    BloomSettings s = {};
    s.bloomEnabled = 1;
    s.bloomTint[0] = s.bloomTint[1] = s.bloomTint[2] = 0.5f;
    s.brightParams[0] = 0.1f;
    s.brightParams[1] = 0.2f;
    s.brightParams[2] = 0.3f;
    s.brightParams[3] = 0.0f;  // a zero divisor from data
    // Larger than brightParams[1] on purpose: the bright pass takes the larger of the two, and the
    // test can then tell which one won.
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

 protected:
  std::unique_ptr<zyn::UnitEnvironment> environment_;
  OffsetMaterials materials;
  // Declared after the materials it refers to and before bloom, so the slot is filled while bloom
  // is constructed and stays filled until bloom has been destroyed.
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
  // Both thresholds come before any blur, and each blur takes two draws at its own size: steps 4
  // and 5 for the quarter, 6 and 7 for the eighth. Other tests rely on this order when they take
  // quad 2 as the thresholded bright target and quad 5 as the finished quarter bloom.
  const Step steps[] = {
      {BloomRender::kBrightPassMaterial, 160, 90}, {BloomRender::kDownsampleMaterial, 80, 45},
      {BloomRender::kThresholdMaterial, 160, 90},  {BloomRender::kThresholdMaterial, 80, 45},
      {BloomRender::kBloomBlurMaterial, 160, 90},  {BloomRender::kBloomBlurMaterial, 160, 90},
      {BloomRender::kBloomBlurMaterial, 80, 45},   {BloomRender::kBloomBlurMaterial, 80, 45},
      {BloomRender::kCompositeMaterial, kSceneWidth, kSceneHeight},
  };
  // Stops the test on a wrong count, since the loop indexes both lists together.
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
  // The larger of 0.2 and 0.4, times 2^1 for one stop of exposure, gives 0.8. The next constant
  // uses brightParams[1] alone: 0.2 * 2 = 0.4.
  EXPECT_FLOAT_EQ(bright.c[2].x, 0.4f * 2.0f) << "the larger of params 1 and 4 times 2^stops";
  EXPECT_FLOAT_EQ(bright.c[2].y, 0.2f * 2.0f);
  EXPECT_FLOAT_EQ(bright.c[2].z, 0.1f);
  EXPECT_FLOAT_EQ(bright.c[3].z, 90.0f / 160.0f);
  EXPECT_FLOAT_EQ(device.quads[1].c[1].x, 1.5f) << "the downsample's intensity";
  // The threshold is a linear ramp from low to high. Its scale is 1 / (0.75 - 0.25) = 2 and its
  // offset -0.25 * 2 = -0.5, so 0.25 maps to 0 and 0.75 to 1.
  EXPECT_FLOAT_EQ(device.quads[2].c[0].x, 2.0f);
  EXPECT_FLOAT_EQ(device.quads[2].c[0].y, -0.5f);
  // Low and high are both 0.5 for the eighth, so the scale would divide by zero; it is set to 0
  // instead.
  EXPECT_EQ(device.quads[3].c[0].x, 0.0f) << "an empty ramp";
  // Each threshold reads the target of its own size: the quarter one reads the bright pass, the
  // eighth one the downsample.
  EXPECT_EQ(device.quads[2].texture0, device.quads[0].target->GetRenderTexture());
  EXPECT_EQ(device.quads[3].texture0, device.quads[1].target->GetRenderTexture());
}

TEST_F(BloomRenderTest, ToneMappingPicksItsCompositeAndEveryTargetIsEvictedOnce) {
  for (bool toneMap : {false, true}) {
    SCOPED_TRACE(toneMap);
    Store(Harbour(toneMap));
    device.quads.clear();
    // The pass keeps the drawables of the first round, so the second must start drawing after
    // them. Otherwise the first round's evictions would run twice.
    const size_t before = PassDrawables(zyn::ScreenRenderMgr::GetColourPass()).size();
    RenderBloom();
    ASSERT_EQ(device.quads.size(), 9u);
    const ::test::QuadCall& composite = device.quads.back();
    EXPECT_EQ(composite.material,
              M(toneMap ? BloomRender::kToneMappedCompositeMaterial : BloomRender::kCompositeMaterial));
    EXPECT_FLOAT_EQ(composite.c[0].x, 0.5f) << "the tint";
    EXPECT_FLOAT_EQ(composite.c[2].x, 1.0f);
    // The constants are zero without tone mapping, even though the block stores a white point and
    // curve values.
    EXPECT_EQ(composite.c[1].x, toneMap ? bloom.GetToneMapConstants().t0.x : 0.0f);
    EXPECT_EQ(composite.c[3].x, toneMap ? 4.0f : 0.0f) << "T1 starts with the white point";
    EXPECT_EQ(composite.texture0, device.quads[5].target->GetRenderTexture()) << "the quarter bloom";
    // Evictions are queued among the drawables, so the discard counts change only once the pass is
    // drawn.
    DrawPass(zyn::ScreenRenderMgr::GetColourPass(), before);
    // Leaves out the last quad, the composite, whose target is the scene's own colour target and
    // must survive.
    for (size_t i = 0; i + 1 < device.quads.size(); ++i)
      EXPECT_EQ(Made(device.quads[i].target)->discards, 1u) << "target of step " << i;
    EXPECT_EQ(Made(device.GetSceneColorTarget())->discards, 0u);
  }
}

TEST_F(BloomRenderTest, TheRunsTotalsCountTheTargetsMadeAndEvictedAndThePathTaken) {
  Store(Harbour(false));
  zyn::ResetScreenEffectTotals();
  {
    // The inner block ends the count before the second RenderBloom, which must then leave the
    // totals as they are.
    zyn::ScopedEffectCount counting(zyn::ScreenRenderMgr::kBloomSlot);
    RenderBloom();
  }
  const zyn::ScreenEffectTotals& totals = zyn::GetScreenEffectTotals(zyn::ScreenRenderMgr::kBloomSlot);
  EXPECT_EQ(totals.targetsMade, 8u) << "bright, downsample, two thresholds, four blur passes";
  EXPECT_EQ(totals.targetsEvicted, 8u) << "every one of them";
  // Holds only while the pass contains nothing but this run's drawables, so it has to be checked
  // before the bloom is rendered again.
  EXPECT_EQ(totals.drawables, PassDrawables(zyn::ScreenRenderMgr::GetColourPass()).size());
  EXPECT_EQ(totals.paths[zyn::ScreenEffectTotals::kBloomPlainComposite], 1u);
  EXPECT_EQ(totals.paths[zyn::ScreenEffectTotals::kBloomAdaptations], 0u);
  RenderBloom();
  EXPECT_EQ(totals.targetsMade, 8u) << "outside an effect's count nothing is added to it";
  zyn::ResetScreenEffectTotals();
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
    // bloomEnabled stays 1 here. A black tint alone is enough to stop the effect, because the flag
    // is recomputed from the blended values.
    if (!c.bloomOn) s.bloomTint[0] = s.bloomTint[1] = s.bloomTint[2] = 0.0f;
    Store(s);
    zyn::ScreenRenderMgr::SetReflectionPassActive(c.reflection);
    device.quads.clear();
    bloom.Render(0.0f, settings, kHarbourId, manager, c.mask);
    // The flag outlives this test's objects, so it is put back at once, before the result is
    // checked.
    zyn::ScreenRenderMgr::SetReflectionPassActive(false);
    EXPECT_TRUE(device.quads.empty()) << c.what;
  }
  device.quads.clear();
  // The last case left a block with bloom on, and the mask is the colour pass again, so only the
  // unknown id can stop this run.
  bloom.Render(0.0f, settings, kHarbourId + 1, manager, colour);
  EXPECT_TRUE(device.quads.empty()) << "a unit that is not loaded has no settings";
}

// A sun from the angles: with pitch 90 a yaw of y degrees gives the direction
// (+-cos y, 0, sin y), straight ahead at 90 and further to the side as y falls.
BloomSettings WithShafts(float yaw) {
  // Tone mapping is off, so shafts and bloom are the only reasons left for the effect to run.
  BloomSettings s = BloomRenderTest::Harbour(false);
  s.sunFromAngles = 1;
  s.sunYaw = yaw;
  s.sunPitch = 90.0f;
  s.shaftsEnabled = 1;
  s.shaftIntensityScale = 2.0f;
  s.shaftParam = 0.5f;
  s.shaftLength = 30.0f;
  s.shaftDecay = 1.0f;
  return s;
}

TEST_F(BloomRenderTest, ShaftsFollowTheSunOnScreenAndFadeBeyondItsEdges) {
  // The view looks down +z with a 90-degree field and aspect 1: a direction lands at
  // 0.5 + 0.5 x / z across the screen.
  const float cot20 = zyn::Cos(20.0f * zyn::kRadiansPerDegree) / zyn::Sin(20.0f * zyn::kRadiansPerDegree);
  // With yaw 20 the sun lands 0.5 + 0.5 * 2.747 = 1.874 across the screen. The fade begins at 1.5,
  // half a screen past the edge, and leaves 1 - 0.374 = 0.626. With yaw 10 it lands at 3.336,
  // where the fade has reached 0 and no shafts are drawn.
  struct Case {
    const char* what;
    float yaw;
    bool shafts;
    float fade;        ///< of the intensity, after the sun's height
    float fromCentre;  ///< of the clamped screen position
  };
  const Case cases[] = {
      {"ahead, at the centre", 90.0f, true, 1.0f, 0.0f},
      {"behind the camera", -90.0f, false, 0.0f, 0.0f},
      {"beyond the edge, fading", 20.0f, true, 1.0f - (0.5f * cot20 + 0.5f - 1.5f), 1.0f},
      {"more than a screen beyond it", 10.0f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(WithShafts(c.yaw));
    device.quads.clear();
    RenderBloom();
    EXPECT_EQ(bloom.GetShaftIntensity() > 0.0f, c.shafts);
    const std::vector<uint32_t> drawn = DrawnMaterials();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), BloomRender::kShaftMaterial), c.shafts ? 1 : 0);
    if (!c.shafts) continue;
    // Scale times sun height times fade. For yaw 20 that is 2 * 0.342 * 0.626, about 0.428.
    EXPECT_NEAR(bloom.GetShaftIntensity(), 2.0f * bloom.GetSunDirection().z * c.fade, 1e-5f);
    // The position is clamped to one screen width from the centre, that is to -0.5 or 1.5. The
    // absolute value is compared because the sun may leave on either side.
    EXPECT_NEAR(std::fabs(bloom.GetSunScreen().x - 0.5f), c.fromCentre, 1e-6f);
    // The radial pass reads the thresholded bright target, then a box blur of two passes.
    const size_t shaft = QuadOf(BloomRender::kShaftMaterial);
    // Room for the radial pass, its two blur draws and the composite, which are indexed below.
    ASSERT_LT(shaft + 3, device.quads.size());
    const ::test::QuadCall& radial = device.quads[shaft];
    EXPECT_EQ(radial.texture0, device.quads[2].target->GetRenderTexture());
    EXPECT_EQ(Made(radial.target)->GetWidth(), 160);
    EXPECT_FLOAT_EQ(radial.c[0].x, bloom.GetSunScreen().x);
    EXPECT_FLOAT_EQ(radial.c[0].w, 0.5f) << "the shaft constant";
    // 30 / 15 = 2. The third value of the same constant is 2 * 160 / 32 = 10.
    EXPECT_FLOAT_EQ(radial.c[1].x, 2.0f) << "the length in fifteenths";
    EXPECT_FLOAT_EQ(radial.c[1].z, 10.0f) << "twice the quarter width in 32nds";
    EXPECT_FLOAT_EQ(radial.c[2].x, 1.0f) << "the first radial weight";
    // The weights fall off as e^(-decay * i / 16), so with a decay of 1 the second is about 0.939.
    EXPECT_FLOAT_EQ(radial.c[2].y, zyn::Pow(2.7182818f, -1.0f / 16.0f));
    for (size_t i : {shaft + 1, shaft + 2}) {
      EXPECT_EQ(device.quads[i].material, M(BloomRender::kShaftBlurMaterial));
      // Nine equal taps of 1/9 add up to 1, so the blur keeps the overall brightness.
      EXPECT_FLOAT_EQ(device.quads[i].c[1].x, 1.0f / 9.0f) << "a box filter";
    }
    // The shafts do not take the bloom's place: the composite's first texture is still the quarter
    // bloom.
    EXPECT_EQ(device.quads.back().texture0, device.quads[5].target->GetRenderTexture());
  }
}

TEST_F(BloomRenderTest, ShaftsAloneStillRunTheBrightPassAndTheComposite) {
  BloomSettings s = WithShafts(90.0f);
  // The downsample, the thresholds and the four bloom blurs drop out, leaving five draws.
  s.bloomEnabled = 0;
  Store(s);
  RenderBloom();
  const std::vector<uint32_t> expected = {BloomRender::kBrightPassMaterial, BloomRender::kShaftMaterial,
                                          BloomRender::kShaftBlurMaterial, BloomRender::kShaftBlurMaterial,
                                          BloomRender::kCompositeMaterial};
  EXPECT_EQ(DrawnMaterials(), expected);
  EXPECT_EQ(device.quads.back().c[0].x, 0.0f) << "no tint without bloom";
}

BloomSettings Adapting() {
  // Adaptation is asked for on top of tone mapping, so the tone-mapped composite is what remains
  // when adaptation is disabled.
  BloomSettings s = BloomRenderTest::Harbour(true);
  s.autoExposure = 1;
  s.exposureKey = 0.18f;
  s.adaptationSpeed = 2.0f;
  return s;
}

TEST_F(BloomRenderTest, EyeAdaptationMeasuresReducesAdaptsAndAppliesIntoItsKeptTargets) {
  // A quarter of a second times the speed of 2 gives the adaptation rate of 0.5 checked below.
  zyn::GetSystemObjectState().frameTime = 0.25f;
  Store(Adapting());
  RenderBloom();
  // Base index for the rest of the test: composite + 1 is the luminance measurement, + 2 to + 5
  // the reductions, + 6 the adaptation, and the last quad applies the exposure.
  const size_t composite = QuadOf(BloomRender::kAdaptiveCompositeMaterial);
  ASSERT_LT(composite, device.quads.size()) << "the adaptive path's composite";
  EXPECT_EQ(device.quads[composite].c[1].x, 0.0f) << "it takes no curve constants";
  const std::vector<uint32_t> expected = {
      BloomRender::kAdaptiveCompositeMaterial, BloomRender::kLuminanceMaterial,
      BloomRender::kLuminanceReduceMaterial,   BloomRender::kLuminanceReduceMaterial,
      BloomRender::kLuminanceReduceMaterial,   BloomRender::kLastLuminanceReduceMaterial,
      BloomRender::kAdaptationMaterial,        BloomRender::kExposureApplyMaterial};
  ASSERT_EQ(DrawnMaterials(composite), expected);
  // Each reduction divides the side by 4, from 128 down to 2. The last one halves it to a single
  // texel and has a material of its own.
  const int32_t sides[] = {128, 32, 8, 2, 1};
  for (size_t i = 0; i < std::size(sides); ++i) {
    const zyn::NullRenderSurface* level = Made(device.quads[composite + 1 + i].target);
    EXPECT_EQ(level->GetWidth(), sides[i]);
    EXPECT_EQ(level->flags, 0x51u);
    EXPECT_EQ(level->format, BloomRender::kLuminanceFormatD3D9) << "the stand-in is no Direct3D 11 device";
    if (i > 0) {
      // The constant is one over the side of the level being written, not the one read: 1/32 for
      // the first reduction.
      EXPECT_FLOAT_EQ(device.quads[composite + 1 + i].c[0].x, 1.0f / static_cast<float>(sides[i]));
    }
  }
  const ::test::QuadCall& adapt = device.quads[composite + 6];
  zyn::IRenderSurface* first = bloom.GetAdaptationTarget(0);
  EXPECT_EQ(adapt.target, first);
  EXPECT_EQ(Made(first)->flags, BloomRender::kAdaptationFlags);
  EXPECT_EQ(adapt.texture0, device.quads[composite + 5].target->GetRenderTexture());
  // texture1 is where the previous frame's value goes. Nothing has been adapted yet, so the new
  // luminance stands in for it and the exposure does not start from a cleared target.
  EXPECT_EQ(adapt.texture1, adapt.texture0) << "the first use starts from the frame's own luminance";
  EXPECT_FLOAT_EQ(adapt.c[0].x, 0.5f) << "speed times the frame time";
  const ::test::QuadCall& apply = device.quads.back();
  EXPECT_EQ(apply.target, device.GetSceneColorTarget());
  EXPECT_EQ(apply.texture0, first->GetRenderTexture());
  EXPECT_FLOAT_EQ(apply.c[0].x, 0.18f);
  EXPECT_EQ(device.CountCalls("AddClear"), 1u);
  // The index moves on after each run, so the next frame writes target 1 and reads target 0.
  EXPECT_EQ(bloom.GetAdaptationIndex(), 1u);

  // The next two frames: the second target is cleared on its first use, then each adapts
  // from the other's value.
  for (uint32_t frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    device.quads.clear();
    RenderBloom();
    const ::test::QuadCall& next = device.quads[QuadOf(BloomRender::kAdaptationMaterial)];
    EXPECT_EQ(next.target, bloom.GetAdaptationTarget(frame & 1));
    if (frame == 2) {
      EXPECT_EQ(next.texture1, bloom.GetAdaptationTarget(1)->GetRenderTexture());
    }
    EXPECT_EQ(device.CountCalls("AddClear"), 2u);
  }
}

TEST_F(BloomRenderTest, UnderDirect3D9TheFixedExposureCompositeServesEvenAnAdaptingUnit) {
  {
    zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D9);
    // The fixture's own bloom was constructed before the mode was set. The constructor is what
    // chooses the luminance format and switches adaptation off, so a new object is needed inside
    // the mode's scope.
    BloomRender d3d9;
    EXPECT_TRUE(BloomRender::IsAutoExposureDisabled());
    EXPECT_EQ(Made(d3d9.GetAdaptationTarget(0))->format, BloomRender::kLuminanceFormatD3D9);
    // The block still asks for adaptation, so only the process-wide switch can turn it off.
    Store(Adapting());
    d3d9.Render(0.0f, settings, kHarbourId, manager, zyn::ScreenRenderMgr::GetColourPassMask());
  }
  const std::vector<uint32_t> drawn = DrawnMaterials();
  EXPECT_EQ(drawn.back(), BloomRender::kToneMappedCompositeMaterial);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), BloomRender::kLuminanceMaterial), 0);
  EXPECT_EQ(device.CountCalls("AddClear"), 0u);
}

TEST_F(BloomRenderTest, TheBlendSetsTheViewsExposureAndItsAdaptationRange) {
  BloomSettings s = Harbour(true);
  s.exposureStops = 2.0f;
  s.whitePoint = 2.0f;
  Store(s);
  RenderBloom();
  // 2^2 / 2 = 2. The value goes into the shared view record, not into the bloom's own state.
  EXPECT_FLOAT_EQ(zyn::GameRenderFront::Get().GetViewRecord(-1).exposure, 2.0f) << "2^stops / white";
  s.whitePoint = 0.0f;
  Store(s);
  RenderBloom();
  EXPECT_EQ(zyn::GameRenderFront::Get().GetViewRecord(-1).exposure, 0.0f) << "a zero white point gives 0, not infinity";
  // The render front outlives this test, so the record's exposure is set to 1 for the tests that
  // follow.
  zyn::GameRenderFront::Get().GetViewRecord(-1).exposure = 1.0f;
}

}  // namespace bloom_render_test
