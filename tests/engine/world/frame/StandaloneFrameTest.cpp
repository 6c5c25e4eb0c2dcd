/*
 * Checks the order of a stand-alone frame by replacing the engine's frame services with a recorder
 * that turns each step into a line of text. The fake draw device writes into the same log, so the
 * point where queued immediate draws are flushed shows up between the frame's own steps. The
 * fixture installs both through scoped services, and the tests then drive either the free
 * functions or the least world layer and compare what was logged. The queue of deferred draws
 * lives outside the fixture, so tests that add to it also check that it ends empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/events/EventWorld.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/world/drawing/ImmediateDrawDevice.h"
#include "engine/world/drawing/ImmediateDraws.h"
#include "engine/world/LeastWorldLayer.h"
#include "engine/world/frame/StandaloneFrame.h"
#include "engine/world/frame/StandaloneFrameServices.h"

namespace {

// The three queries answer from plain fields that a test sets beforehand and log nothing, so the
// expected order holds however often the engine asks them.
class RecordingFrameServices final : public zyn::StandaloneFrameServices {
 public:
  bool IsWorldTimeSuppressed() const override { return suppressed; }
  uint32_t GameStateFlags() const override { return stateFlags; }
  float UnscaledFrameTime() const override { return unscaledTime; }
  // std::to_string writes a float with six decimals, so a step of 0 is logged as "begin 0.000000".
  // Tests that do not care about the step match only the prefix.
  void BeginDeviceFrame(float step) override { Record("begin " + std::to_string(step)); }
  void SetUpCameraPass() override { Record("camera"); }
  void RunCameraPass() override { Record("camera pass"); }
  void GameFlowFrameHook() override { Record("flow hook"); }
  void WaitForSceneCulling() override { Record("culling"); }
  void RenderScenes() override { Record("scenes"); }
  void SwitchFogOff() override { Record("fog off"); }
  void RenderFlashUi() override { Record("ui"); }
  void RunOverlayPass() override { Record("overlay pass"); }
  void DrawDebugText() override { Record("debug text"); }
  void EndDeviceFrame() override { Record("end"); }
  void ResetFrameCounters() override { Record("counters"); }
  void ClearFrameOffsets() override { Record("offsets"); }
  void StepEffects() override { Record("effects"); }

  void Record(const std::string& step) { log.push_back(step); }

  bool suppressed = false;
  uint32_t stateFlags = 0;
  float unscaledTime = 0.0f;
  std::vector<std::string> log;
};

// Shares the recorder's log instead of keeping its own; two separate logs could not show where
// between the frame's steps a flush happened.
class FlushWatchingDevice final : public zyn::ImmediateDrawDevice {
 public:
  explicit FlushWatchingDevice(RecordingFrameServices& services) : services_(services) {}
  void EnsureGameRender() override {}
  zyn::Matrix ScreenMatrix() const override { return Identity(); }
  zyn::Matrix CameraMatrix() const override { return Identity(); }
  void DrawImmediateMesh(const zyn::Matrix&, zyn::RenderTexture*, const void*, uint32_t, uint32_t, float) override {
    services_.Record("immediate draw");
  }
  void DrawPreparedMesh(const zyn::Matrix&, const void*, uint32_t, uint32_t) override {}
  zyn::RenderTexture* GetTexture(uint32_t) override { return nullptr; }

 private:
  static zyn::Matrix Identity() {
    zyn::Matrix matrix;
    matrix.SetIdentity();
    return matrix;
  }
  RecordingFrameServices& services_;
};

class StandaloneFrameTest : public ::testing::Test {
 protected:
  RecordingFrameServices services;
  // The member order matters: the device binds to the recorder, and the scoped services below
  // refer to both. Destruction runs in reverse, so the scoped services end before the objects they
  // were given.
  FlushWatchingDevice device{services};
  zyn::ScopedService<zyn::StandaloneFrameServices> useServices{zyn::StandaloneFrameServicesSlot(), services};
  zyn::ScopedService<zyn::ImmediateDrawDevice> useDevice{zyn::ImmediateDrawDeviceSlot(), device};
};

TEST_F(StandaloneFrameTest, TheStepFollowsSuppressionTheScaleAndTheUnscaledFlag) {
  // Without a timing record the frame time scale is 1.
  EXPECT_FLOAT_EQ(zyn::StandaloneFrameStep(), 1.0f / 30.0f);
  services.stateFlags = zyn::kGameStateUnscaledStep;
  // The time is not used as it stands: 0.06 comes out as a step of 0.001, a sixtieth of it.
  services.unscaledTime = 0.06f;
  EXPECT_FLOAT_EQ(zyn::StandaloneFrameStep(), 0.001f);
  // The unscaled flag and its time stay set here, so a step of 0 shows that suppression wins over
  // them.
  services.suppressed = true;
  EXPECT_EQ(zyn::StandaloneFrameStep(), 0.0f);
}

TEST_F(StandaloneFrameTest, AFrameRunsItsStepsInOrderAndFlushesTheDeferredDraws) {
  const unsigned char vertices[zyn::kQuadBytes] = {};
  // Suppression makes the step exactly 0, which gives the first log line a fixed text.
  services.suppressed = true;
  zyn::BeginStandaloneFrame();
  // Queued after the begin's last step, "flow hook", yet logged only after "overlay pass": the
  // deferred mode holds the draw until the end of the frame flushes it.
  zyn::DrawQuads(zyn::kImmediateDeferred, 1, vertices, 1);
  zyn::EndStandaloneFrame();
  // "scenes" is expected twice, once after the culling wait and again after the debug text, just
  // before the device frame ends. "offsets" and "effects" are absent because a plain begin and end
  // pair does not run them; RenderStandaloneFrames does.
  const std::vector<std::string> expected = {
      "begin 0.000000", "camera", "camera pass", "flow hook", "culling", "scenes", "fog off", "ui",
      "overlay pass", "immediate draw", "debug text", "scenes", "end", "counters"};
  EXPECT_EQ(services.log, expected);
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), 0u);
}

TEST_F(StandaloneFrameTest, RenderStandaloneFramesRendersExactlyFourFramesAlsoAsTheWorldsBlackFrames) {
  zyn::LeastWorldLayer world;
  for (bool throughWorld : {false, true}) {
    // Without this the second pass would count the first pass's frames too and find eight begins
    // instead of four.
    services.log.clear();
    if (throughWorld) {
      world.RenderStandaloneFrames();  // the game flow's black frames between levels
    } else {
      zyn::RenderStandaloneFrames();
    }
    int begins = 0;
    int ends = 0;
    int effects = 0;
    for (const std::string& step : services.log) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test that accepts a begin line with whatever step it carries.
      begins += step.rfind("begin", 0) == 0 ? 1 : 0;
      ends += step == "end" ? 1 : 0;
      effects += step == "effects" ? 1 : 0;
    }
    EXPECT_EQ(begins, 4) << throughWorld;
    EXPECT_EQ(ends, 4) << throughWorld;
    EXPECT_EQ(effects, 4) << throughWorld;
    // Fatal on purpose: the checks below index entries 0 and 5.
    ASSERT_GE(services.log.size(), 6u);
    EXPECT_EQ(services.log[0], "offsets");
    EXPECT_EQ(services.log[5], "effects");  // after the begin's four steps
  }
}

// Counts the game render object's draw steps.
struct CountingRenderSteps final : zyn::GameRenderHooks {
  void Update(float, float) override {}
  // Counts calls, so a test can tell a frame drawn by the game render from a stand-alone one,
  // which must leave the count at 0.
  int32_t DrawViews() override { return ++draws; }
  int32_t draws = 0;
};

TEST_F(StandaloneFrameTest, TheWorldsDisplayFrameIsAStandAloneFrameAndItsEndAloneFlushesAndDraws) {
  const unsigned char vertices[zyn::kQuadBytes] = {};
  CountingRenderSteps steps;
  zyn::ScopedService<zyn::GameRenderHooks> use(zyn::GameRenderHooksSlot(), steps);
  zyn::LeastWorldLayer world;
  world.BeginDisplayFrame();  // a plain or loading frame
  zyn::DrawQuads(zyn::kImmediateDeferred, 1, vertices, 1);
  world.EndDisplayFrame();
  ASSERT_GE(services.log.size(), 2u);
  EXPECT_EQ(services.log.front().rfind("begin", 0), 0u);
  EXPECT_EQ(services.log.back(), "counters");
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), 0u);
  EXPECT_EQ(steps.draws, 0);  // the game render draws in-game frames only

  // The same EndDisplayFrame now runs without a BeginDisplayFrame before it. It then runs none of
  // the recorded frame steps: it flushes the queued draw and calls DrawViews once, where the
  // paired call above ended a whole stand-alone frame and left DrawViews alone.
  services.log.clear();
  zyn::DrawQuads(zyn::kImmediateDeferred, 1, vertices, 1);
  world.EndDisplayFrame();  // the in-game frame's end-of-frame render step
  EXPECT_EQ(services.log, std::vector<std::string>{"immediate draw"});
  EXPECT_EQ(zyn::QueuedImmediateDrawCount(), 0u);
  EXPECT_EQ(steps.draws, 1);
}

}  // namespace
