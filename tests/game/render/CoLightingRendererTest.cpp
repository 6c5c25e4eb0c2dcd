/*
 * Offers lights to a CoLightingRenderer and checks on a recording device whether each one is
 * queued, drawn at once or summed as a probe. Update prepares a view and makes the renderer the
 * active one, offers then reach it through a free function, and a colour-pass Render draws the
 * queue and ends the view. Wet volume data and the player position come from fakes installed in
 * service slots. The active renderer and the wet volume registry are global, so the fixture resets
 * both around each test. Two plain tests cover the registry and the jitter timer without a
 * renderer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/lights/WetLights.h"
#include "tests/game/render/ScreenPassFixture.h"
#include "tests/support/DeferredLightFakes.h"
#include "tests/support/InstanceFixtures.h"

namespace co_lighting_test {

using test::LightUnderTest;
using test::RecordedLightDraw;
using zyn::CoLightingRenderer;

// The two vectors are parallel: the record at an index belongs to the owner at the same index.
// Lookups return pointers into the records, so the vector must not grow while the renderer may
// still hold one.
class FakeWetData final : public zyn::WetLightData {
 public:
  const zyn::WetVolumeRecord* FindWetVolume(const zyn::Instance& instance) override {
    for (size_t i = 0; i < owners.size(); ++i)
      if (owners[i] == instance.handle) return &records[i];
    return nullptr;
  }
  // Null unless withSettings is set. The tests here leave it false, so wet lights are drawn
  // without any wet settings.
  zyn::WetLightSettings* FindWetLightSettings(int32_t) override { return withSettings ? &settings : nullptr; }
  std::vector<zyn::InstanceHandle> owners;
  std::vector<zyn::WetVolumeRecord> records;
  zyn::WetLightSettings settings;
  bool withSettings = false;
};

class ProbePlayer final : public zyn::LightPlayer {
 public:
  bool GetReferencePoint(zyn::Vector3*) override { return false; }
  void AddLightToPlayer(const zyn::ISceneLight&) override {}
  // The position is written even when the answer is false, so a caller has to go by the return
  // value.
  bool GetCurrentPlayerPosition(zyn::Vector3* out) override {
    *out = at;
    return present;
  }
  zyn::Vector3 at = {0.0f, 0.0f, 0.0f, 0.0f};
  bool present = true;
};

class CoLightingTest : public ::test::ScreenPassFixture {
 protected:
  // The registry outlives a test, so it is emptied before the first registration as well as in the
  // destructor.
  CoLightingTest()
      : useWet(zyn::WetLightDataSlot(), wet), usePlayer(zyn::LightPlayerSlot(), player), renderer(nullptr, nullptr) {
    zyn::ClearWetVolumes();
  }
  // A test may end between Update and Render. Rendering here clears the active pointer, which
  // would otherwise still name this renderer after its destruction. The services are members and
  // remain installed while this body runs.
  ~CoLightingTest() override {
    zyn::ClearWetVolumes();
    if (CoLightingRenderer::Active() == &renderer) RenderColour();
  }
  void RenderColour() { renderer.Render(0.0f, settings, 0, manager, zyn::ScreenRenderMgr::GetColourPassMask()); }

  test::RecordingLightDevice draws;
  FakeWetData wet;
  zyn::ScopedService<zyn::WetLightData> useWet;
  ProbePlayer player;
  zyn::ScopedService<zyn::LightPlayer> usePlayer;
  // Declared last so that it is destroyed first, while both fake services and the recording device
  // still exist.
  CoLightingRenderer renderer;
};

TEST_F(CoLightingTest, OffersAreTheSceneWithoutAnActiveRendererAndQueuedWithOne) {
  LightUnderTest first(zyn::kLightBox, zyn::kLightModeStandard);
  renderer.Update(0.0f, settings, 0, manager);  // the fixture's manager prepared its view: end it
  RenderColour();
  // Drops what ending the first view drew, so the emptiness check below speaks only of the offer.
  draws.draws.clear();
  // True leaves the light to the scene; false means that the renderer has taken it.
  EXPECT_TRUE(zyn::OfferLightToCoLighting(first.light)) << "no view is prepared";
  renderer.Update(0.0f, settings, 0, manager);
  EXPECT_EQ(CoLightingRenderer::Active(), &renderer);
  EXPECT_FALSE(zyn::OfferLightToCoLighting(first.light)) << "a box is the deferred renderer's";
  EXPECT_EQ(renderer.QueuedLights().size(), 1u);
  EXPECT_TRUE(draws.draws.empty()) << "standard lights wait for the render";
  RenderColour();
  EXPECT_EQ(CoLightingRenderer::Active(), nullptr);
  EXPECT_TRUE(zyn::OfferLightToCoLighting(first.light));
}

TEST_F(CoLightingTest, QueuedLightsDrawLastFirstAndUnmarkedStandardLightsStayQueued) {
  renderer.Update(0.0f, settings, 0, manager);
  LightUnderTest a(zyn::kLightBox, zyn::kLightModeStandard);
  LightUnderTest b(zyn::kLightBox, zyn::kLightModeStandard);
  LightUnderTest c(zyn::kLightBox, zyn::kLightModeDeferredOnly);
  LightUnderTest d(zyn::kLightBox, zyn::kLightModeStandard);
  // Each box carries its own number in the translation row. The recorded draw returns that matrix,
  // so the draw order can be read from it.
  a.params.world.m[3][0] = 1.0f;
  b.params.world.m[3][0] = 2.0f;
  c.params.world.m[3][0] = 3.0f;
  d.params.world.m[3][0] = 4.0f;
  for (LightUnderTest* light : {&a, &b, &c, &d}) light->Apply();
  b.light.flags = 0;  // not marked: a standard light stays queued
  c.light.flags = 0;  // another mode draws regardless
  for (LightUnderTest* light : {&a, &b, &c, &d}) zyn::OfferLightToCoLighting(light->light);
  EXPECT_EQ(renderer.QueuedLights().size(), 4u);
  RenderColour();
  std::vector<float> order;
  for (const RecordedLightDraw& draw : draws.draws)
    if (draw.kind == RecordedLightDraw::kBox) order.push_back(draw.matrix.m[3][0]);
  // The queue holds 1, 2, 3, 4 and is drawn from the back; the unmarked standard light 2 is passed
  // over, which leaves 4, 3, 1.
  EXPECT_EQ(order, (std::vector<float>{4.0f, 3.0f, 1.0f}));
  ASSERT_FALSE(draws.draws.empty());
  // The composite has to come after the boxes, so it is looked for as the very last draw.
  const RecordedLightDraw& composite = draws.draws.back();
  EXPECT_EQ(composite.kind, RecordedLightDraw::kQuad);
  EXPECT_EQ(composite.stencil.words[0], zyn::LightRenderer::kLightingStencil.words[0]);
  EXPECT_EQ(composite.params.renderState, zyn::LightRenderer::kLightingQuadRenderState);
}

TEST_F(CoLightingTest, WetLightsWithoutVolumesTakeTheIdentityDefaults) {
  renderer.Update(0.0f, settings, 0, manager);
  renderer.wetPassMask = 1u << 21;
  LightUnderTest light(zyn::kLightPoint, zyn::kLightModeWet);
  zyn::OfferLightToCoLighting(light.light);
  // Wet lights are drawn during the offer itself: nothing has been rendered yet, and both lighting
  // passes are already recorded.
  ASSERT_EQ(draws.LightingPasses().size(), 2u);
  const zyn::Vector4* k = draws.draws.back().params.constants;
  EXPECT_FALSE(renderer.WetVolumeFound());
  // Constants 11 to 13 hold the rows of a world-to-volume transform with the translation in w.
  // Without a volume the diagonal is 1, and the marker value stands in the first translation.
  EXPECT_EQ(k[11].x, 1.0f);
  EXPECT_EQ(k[11].w, CoLightingRenderer::kNoWetVolume);
  EXPECT_EQ(k[13].z, 1.0f);
  EXPECT_EQ(k[14].w, CoLightingRenderer::kNoWetVolume);
  EXPECT_EQ(k[9].x, 0.0f) << "an unloaded unit leaves the jitter constants unset";
}

TEST_F(CoLightingTest, TheNearestEnabledWetVolumeLightsTheWetPass) {
  ::test::InstanceWorld world;
  zyn::Instance& near = world.Add(700);
  zyn::Instance& far = world.Add(701);
  zyn::Instance& off = world.Add(702);
  near.position = {10.0f, 0.0f, 0.0f, 1.0f};
  far.position = {500.0f, 0.0f, 0.0f, 1.0f};
  // The disabled volume is the closest of the three, so it would win if the search ignored the
  // enabled field.
  off.position = {1.0f, 0.0f, 0.0f, 1.0f};
  zyn::WetVolumeRecord enabled;
  enabled.enabled = 1;
  enabled.extents = {2.0f, 3.0f, 4.0f, 0.0f};
  enabled.fadeDistance = 0.01f;  // counts as 0.1
  zyn::WetVolumeRecord lowResToo = enabled;
  lowResToo.alsoLowRes = 1;
  zyn::WetVolumeRecord disabled = enabled;
  // Only 1 counts as enabled; another non-zero value does not.
  disabled.enabled = 2;
  // The far volume is registered first, so taking the first enabled one would give the wrong
  // answer.
  wet.owners = {far.handle, near.handle, off.handle};
  wet.records = {lowResToo, enabled, disabled};
  for (zyn::Instance* instance : {&far, &near, &off}) zyn::RegisterWetVolume(instance->handle);
  zyn::RegisterWetVolume({2999, 424242});  // an object that is gone: skipped

  renderer.Update(0.0f, settings, 0, manager);
  renderer.lowResPassMask = 1u << 20;
  renderer.wetPassMask = 1u << 21;
  LightUnderTest light(zyn::kLightPoint, zyn::kLightModeWet);
  zyn::OfferLightToCoLighting(light.light);
  // The low-resolution draw marks only the volume that asks for it; the wet draw marks both.
  std::vector<uint32_t> volumes;
  // An x scale of 2 is the volumes' own half of the test data: it separates their boxes from other
  // volume draws.
  for (const RecordedLightDraw& draw : draws.draws)
    if (draw.kind == RecordedLightDraw::kVolume && draw.model == zyn::kBoxVolumeModel && draw.matrix.m[0][0] == 2.0f)
      volumes.push_back(draw.passMask);
  // The far volume alone asks for low resolution and gives the single bit 20; the wet pass then
  // draws far and near, giving bit 21 twice.
  EXPECT_EQ(volumes, (std::vector<uint32_t>{1u << 20, 1u << 21, 1u << 21}));
  EXPECT_TRUE(renderer.WetVolumeFound());
  EXPECT_FLOAT_EQ(renderer.WetVolumeTransform().m[3][0], 10.0f) << "the nearer volume";
  const zyn::Vector4* k = draws.draws.back().params.constants;
  // The volume stands at x = 10 without rotation, so its inverse moves by -10.
  EXPECT_FLOAT_EQ(k[11].w, -10.0f) << "the rigid inverse's translation";
  EXPECT_FLOAT_EQ(k[14].x, 2.0f);
  // The reciprocal of the fade distance after it is raised to 0.1; the raw 0.01 would give 100.
  EXPECT_FLOAT_EQ(k[14].w, 10.0f);
}

TEST(WetVolumeRegistry, HoldsAHundredAndTwentyEightAndSwapsTheLastIntoAGap) {
  zyn::ClearWetVolumes();
  // This offers 129 handles, numbered from 1. The last finds the registry full and is dropped.
  for (uint32_t i = 0; i < zyn::kMaxWetVolumes + 1; ++i) zyn::RegisterWetVolume({i + 1, i + 1});
  EXPECT_EQ(zyn::WetVolumeCount(), zyn::kMaxWetVolumes);
  // Handle 3 sits at index 2, which is returned. The last entry, 128, moves into that gap, so
  // order is not kept and 127 entries remain.
  EXPECT_EQ(zyn::UnregisterWetVolume({3, 3}), 2u);
  EXPECT_EQ(zyn::WetVolumeAt(2), (zyn::InstanceHandle{128, 128}));
  EXPECT_EQ(zyn::UnregisterWetVolume({999, 999}), zyn::kMaxWetVolumes - 1) << "absent: the count";
  zyn::ClearWetVolumes();
}

TEST(WetLightJitter, StepsByWholeIntervalsAndNeverSpins) {
  zyn::WetLightSettings idle;
  idle.jitterAmplitude = 5.0f;
  // The timer stands at 999 of 1000 seconds, so nothing steps yet. Two more seconds make 1001: one
  // step, with 1 second carried over.
  zyn::StepWetLightJitter(idle, 999.0f);
  EXPECT_EQ(idle.jitter1, 0.0f) << "a rate of 0 steps once every 1000 seconds";
  zyn::StepWetLightJitter(idle, 2.0f);
  EXPECT_GT(idle.jitter1, 0.0f);
  EXPECT_NEAR(idle.jitterTimer, 1.0f, 1e-3f);

  zyn::WetLightSettings frantic;
  frantic.jitterRate = 3.0e38f;  // the subtraction cannot change the timer
  frantic.jitterAmplitude = 1.0f;
  // The interval is about 3.3e-39, far below the precision of a timer at 1e30. A loop that only
  // subtracted intervals would never end, yet the timer must come out below one interval.
  zyn::StepWetLightJitter(frantic, 1.0e30f);
  EXPECT_LT(frantic.jitterTimer, 1.0f / 3.0e38f + 1e-30f);
  zyn::WetLightSettings broken;
  broken.jitterRate = 10.0f;
  // NaN fails every ordered comparison and would stay in the timer for good, so it is put back to
  // 0.
  zyn::StepWetLightJitter(broken, std::nanf(""));
  EXPECT_EQ(broken.jitterTimer, 0.0f);
}

TEST_F(CoLightingTest, SeparateBufferLightsFadeInUpToOne) {
  renderer.Update(0.0f, settings, 0, manager);
  LightUnderTest light(zyn::kLightPoint, zyn::kLightModeSeparateBuffer);
  light.settings.separateFadeInTime = 0.05f;  // a frame of 1/30 s takes two thirds
  light.settings.separateValues[0] = 0.25f;
  std::vector<float> progress;
  for (int frame = 0; frame < 3; ++frame) {
    // Cleared each time so that the last draw belongs to this frame's offer. The progress advances
    // with the offers; no render runs between them.
    draws.draws.clear();
    zyn::OfferLightToCoLighting(light.light);
    ASSERT_FALSE(draws.draws.empty());
    progress.push_back(draws.draws.back().params.constants[9].z);
    EXPECT_EQ(draws.draws.back().params.constants[9].x, 0.25f);
  }
  EXPECT_NEAR(progress[0], 2.0f / 3.0f, 1e-5f);
  // The second frame would reach 4/3 and is held at 1.
  EXPECT_EQ(progress[1], 1.0f);
  EXPECT_EQ(progress[2], 1.0f);
}

TEST_F(CoLightingTest, ProbeLightsGatherAtThePlayerAndTheDirectionIsNormalised) {
  renderer.Update(0.0f, settings, 0, manager);
  LightUnderTest light(zyn::kLightPoint, zyn::kLightModeProbe);
  light.settings.weight0 = 0.5f;
  player.at = {0.0f, -50.0f, 0.0f, 0.0f};
  zyn::OfferLightToCoLighting(light.light);
  EXPECT_TRUE(draws.draws.empty()) << "probe lights are not drawn";
  // Comes to 0.5, so the colour sum expects 0.5 in y and 0.25 in w. The direction is scaled by
  // this factor but not by weight0, hence 0.5 there.
  const float a = 1.0f - 127.5f / 255.0f;
  EXPECT_NEAR(renderer.ProbeColorSum().y, 0.5f * 2.0f * a, 1e-4f);
  EXPECT_NEAR(renderer.ProbeColorSum().w, 0.5f * a, 1e-4f);
  EXPECT_NEAR(renderer.ProbeDirectionSum().y, a, 1e-4f);
  // The render turns the summed direction into a unit vector: 0.5 along y becomes 1.
  RenderColour();
  EXPECT_FLOAT_EQ(renderer.ProbeDirectionSum().y, 1.0f);

  // A new Update starts the sums afresh. With nothing gathered there is no length to divide by, so
  // a fixed direction is used.
  renderer.Update(0.0f, settings, 0, manager);
  RenderColour();
  EXPECT_EQ(renderer.ProbeDirectionSum().z, -1.0f) << "no probe light: straight down";
}

}  // namespace co_lighting_test
