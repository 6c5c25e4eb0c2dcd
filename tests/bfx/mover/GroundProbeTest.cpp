// The ground probe against a level plane the test moves: intervals spread by the probe's id
// (1.06 for ids 3 and 13, 1.08 for 4), the offset set at start and driven toward the ground
// by the next probe, the miss that lets it fall back by a tenth a second, the second cast
// that finds ground above the layer height, the switch that turns casts off, the shift at a
// surface change and the shrinking of the offset across up, and the deferred form's one
// request in flight with its filter words.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/probes/ProbeService.h"
#include "bfx/runtime/system/Simulation.h"
#include "tests/bfx/mover/MoverMotionFixture.h"

namespace {

using bfx::Vec3;

// Steps a ground probe over one flat layer while a test collider supplies a plane whose height, or
// absence, the test sets. Each immediate cast adds its filter word to the collider's contexts, so
// that list's size counts casts. Start places the offset at once; later steps cast when the
// countdown is due and then move the offset at a correction speed. In the deferred form a request
// waits in the probe service until a result is submitted, and a later step picks it up.
constexpr Vec3 kUp{0, 0, 1};
constexpr Vec3 kOnSurface{50, 50, 0};

class GroundProbeTest : public test::MoverMotionFixture {
 protected:
  void SetUp() override {
    MoverMotionFixture::SetUp();
    Load("tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 1 1 100\n");
    layer_ = bfx::PlannerLayerOf(*bfx::GetDefaultSpace(), 0);
  }
  // The switch is a global that some tests turn off; left off, it would stop the casts of every
  // test run after them in this process.
  void TearDown() override {
    bfx::g_probeForGround = true;
    MoverMotionFixture::TearDown();
  }

  const bfx::PlannerLayer* layer_ = nullptr;
};

// The factor grows by 0.02 per step of the id and repeats for ids ten apart. For id 3 the interval
// is 1.06 s, and 1.06 / 0.007 = 151.4 rounds up to 152 steps.
TEST_F(GroundProbeTest, IdsSpreadTheIntervalByAFiftiethPerStep) {
  struct Case {
    uint32_t id;
    float factor;
    int gap;  // steps of 0.007 s between casts at an interval of 1 s: ceil(factor / 0.007)
  };
  const Case cases[] = {{3, 1.06f, 152}, {13, 1.06f, 152}, {4, 1.08f, 155}, {0, 1.0f, 143}};
  for (const Case& c : cases) {
    bfx::GroundProbe probe(1.0f, 0, 0, c.id);
    EXPECT_FLOAT_EQ(probe.NextInterval(), c.factor) << c.id;
    collider_.contexts.clear();
    std::vector<int> casts;
    // 400 steps leave room for exactly three casts: the third comes at step 310 at the latest and
    // a fourth at step 429 at the earliest.
    for (int step = 0; step < 400; ++step) {
      const size_t before = collider_.contexts.size();
      probe.Step(layer_, kOnSurface, kUp, 0.007f);
      if (collider_.contexts.size() != before) casts.push_back(step);
    }
    ASSERT_EQ(casts.size(), 3u) << c.id;
    EXPECT_EQ(casts[0], 0) << "a new probe casts at its first step";
    EXPECT_EQ(casts[1] - casts[0], c.gap) << c.id;
    // Equal gaps mean the countdown restarts from the full interval. If the 0.004 s overrun of id
    // 3 were carried over, its third cast would come at step 303 and not 304.
    EXPECT_EQ(casts[2] - casts[1], c.gap) << c.id;
  }
}

TEST_F(GroundProbeTest, TheOffsetStartsOnTheGroundAndMovesTowardWhereTheNextProbeFindsIt) {
  collider_.height = 30.0f;
  bfx::GroundProbe probe(0.25f, 6, 8, 0);
  probe.Start(layer_, kOnSurface, kUp);
  EXPECT_EQ(probe.GetOffset(), (Vec3{0, 0, 30}));
  EXPECT_EQ(collider_.contexts, std::vector<uint32_t>{6}) << "the first filter word goes with the cast";

  collider_.height = 40.0f;
  // Start leaves the next probe due at once, so this step already casts. The 10 units of
  // difference are spread over the 0.25 s interval, 40 a second, and 0.1 s of that moves the
  // offset from 30 to 34.
  probe.Step(layer_, kOnSurface, kUp, 0.1f);
  EXPECT_FLOAT_EQ(probe.GetCountdown(), 0.25f);
  EXPECT_FLOAT_EQ(probe.GetCorrectionSpeed(), 10.0f / 0.25f);
  EXPECT_FLOAT_EQ(probe.GetOffset().z, 34.0f);
  probe.Step(layer_, kOnSurface, kUp, 0.1f);
  // The three steps move for 0.1, 0.1 and 0.05 s, giving 34, 38 and 40. Without the cut the offset
  // would overshoot to 42.
  probe.Step(layer_, kOnSurface, kUp, 0.1f);
  EXPECT_FLOAT_EQ(probe.GetOffset().z, 40.0f) << "the last step moves only for what is left of the countdown";
}

TEST_F(GroundProbeTest, AMissLetsTheOffsetFallBackByATenthASecond) {
  collider_.height = 30.0f;
  bfx::GroundProbe probe(0.25f, 0, 0, 0);
  probe.Start(layer_, kOnSurface, kUp);
  collider_.present = false;
  probe.Step(layer_, kOnSurface, kUp, 0.1f);
  // A tenth of the offset of 30 per second, downward; 0.1 s of it takes off 0.3.
  EXPECT_FLOAT_EQ(probe.GetCorrectionSpeed(), -3.0f);
  EXPECT_FLOAT_EQ(probe.GetOffset().z, 29.7f);
}

// The layer height is 50, so the first cast covers 50 down to -50 and misses a plane at 80. The
// upward cast reaches 4 * 50 = 200, which finds 80 but not 300.
TEST_F(GroundProbeTest, GroundAboveTheLayerHeightIsFoundByTheSecondCast) {
  collider_.height = 80.0f;
  bfx::GroundProbe probe(0.25f, 0, 0, 0);
  probe.Start(layer_, kOnSurface, kUp);
  EXPECT_EQ(collider_.contexts.size(), 3u) << "down from a height above, up four heights, then down again";
  EXPECT_FLOAT_EQ(probe.GetOffset().z, 80.0f);
  collider_.height = 300.0f;
  float distance = 0.0f;
  EXPECT_FALSE(bfx::CastForGround(*layer_, 0, kOnSurface, kUp, &distance)) << "beyond four heights";
  // Without a layer a jump's landing is probed for walkers one unit tall: four units reach it.
  ASSERT_GT(4.0f * bfx::GetWorldScale(), 300.0f);
  EXPECT_TRUE(bfx::CastForGround(*bfx::GetDefaultSpace(), bfx::GetWorldScale(), 0, kOnSurface, kUp, &distance));
  EXPECT_FLOAT_EQ(distance, 300.0f);
}

TEST_F(GroundProbeTest, TheSwitchTurnsCastsOff) {
  collider_.height = 30.0f;
  bfx::g_probeForGround = false;
  bfx::GroundProbe probe(0.25f, 0, 0, 0);
  probe.Start(layer_, kOnSurface, kUp);
  EXPECT_EQ(probe.GetOffset(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(collider_.contexts.empty());
}

TEST_F(GroundProbeTest, AShiftKeepsTheReportedPositionAndTheOffsetAcrossUpShrinks) {
  bfx::GroundProbe probe(0.25f, 0, 0, 0);
  probe.Start(layer_, kOnSurface, kUp);
  // The offset grows by the old surface point minus the new one, so surface point plus offset
  // stays where it was.
  probe.Shift({300, 0, 0}, {0, 0, 0});
  EXPECT_EQ(probe.GetOffset(), (Vec3{300, 0, 0}));
  probe.Step(layer_, kOnSurface, kUp, 0.5f);
  EXPECT_FLOAT_EQ(probe.GetOffset().x, 300.0f - 0.5f * 200.0f) << "a unit length a second";
  EXPECT_FLOAT_EQ(probe.GetOffset().z, 0.0f);
}

TEST_F(GroundProbeTest, DeferredProbesKeepOneRequestInFlightAndReadItsAnswerLater) {
  bfx::SetProbesDeferred(true);
  bfx::GroundProbe probe(0.25f, 6, 8, 0);
  probe.Step(layer_, kOnSurface, kUp, 0.1f);
  EXPECT_EQ(probe.GetState(), bfx::GroundProbe::kPending);
  bfx::ProbeBatchEntry entries[4];
  ASSERT_EQ(bfx::GetPendingProbes(entries, 4), 1);
  EXPECT_EQ(entries[0].firstWord, 6u);
  EXPECT_EQ(entries[0].secondWord, 8u);
  // The segment runs one layer height of 50 above and below the surface point.
  EXPECT_EQ(entries[0].start, (Vec3{50, 50, 50}));
  EXPECT_EQ(entries[0].end, (Vec3{50, 50, -50}));

  probe.Step(layer_, kOnSurface, kUp, 0.1f);
  EXPECT_EQ(probe.GetState(), bfx::GroundProbe::kPending) << "no answer yet";
  // Listing pending probes does not take them off the queue; the request stays until it is
  // answered and read.
  EXPECT_EQ(bfx::GetPendingProbes(entries, 4), 1) << "still one request";
  EXPECT_EQ(probe.GetOffset(), (Vec3{0, 0, 0}));

  // The listed entry itself is filled in and handed back, so the service can match the answer to
  // its request.
  entries[0].hit = true;
  entries[0].resultPoint = {50, 50, 20};
  bfx::SubmitProbeResults(entries, 1);
  probe.Step(layer_, kOnSurface, kUp, 0.1f);
  EXPECT_EQ(probe.GetState(), bfx::GroundProbe::kWaiting);
  EXPECT_FLOAT_EQ(probe.GetCountdown(), 0.25f);
  EXPECT_FLOAT_EQ(probe.GetCorrectionSpeed(), 20.0f / 0.25f);
  EXPECT_FLOAT_EQ(probe.GetOffset().z, 8.0f);
  EXPECT_EQ(bfx::GetPendingProbes(entries, 4), 0);
  EXPECT_TRUE(collider_.contexts.empty()) << "nothing cast at once";

  bfx::g_probeForGround = false;
  // Half a second is twice the interval, so a new request would have come due if the switch were
  // on.
  for (int i = 0; i < 5; ++i) probe.Step(layer_, kOnSurface, kUp, 0.1f);
  EXPECT_EQ(bfx::GetPendingProbes(entries, 4), 0) << "switched off: no request";
  EXPECT_FLOAT_EQ(probe.GetOffset().z, 8.0f) << "and no step";
}

TEST_F(GroundProbeTest, DroppingAProbeReleasesItsRequest) {
  bfx::SetProbesDeferred(true);
  // Allocated on the heap so that the test picks the moment of destruction. The destructor has to
  // withdraw the request, or the service would go on listing one whose probe is gone.
  auto* probe = new (bfx::kCategoryMover) bfx::GroundProbe(0.25f, 0, 0, 0);
  probe->Step(layer_, kOnSurface, kUp, 0.1f);
  bfx::ProbeBatchEntry entries[2];
  EXPECT_EQ(bfx::GetPendingProbes(entries, 2), 1);
  delete probe;
  EXPECT_EQ(bfx::GetPendingProbes(entries, 2), 0);
}

}  // namespace
