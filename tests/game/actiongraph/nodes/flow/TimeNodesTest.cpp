/*
 * Builds one timing or logging node at a time, writes its inputs, steps the harness frame by frame
 * and checks which outputs fired, when and with what value. A harness frame stands for a thirtieth
 * of a second multiplied by the time scale in services, and the expected frame numbers follow from
 * that. Scales are set before the node runs, and each Rebuild starts again with a new graph and no
 * recorded outputs. Outputs otherwise pile up across drains and frames until Clear.
 */
#include <gtest/gtest.h>

#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace {

using zyn::AGValue;

class TimeNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The update (1-based) at which output 0 first fired, or 0.
  int FirstFiring(int limit) {
    // The count starts at this call, not when the node was started. Output 0 must be empty on
    // entry, or the first update is reported whatever the node did.
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      if (!On(0).empty()) return frame;
    }
    return 0;
  }
};

TEST_F(TimeNodesTest, OneSecondDelayFiresWhenTheAddedMultiplierExceedsThirty) {
  struct Case {
    uint8_t realTime;
    float gameScale;
    float realScale;
    int expectedFrame;
  };
  // The sum of multipliers has to exceed 30, not reach it. At 1.0 it is 30 after 30 frames and
  // passes on the 31st; at 0.5 it is 30 after 60 frames and passes on the 61st.
  const Case cases[] = {
      {1, 1.0f, 1.0f, 31},  // real time, steady frames
      {1, 0.5f, 1.0f, 31},  // real time ignores the time scale
      {0, 0.5f, 1.0f, 61},  // game time under a 0.5 time scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.realTime) << " " << c.gameScale);
    services.scale = c.gameScale;
    services.realScale = c.realScale;
    // Byte 4 selects real time, byte 5 makes the duration a number of frames, and byte 6 lets a
    // new value restart the wait.
    Rebuild(529, Record().F32(0, 1.0f).U8(4, c.realTime).U8(5, 0).U8(6, 0), 3, 1);
    Write(0, AGValue::Int(9));
    Drain();
    EXPECT_EQ(FirstFiring(100), c.expectedFrame);
    ASSERT_EQ(On(0).size(), 1u);
    EXPECT_EQ(On(0)[0].AsInt(), 9);
    Frame();
    EXPECT_EQ(graph->updateList.count, 0u) << "withdraws its updates once fired";
  }
}

TEST_F(TimeNodesTest, DelayKeepsItsTimeForANewValueUnlessRestartingAndCancelStops) {
  Rebuild(529, Record().F32(0, 3.0f).U8(5, 1), 3, 1);  // three frames
  Write(0, AGValue::Int(1));
  Drain();
  Frames(2);
  Write(0, AGValue::Int(2));  // no restart flag: the elapsed time stays
  Drain();
  // Two updates ran before the second value and two follow it: the fourth is the first to exceed
  // three. With the restart flag below, all four are counted after the new value.
  EXPECT_EQ(FirstFiring(10), 2);
  EXPECT_EQ(On(0)[0].AsInt(), 2) << "the newest value leaves";

  Rebuild(529, Record().F32(0, 3.0f).U8(5, 1).U8(6, 1), 3, 1);
  Write(0, AGValue::Int(1));
  Drain();
  Frames(2);
  Write(0, AGValue::Int(2));  // restart flag: the wait begins again
  Drain();
  EXPECT_EQ(FirstFiring(10), 4);

  Rebuild(529, Record().F32(0, 3.0f).U8(5, 1), 3, 1);
  Write(0, AGValue::Int(1));
  Drain();
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(FirstFiring(10), 0) << "cancelled";
}

TEST_F(TimeNodesTest, ValueWrittenBeforeTheStartLeavesAtOnce) {
  // Has to be queued before Rebuild, which starts the node. No frame is run afterwards, so the
  // value cannot have waited out the one-second delay.
  startWrites.push_back({0, AGValue::Int(4)});
  Rebuild(529, Record().F32(0, 1.0f), 3, 1);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(On(0)[0].AsInt(), 4);
}

TEST_F(TimeNodesTest, FrameDelayCountsUpdatesOrWholeGameSteps) {
  struct Case {
    uint8_t wholeSteps;
    int32_t frames;
    float scale;
    int expectedFrame;
  };
  // With whole steps at scale 0.5 each update is half a step, so three steps take six updates;
  // without them the scale does not matter.
  const Case cases[] = {
      {0, 3, 0.5f, 3},  // updates
      {1, 3, 0.5f, 6},  // whole 30 Hz steps at 60 Hz
      {0, 0, 1.0f, 1},  // zero fires on the first update
      {0, -2, 1.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.wholeSteps) << " " << c.frames);
    services.scale = c.scale;
    Rebuild(530, Record().U8(0, c.wholeSteps).I32(4, c.frames), 3, 1);
    Write(0, AGValue::Float(2.5f));
    Drain();
    EXPECT_EQ(FirstFiring(20), c.expectedFrame);
  }
}

TEST_F(TimeNodesTest, StopwatchRepeatsReportsProgressAndStops) {
  // Duration 0.11 s: three frames within it, expiry on the fourth.
  Rebuild(531, Record().F32(0, 0.11f).U8(4, 1).U8(16, 1).Size(18), 6, 6);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Three frames make 0.1 s and the fourth 0.133 s, past 0.11. Eight frames are therefore two
  // rounds, each with three progress reports and one expiry.
  Frames(8);
  EXPECT_EQ(On(4).size(), 2u) << "repeats every duration";
  EXPECT_EQ(On(5).size(), 6u) << "progress while within the duration";
  // Progress is a percentage: one frame of 1/30 s out of 0.11 s is about 30.3.
  EXPECT_NEAR(On(5)[0].AsFloat(), 100.0f / 30.0f / 0.11f, 1e-3f);
  Clear();
  Write(3, AGValue::Signal());
  Drain();
  ASSERT_EQ(On(3).size(), 1u);
  // The eighth frame was itself an expiry, and the 0.023 s by which it overshot is not carried
  // into the next round.
  EXPECT_NEAR(On(3)[0].AsFloat(), 0.0f, 1e-6f) << "the seconds since the last expiry";

  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  // The leading 3 is left from the report above, as nothing was cleared since; the start and stop
  // add 0 and 1.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 0, 1}));
  Frames(3);
  EXPECT_EQ(graph->updateList.count, 0u) << "start and stop together end stopped";
}

TEST_F(TimeNodesTest, TimeMultAspectRatioPlatformAndLogsForwardTheirValues) {
  services.scale = 0.5f;
  Rebuild(569, Record().U8(0, 0), 1, 1);
  Write(0, AGValue::Float(4.0f));
  Drain();
  EXPECT_FLOAT_EQ(On(0).at(0).AsFloat(), 2.0f);

  Rebuild(310, Record(), 1, 4);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 2}));
  EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), 1.7777778f);

  Rebuild(568, Record(), 1, 3);
  Write(0, AGValue::Int(6));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));

  Rebuild(201, Record().U8(6, 1).F32(8, 1.5f), 3, 2);  // only on the print signal
  Write(0, AGValue::Int(3));
  Drain();
  EXPECT_TRUE(sent.empty());
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(On(0)[0].AsInt(), 3);
  // The second output's value comes from offset 8 of the record; no input was written for it.
  EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), 1.5f);

  Rebuild(202, Record().Size(40), 10, 2);
  for (uint32_t i = 0; i < 10; ++i) Write(i, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "the multi print fires nothing";
}

}  // namespace
}  // namespace nodetest
