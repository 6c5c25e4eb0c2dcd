/*
 * Runs the screen fade channels frame by frame and checks both their values and the quads they
 * draw. `SetTarget` starts a fade to a percentage over a number of frames, `Update` moves it and
 * queues the quads, and `RecordingQuads` keeps what was queued so that colours, depths and corners
 * can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/FadeChannels.h"
#include "engine/world/drawing/ScreenQuads.h"

namespace zyn {
namespace {

class RecordingQuads final : public ScreenQuads {
 public:
  struct Batch {
    uint32_t flags;
    uint32_t quads;
    std::vector<ScreenVertex> vertices;
  };
  void Queue(uint32_t drawFlags, uint32_t, const ScreenVertex* vertices, uint32_t quadCount) override {
    // The vertices are copied, four to a quad, so they can still be read after `Queue` has
    // returned.
    batches.push_back({drawFlags, quadCount, std::vector<ScreenVertex>(vertices, vertices + 4 * quadCount)});
  }
  std::vector<Batch> batches;
};

constexpr float kNear = 5.0f;

struct FadeChannelsTest : ::testing::Test {
  void Frames(int count, float scale = 1.0f, bool loadingWait = false) {
    for (int i = 0; i < count; ++i) {
      // Emptied before each update, so after several frames only the last one's batches remain.
      quads.batches.clear();
      fades.Update(scale, loadingWait, kNear, quads);
    }
  }
  FadeChannels fades;
  RecordingQuads quads;
};

TEST_F(FadeChannelsTest, AFadeMovesLinearlyAndStopsExactlyAtItsTarget) {
  fades.SetTarget(10, 100, 30);
  // Half of 30 frames gives 50 percent. Full cover is an alpha of 128, not 255, so half is 64 in
  // the top byte.
  Frames(15);
  EXPECT_FLOAT_EQ(fades.Value(10), 50.0f);
  ASSERT_EQ(quads.batches.size(), 1u);
  EXPECT_EQ(quads.batches[0].vertices[0].colour, 64u << 24) << "alpha 64 at half";
  Frames(15);
  EXPECT_EQ(fades.Value(10), 100.0f);
  Frames(5);
  EXPECT_EQ(fades.Value(10), 100.0f);
  EXPECT_EQ(quads.batches[0].vertices[3].colour, 128u << 24);
  EXPECT_TRUE(fades.IsSettled(10));

  // From 100 down to 25 in 10 frames is 7.5 a frame, so four frames give 70. The eleventh frame
  // must not go below 25.
  fades.SetTarget(10, 25, 10);
  Frames(4);
  EXPECT_FLOAT_EQ(fades.Value(10), 70.0f);
  EXPECT_FALSE(fades.IsActive(10)) << "fading out";
  Frames(7);
  EXPECT_EQ(fades.Value(10), 25.0f);
}

TEST_F(FadeChannelsTest, TheFrameScaleSpeedsAFadeAndItsLastStepIsClamped) {
  fades.SetTarget(9, 100, 7);
  // 100 / 7 a frame, doubled by the scale, gives 600 / 7 or about 85.7 after three frames. A
  // fourth would reach 114.3 and is held at 100.
  Frames(3, 2.0f);
  EXPECT_FLOAT_EQ(fades.Value(9), 600.0f / 7.0f);
  Frames(1, 2.0f);
  EXPECT_EQ(fades.Value(9), 100.0f) << "never past the target";
}

TEST_F(FadeChannelsTest, OneFrameOrLessAppliesTheTargetAtOnce) {
  // The value is there without any update, and counts of zero or less take the same way instead of
  // becoming a divisor.
  for (int32_t frames : {1, 0, -5}) {
    fades.SetTarget(7, 40, frames);
    EXPECT_EQ(fades.Value(7), 40.0f) << frames;
    fades.SetTarget(7, 0, frames);
    EXPECT_EQ(fades.Value(7), 0.0f) << frames;
  }
}

TEST_F(FadeChannelsTest, WhileWaitingForLoadingOnlyTheLoadingChannelMoves) {
  fades.SetTarget(9, 100, 10);
  fades.SetTarget(10, 100, 10);
  Frames(5, 1.0f, true);
  EXPECT_FLOAT_EQ(fades.Value(9), 50.0f);
  EXPECT_EQ(fades.Value(10), 0.0f);
  // Channel 10 takes a single step of 10: the frames it waited through are not made up for.
  Frames(1);
  EXPECT_FLOAT_EQ(fades.Value(10), 10.0f);
}

TEST_F(FadeChannelsTest, ChannelsOutsideTheTwelveAreIgnored) {
  // Valid channels run from 0 to 11, so 12 is the first one past the end.
  for (int channel : {-1, 12, 1000}) {
    fades.SetTarget(channel, 100, 0);
    EXPECT_EQ(fades.Value(channel), 0.0f);
    EXPECT_FALSE(fades.IsActive(channel));
  }
  Frames(1);
  EXPECT_TRUE(quads.batches.empty());
}

TEST_F(FadeChannelsTest, ShapesColoursAndDepthsFollowTheChannel) {
  struct Case {
    int channel;
    uint32_t quadCount;
    uint32_t colour;
    float z;
  };
  // Channels 0, 3 and 8 draw nothing even at 100 percent. Channels 6 and 11 draw two bars, and
  // channel 5 lies 2 units deeper than the rest.
  const Case cases[] = {{0, 0, 0, 0}, {3, 0, 0, 0}, {8, 0, 0, 0}, {4, 1, 0x80808080u, kNear + 0.0001f},
                        {5, 1, 0x80808080u, kNear + 2.0001f}, {6, 2, 0x80000000u, kNear + 0.0001f},
                        {7, 1, 0x80000000u, kNear + 0.0001f}, {11, 2, 0x80000000u, kNear + 0.0001f}};
  for (const Case& c : cases) {
    // A new object for each case, since a channel left at 100 by an earlier case would add its own
    // batch.
    FadeChannels one;
    quads.batches.clear();
    one.SetTarget(c.channel, 100, 0);
    one.Update(1.0f, false, kNear, quads);
    if (c.quadCount == 0) {
      EXPECT_TRUE(quads.batches.empty()) << c.channel;
      continue;
    }
    ASSERT_EQ(quads.batches.size(), 1u) << c.channel;
    const RecordingQuads::Batch& batch = quads.batches[0];
    EXPECT_EQ(batch.flags, 2u);
    EXPECT_EQ(batch.quads, c.quadCount) << c.channel;
    EXPECT_EQ(batch.vertices[0].colour, c.colour) << c.channel;
    EXPECT_FLOAT_EQ(batch.vertices[0].z, c.z) << c.channel;
    EXPECT_FLOAT_EQ(batch.vertices[0].x, -1.01f);
    EXPECT_FLOAT_EQ(batch.vertices[3].x, 1.01f);
    if (c.quadCount == 2) {
      // The bars run from just outside the screen edge to 0.75, so each covers an eighth of the
      // height from -1 to 1.
      EXPECT_FLOAT_EQ(batch.vertices[0].y, -1.01f);
      EXPECT_FLOAT_EQ(batch.vertices[3].y, -0.75f);
      EXPECT_FLOAT_EQ(batch.vertices[4].y, 0.75f);
      EXPECT_FLOAT_EQ(batch.vertices[7].y, 1.01f);
    }
  }
}

TEST_F(FadeChannelsTest, LetterboxBarsRaiseTheStateFlagsByTheirAlpha) {
  struct Case {
    float percent;
    uint32_t flags;
  };
  // The dark flag comes on between 20 and 30 percent; at 100 the black flag joins it.
  for (const Case& c : {Case{20, 0}, Case{30, FadeChannels::kFlagLetterboxDark},
                        Case{100, FadeChannels::kFlagLetterboxDark | FadeChannels::kFlagLetterboxBlack}}) {
    fades.SetTarget(11, c.percent, 0);
    Frames(1);
    EXPECT_EQ(fades.StateFlags(), c.flags) << c.percent;
  }
  fades.SetTarget(11, 0, 0);
  Frames(1);
  EXPECT_EQ(fades.StateFlags(), 0u) << "cleared at every update";
}

TEST_F(FadeChannelsTest, ActiveMeansFadingInOrHoldingAVisibleFade) {
  EXPECT_FALSE(fades.IsActive(10)) << "resting at 0";
  // Active from the moment a higher target is set, before any frame has moved the value.
  fades.SetTarget(10, 60, 10);
  EXPECT_TRUE(fades.IsActive(10));
  Frames(10);
  EXPECT_TRUE(fades.IsActive(10)) << "holding";
  fades.Reset();
  EXPECT_EQ(fades.Value(10), 0.0f);
  EXPECT_EQ(fades.Target(10), 0.0f);
  EXPECT_EQ(fades.ActiveCount(), 0);
}

}  // namespace
}  // namespace zyn
