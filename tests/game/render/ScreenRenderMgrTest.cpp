/*
 * Drives the screen render manager through a frame on a recording device and checks where its
 * passes land, how it sizes and fills the reduced targets, and in which order it calls its
 * effects. Most tests use the shared fixture, whose scene already holds the manager's passes, and
 * read the queued drawables back from the depth pass. The tests of pass registration bring their
 * own device, since the order or number of passes already registered decides their result. The
 * downsample drawables and the bokeh kernel are checked directly.
 */
#include "game/render/screen/ScreenRenderMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/null/NullRenderSurface.h"
#include "game/render/screen/BokehBlurDrawable.h"
#include "game/render/screen/DownsampleDrawable.h"
#include "tests/game/render/ScreenPassFixture.h"

namespace screen_render_mgr_test {

using zyn::ScreenRenderMgr;

// Records what the manager asks of it, with the mask, in one shared log.
class RecordingEffect final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  // The log is borrowed. The manager that takes the effect is a fixture member and outlives the
  // test body's log, so no recorded call may happen after the body ends.
  RecordingEffect(std::string name, bool early, std::vector<std::string>* log)
      : name_(std::move(name)), early_(early), log_(log) {}
  void Update(float, const zyn::CameraState&, int32_t unit, ScreenRenderMgr&) override {
    log_->push_back(name_ + " update " + std::to_string(unit));
  }
  void Render(float, const zyn::CameraState&, int32_t, ScreenRenderMgr&, uint32_t mask) override {
    // Any mask other than the depth pass's is logged as colour, so the two passes have to have
    // different masks for the log to mean anything.
    log_->push_back(name_ + (mask == ScreenRenderMgr::GetDepthPassMask() ? " depth" : " colour"));
  }
  void PostRender(ScreenRenderMgr&) override { log_->push_back(name_ + " post"); }
  bool RendersEarly() override { return early_; }
  void ShiftOrigin(const zyn::Vector3&) override { log_->push_back(name_ + " shift"); }

 private:
  std::string name_;
  bool early_;
  std::vector<std::string>* log_;
};

using ScreenRenderMgrTest = ::test::ScreenPassFixture;

TEST_F(ScreenRenderMgrTest, ThePostProcessPassesFollowTheDecalNormalAndPredatorPassesOncePerDevice) {
  // A device of its own: the orders of passes 13 and 5 before any effect made passes of its own
  // (the least device leaves both free, and the effects' passes may take them).
  zyn::test::TestRenderDevice fresh;
  // Both orders are read before the manager below exists, because its new passes could take
  // numbers 13 or 5 and change the answer.
  const uint32_t decalOrder = fresh.GetPassOrder(13);
  const uint32_t predatorOrder = fresh.GetPassOrder(5);
  ScreenRenderMgr first;
  const int32_t depth = ScreenRenderMgr::GetDepthPass();
  const int32_t colour = ScreenRenderMgr::GetColourPass();
  ASSERT_GE(depth, 0);
  ASSERT_GE(colour, 0);
  EXPECT_NE(depth, colour);
  // The mask is the pass number's bit: pass 3, for instance, would give 1 << 3 = 8.
  EXPECT_EQ(ScreenRenderMgr::GetDepthPassMask(), 1u << depth);
  EXPECT_EQ(fresh.GetPassOrder(depth), decalOrder + 8);
  EXPECT_EQ(fresh.GetPassOrder(colour), predatorOrder + 8);
  fresh.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  // Rendering is run in a frame with no scene opened on this device, so it has to cope without
  // pass lists to queue into.
  first.Render(0.0f, nullptr, settings);
  fresh.EndFrame();
  ScreenRenderMgr other;
  // A second manager on the same device has to reuse the passes; registering again would move the
  // numbers compared below.
  other.Update(0.0f, nullptr, settings);
  EXPECT_EQ(ScreenRenderMgr::GetDepthPass(), depth) << "registered once";
  EXPECT_EQ(ScreenRenderMgr::GetColourPass(), colour);
}

TEST_F(ScreenRenderMgrTest, TheReducedTargetsHalveAndQuarterTheSourceByShifts) {
  // Odd sizes tell shifting from rounding: 1279 >> 1 = 639 and 1279 >> 2 = 319, 719 >> 1 = 359 and
  // 719 >> 2 = 179, where rounding to nearest would give 640 and 360 for the halves.
  device.backBufferWidth = 1279;
  device.backBufferHeight = 719;
  // Only the half-size scene copy depends on the back end; the depth targets are held to the same
  // flags on both.
  struct Case {
    uint32_t mode;
    uint32_t sceneFlags;
    uint32_t sceneFormat;
  } cases[] = {{zyn::kRenderModeD3D11, 0x51, 31}, {zyn::kRenderModeD3D9, 0x11, 0}};
  for (const Case& c : cases) {
    zyn::test::ScopedRenderMode mode(c.mode);
    // The same manager prepares for both modes, so the second round also shows that it doesn't
    // keep the scene copy with the first mode's flags and format.
    manager.PrepareTargets(1, ScreenRenderMgr::kDepthPassMask, 0.0f, 0.0f);
    const auto* halfDepthBuffer = static_cast<const zyn::NullRenderSurface*>(manager.GetHalfResDepthBuffer());
    const auto* quarterDepth = static_cast<const zyn::NullRenderSurface*>(manager.GetQuarterResDepth());
    ASSERT_NE(halfDepthBuffer, nullptr);
    ASSERT_NE(quarterDepth, nullptr);
    EXPECT_EQ(halfDepthBuffer->GetWidth(), 639);
    EXPECT_EQ(halfDepthBuffer->GetHeight(), 359);
    EXPECT_TRUE(halfDepthBuffer->depth);
    EXPECT_EQ(halfDepthBuffer->flags, 0x11u);
    EXPECT_EQ(quarterDepth->GetWidth(), 319);
    EXPECT_EQ(quarterDepth->GetHeight(), 179);
    EXPECT_EQ(quarterDepth->flags, 0x91u);
    const auto* halfScene = static_cast<const zyn::NullRenderSurface*>(manager.GetHalfResScene());
    ASSERT_NE(halfScene, nullptr);
    EXPECT_EQ(halfScene->GetWidth(), 639);
    EXPECT_EQ(halfScene->flags, c.sceneFlags) << c.mode;
    EXPECT_EQ(halfScene->format, c.sceneFormat) << c.mode;
    EXPECT_EQ(manager.GetHalfResDepthTexture()->GetHeight(), 359);
  }
}

TEST_F(ScreenRenderMgrTest, PreparationDrawablesRunInQueueOrderAtTheirKeys) {
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  // A base of 100 and a step of 1 make each key readable as an offset: 104 is the base plus four
  // steps, 117 the base plus seventeen.
  manager.PrepareTargets(1, ScreenRenderMgr::kDepthPassMask, 100.0f, 1.0f);
  const std::vector<zyn::IRenderDrawable*> queued = PassDrawables(DepthPass());
  // The target switches go to the device; the rest are queued in the depth pass.
  EXPECT_EQ(device.CountCalls("AddSetRenderTarget"), 4u);
  const float keys[] = {104, 107, 108, 109, 112, 116, 117};
  ASSERT_EQ(queued.size(), std::size(keys));
  for (size_t i = 0; i < queued.size(); ++i) EXPECT_FLOAT_EQ(queued[i]->sortValue, keys[i]) << i;
  // The downsamples are the first, third and fifth entries; the last of them is the one that
  // reduces colour.
  for (const size_t downsample : {0u, 2u, 4u})
    EXPECT_NE(dynamic_cast<zyn::DownsampleDrawable*>(queued[downsample]), nullptr) << downsample;
  EXPECT_EQ(static_cast<zyn::DownsampleDrawable*>(queued[4])->mode, zyn::DownsampleDrawable::kColourMode);

  // With base and step both zero, all keys are equal and only queue order is left to separate the
  // drawables. They are appended behind the first batch in the same pass, which is why the checks
  // and the draw below start at queued.size().
  manager.PrepareTargets(1, ScreenRenderMgr::kDepthPassMask, 0.0f, 0.0f);
  const std::vector<zyn::IRenderDrawable*> flat = PassDrawables(DepthPass());
  for (size_t i = queued.size(); i < flat.size(); ++i) EXPECT_FLOAT_EQ(flat[i]->sortValue, 0.0f);
  // Drawn in order, the half scene lands in slot 1 and the half depth in slot 3.
  DrawPass(DepthPass(), queued.size());
  // The slots are filled when the drawables run, not when they are queued, so they can only be
  // read after DrawPass.
  EXPECT_EQ(device.GetRenderStates().GetGlobalTexture(ScreenRenderMgr::kHalfSceneSlot),
            manager.GetHalfResSceneTexture());
  EXPECT_EQ(device.GetRenderStates().GetGlobalTexture(ScreenRenderMgr::kHalfDepthSlot),
            manager.GetHalfResDepthTexture());
}

TEST_F(ScreenRenderMgrTest, EarlyEffectsRenderInBothPassesBeforeLateOnesWhereverTheyStand) {
  // The early effect is placed between two late ones, so calling them simply in turn would give a
  // different log.
  std::vector<std::string> log;
  manager.SetEffect(ScreenRenderMgr::kLowResLightSlot, std::make_unique<RecordingEffect>("late", false, &log));
  manager.SetEffect(ScreenRenderMgr::kFogSlot, std::make_unique<RecordingEffect>("fog", true, &log));
  manager.SetEffect(ScreenRenderMgr::kOffscreenAlphaSlot, std::make_unique<RecordingEffect>("alpha", false, &log));
  manager.Update(0.5f, nullptr, settings);
  manager.Render(0.5f, nullptr, settings);
  // Update and post calls go late, fog, alpha. Rendering regroups them: fog finishes depth and
  // colour first, then the late effects share each pass, both drawing depth before either draws
  // colour. A late effect's colour work can therefore count on the depth work of all of them.
  const std::vector<std::string> expected = {
      "late update -1", "fog update -1", "alpha update -1", "fog depth", "fog colour", "late depth", "alpha depth",
      "late colour",    "alpha colour",  "late post",       "fog post",  "alpha post"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(manager.GetHalfResSceneTexture(), nullptr) << "the scene copy is forgotten after the frame's render";
  EXPECT_NE(manager.GetHalfResDepthTexture(), nullptr);
}

TEST_F(ScreenRenderMgrTest, AnOriginShiftReachesTheLensEffectAlone) {
  std::vector<std::string> log;
  manager.SetEffect(ScreenRenderMgr::kFogSlot, std::make_unique<RecordingEffect>("fog", true, &log));
  // The fog effect is installed but has to stay silent, so the log is still empty when the lens
  // effect is added.
  manager.ShiftOrigin({1.0f, 2.0f, 3.0f, 0.0f});
  EXPECT_TRUE(log.empty());
  manager.SetEffect(ScreenRenderMgr::kLensEffectSlot, std::make_unique<RecordingEffect>("lens", true, &log));
  manager.ShiftOrigin({1.0f, 2.0f, 3.0f, 0.0f});
  EXPECT_EQ(log, std::vector<std::string>{"lens shift"});
}

TEST_F(ScreenRenderMgrTest, AFrameOfTheManagerTakesNothingFromTheHeap) {
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  // Sets up whatever is created on first use, so that it falls before the first reading.
  manager.Render(0.0f, nullptr, settings);  // the first frame's work warms nothing up
  zyn::AllocStats before = {};
  zyn::GameHeap().GetStats(&before);
  manager.Update(0.0f, nullptr, settings);
  manager.Render(0.0f, nullptr, settings);
  zyn::AllocStats after = {};
  zyn::GameHeap().GetStats(&after);
  EXPECT_EQ(after.overheadHeld, before.overheadHeld);
  // An unchanged heap proves little if the frame's own memory ran out and work was skipped, so no
  // frame allocation may have been refused.
  EXPECT_EQ(device.GetTotals().frameAllocationsRefused, 0u);
}

TEST_F(ScreenRenderMgrTest, DownsamplesAreQueuedOnlyOnTheTwoBackEndsAndRecordTheirTextureOncePerFrame) {
  {
    zyn::test::ScopedRenderMode none(zyn::kRenderModeNone);
    EXPECT_EQ(zyn::QueueDownsampleDepth(DepthMask(), 0.0f), nullptr);
  }
  zyn::test::ScopedRenderMode mode(zyn::kRenderModeD3D11);
  zyn::NullRenderSurface scene{1280, 720, zyn::NullRenderDevice::kTemporaryTarget, 0, false};
  zyn::NullRenderSurface half{640, 360, zyn::NullRenderDevice::kTemporaryTarget, 0, false};
  zyn::NullRenderSurface quarter{320, 180, zyn::NullRenderDevice::kTemporaryTarget, 0, false};
  zyn::NullRenderSurface depth{1280, 720, zyn::NullRenderDevice::kTemporaryTarget, 0, true};
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  states.boundColourTarget = &half;
  states.sceneColourTexture = scene.GetRenderTexture();
  // The colour texture and the target are set but the scene's depth isn't yet, so this draw may
  // not record a reduced depth. Otherwise it would claim the frame's one record and spoil the
  // checks below.
  zyn::QueueDownsampleDepth(DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(states.reducedDepthTexture, nullptr) << "without the scene's depth there is nothing to reduce";
  states.sceneDepthTexture = depth.GetRenderTexture();
  auto* first = static_cast<zyn::DownsampleDrawable*>(zyn::QueueDownsampleDepth(DepthMask(), 0.0f));
  ASSERT_NE(first, nullptr);
  first->Draw(0, nullptr);
  EXPECT_FLOAT_EQ(first->constants.x, 0.5f / 640.0f);
  EXPECT_FLOAT_EQ(first->constants.y, 0.5f / 360.0f);
  EXPECT_EQ(states.blendWord, zyn::DownsampleDrawable::kBlendWord);
  // A second, smaller target in the same frame: its draw goes ahead, but the record has to keep
  // pointing at the half-size texture.
  states.boundColourTarget = &quarter;
  zyn::QueueDownsampleDepth(DepthMask(), 0.0f)->Draw(0, nullptr);
  EXPECT_EQ(states.reducedDepthTexture, half.GetRenderTexture()) << "the frame's first reduced depth is kept";
  // Only depth downsamples were drawn, so the colour record stays untouched.
  EXPECT_EQ(states.reducedSceneTexture, nullptr);
}

TEST(BokehBlur, TheKernelsThreeRingsAndTheComputePathsRules) {
  const zyn::BokehKernel kernel = zyn::MakeBokehKernel();
  // Reads the vectors as one run of floats, two points to a vector: point n, counted from 0, has
  // its x at 2n and its y at 2n + 1. The outer ring holds points 0 to 15, so the middle ring's
  // 11th point is number 16 + 10 = 26, and number 31 is the last of the sixteen vectors.
  const float* offsets = &kernel.offsets[0].x;
  // Sixteen points share the circle, 360 / 16 = 22.5 degrees apart, and the first lies one step
  // in: cos 22.5 degrees is about 0.92388.
  EXPECT_NEAR(offsets[0], 0.9238795f, 1e-6f) << "22.5 degrees on the outer ring";
  EXPECT_NEAR(offsets[30], 1.0f, 1e-6f) << "the 16th point at 360 degrees";
  EXPECT_NEAR(offsets[31], 0.0f, 1e-6f);
  EXPECT_NEAR(offsets[2 * 26], 0.66666f, 1e-5f) << "the 11th point of the middle ring";
  EXPECT_NEAR(offsets[2 * 31], 0.33333f, 1e-5f) << "the last point of the inner ring";
  EXPECT_TRUE(zyn::UsesBokehComputePath(0xB000, 2));
  EXPECT_FALSE(zyn::UsesBokehComputePath(0xA100, 2)) << "below feature level 11.0 the pixel path";
  EXPECT_FALSE(zyn::UsesBokehComputePath(0xB000, 1));
  // The odd height shows that partial groups round up. The first step fits groups of 16 by 16: 640
  // / 16 = 40 and 359 / 16 = 22.4, so 23. The second fits 128 by 2: 5 and 179.5, so 180. The third
  // fits 2 by 128: 320 and 2.8, so 3.
  const zyn::BokehDispatches sizes = zyn::BokehDispatchSizes(640, 359);
  EXPECT_EQ(sizes.groups[0][0], 40u);
  EXPECT_EQ(sizes.groups[0][1], 23u);
  EXPECT_EQ(sizes.groups[1][0], 5u);
  EXPECT_EQ(sizes.groups[1][1], 180u);
  EXPECT_EQ(sizes.groups[2][0], 320u);
  EXPECT_EQ(sizes.groups[2][1], 3u);
}

}  // namespace screen_render_mgr_test

namespace screen_render_mgr_test {

TEST(ScreenRenderMgrPasses, AFullPassTableLeavesThePostProcessMasksEmptyAndTheFrameSound) {
  zyn::test::TestRenderDevice device;
  // Registers passes until the device returns a negative number, so the table is full before the
  // manager asks for its own two.
  while (device.RegisterPass(0, 0x100, 2, 5) >= 0) {
  }
  device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  zyn::SceneViewDesc view = zyn::test::PerspectiveView(1.0f, 100.0f);
  view.passMask = 0xFFFFFFFFu;
  device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  ScreenRenderMgr manager;
  const zyn::CameraState settings;
  manager.Update(0.0f, nullptr, settings);
  EXPECT_EQ(ScreenRenderMgr::GetDepthPass(), -1);
  EXPECT_EQ(ScreenRenderMgr::GetDepthPassMask(), 0u) << "no pass: no bit, and nothing shifted by -1";
  EXPECT_EQ(ScreenRenderMgr::GetColourPassMask(), 0u);
  // With both masks empty the manager still has to get through a whole render, and the scene and
  // frame have to close normally after it.
  manager.Render(0.0f, nullptr, settings);
  device.EndScene();
  device.EndFrame();
}

}  // namespace screen_render_mgr_test
