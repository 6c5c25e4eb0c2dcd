/*
 * Builds one node at a time from a byte record, writes its input ports and checks what it sends,
 * first for the interpolation nodes and then for a few logic nodes. Drain delivers pending writes,
 * while Frame and Frames advance a running interpolation by 1/30 s steps. On the interpolation
 * nodes input 0 starts a run, 1 stops it, 5 sets a position directly and 6 picks a curve; output 0
 * carries values and output 1 the finish signal. What was sent starts afresh at each Rebuild, so
 * the expected lists cover only the node built last.
 */
#include <gtest/gtest.h>

#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace {

using zyn::AGValue;

class InterpolationNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // A float interpolation record: from, to, duration; an own curve of squares when asked.
  static Record Floats(float from, float to, float duration, bool curve, bool sendAtStart) {
    // The 32 samples fill bytes 0 to 127 as (i/31) squared, from c[0] = 0 to c[31] = 1. They are
    // written even when `curve` is false, so byte 128 alone decides whether they count.
    Record record;
    for (int i = 0; i < 32; ++i) record.F32(4 * i, float(i * i) / (31.0f * 31.0f));
    return record.U8(128, curve).F32(132, from).F32(136, to).F32(140, duration).U8(152, sendAtStart).Size(153);
  }
  std::vector<float> FloatsSent() const {
    std::vector<float> out;
    for (const AGValue& v : On(0)) out.push_back(v.AsFloat());
    return out;
  }
};

TEST_F(InterpolationNodesTest, FloatRunsFromStartToEndAndFinishesWithItsLastValue) {
  // Duration 0.1 s: three 1/30 s frames.
  Rebuild(288, Floats(0, 30, 0.1f, false, false), 7, 2);
  EXPECT_TRUE(sent.empty()) << "nothing at start without the flag";
  Write(0, AGValue::Signal());
  Drain();
  // The run needs three frames; the two extra ones show that a finished run sends nothing more.
  Frames(5);
  const std::vector<float> values = FloatsSent();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 10.0f, 1e-3f);
  EXPECT_NEAR(values[1], 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(values[2], 30.0f);
  EXPECT_EQ(Outputs().back(), 0u) << "finished fires before the final value";
  EXPECT_EQ(On(1).size(), 1u);
}

TEST_F(InterpolationNodesTest, StartValueDurationZeroAndStopWinning) {
  Rebuild(288, Floats(5, 9, 1, false, true), 7, 2);
  EXPECT_EQ(FloatsSent(), (std::vector<float>{5})) << "from at start";
  Rebuild(288, Floats(5, 9, 1, true, true), 7, 2);
  EXPECT_EQ(FloatsSent(), (std::vector<float>{5})) << "from + (to - from) x c[0], c[0] = 0";

  // With no duration the start signal still waits for a frame, which then sends the finish and the
  // end value 9 without passing through 5.
  Rebuild(288, Floats(5, 9, 0, false, false), 7, 2);
  Write(0, AGValue::Signal());
  Drain();
  Frame();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(FloatsSent(), (std::vector<float>{9}));

  Rebuild(288, Floats(5, 9, 1, false, false), 7, 2);
  // Both signals are written before one Drain, so the node meets start and stop together.
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  Frames(3);
  EXPECT_TRUE(sent.empty()) << "stop wins";
}

TEST_F(InterpolationNodesTest, PositionsAreClampedBeforeTheCurveIsRead) {
  struct Case {
    float duration;
    float position;
    float expected;
  };
  // The fraction is position / duration. For 1 / 2 it falls halfway between samples 15 and 16,
  // (225 + 256) / 2 / 961 = 0.2503, hence the loose tolerance below. Row four shows the end is
  // chosen by comparing position with duration: the quotient -0.5 would otherwise clamp to the
  // start.
  const Case cases[] = {
      {2, 1, 0.25f},     // the curve of squares at 0.5 (between samples)
      {2, 3, 1},         // past the end: the end
      {2, -1, 0},        // a negative position: the start
      {-2, 1, 1},        // a negative duration below the position: the end
      {-2, -3, 1},       // a negative duration with a smaller position: 1.5, clamped to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " " << c.position);
    Rebuild(288, Floats(0, 1, c.duration, true, false), 7, 2);
    Write(5, AGValue::Float(c.position));
    Drain();
    ASSERT_EQ(On(0).size(), 1u);
    EXPECT_NEAR(On(0)[0].AsFloat(), c.expected, 2e-3f);
  }
}

TEST_F(InterpolationNodesTest, AnUnknownCurveIdKeepsTheCurveInForce) {
  Rebuild(288, Floats(0, 1, 2, true, false), 7, 2);
  // The bad id arrives ahead of the position; had it dropped the curve for a straight line, the
  // result would be 0.5 rather than 0.25.
  Write(6, AGValue::Int(0x7654321));
  Write(5, AGValue::Float(1));
  Drain();
  EXPECT_NEAR(On(0).at(0).AsFloat(), 0.25f, 2e-3f) << "still the own curve";
}

TEST_F(InterpolationNodesTest, IntsTruncateAndColoursBlendEachByte) {
  Record ints = Floats(0, 0, 2, false, false);
  // Floats only supplies the layout here; the end points at 132 and 136 are overwritten with
  // integer bits.
  ints.I32(132, -3).I32(136, 4);
  Rebuild(289, ints, 7, 2);
  Write(5, AGValue::Float(1));  // fraction 0.5: -3 + 3.5 = 0.5, truncated to 0
  Drain();
  EXPECT_EQ(On(0).at(0).AsInt(), 0);

  Record colours = Floats(0, 0, 2, false, false);
  // Halfway, byte by byte: 00 to FF and FF to 00 both give 7F (127.5 cut), 10 to 30 gives 20, 20
  // to 40 gives 30. Nothing carries between bytes.
  colours.U32(132, 0x00FF1020).U32(136, 0xFF003040);
  Rebuild(287, colours, 7, 2);
  Write(5, AGValue::Float(1));
  Drain();
  EXPECT_EQ(On(0).at(0).words[0], 0x7F7F2030u);
}

TEST_F(InterpolationNodesTest, VectorsMeetTheMidpointAndTheEnd) {
  Record record;
  // Three-float end points push the duration to byte 156 and the start flag to 168.
  record.Size(128).U32(128, 0).F32(132, 0).F32(136, 0).F32(140, 0).F32(144, 2).F32(148, 4).F32(152, 6);
  record.F32(156, 2.0f).U8(168, 0).Size(169);
  Rebuild(290, record, 7, 2);
  EXPECT_TRUE(sent.empty()) << "nothing at start without the flag";
  Write(0, AGValue::Signal());
  Drain();
  Frames(30);
  ASSERT_EQ(On(0).size(), 30u);
  EXPECT_NEAR(On(0)[29].AsFloat(1), 2.0f, 1e-3f) << "the midpoint after 1 s";
  // Sixty float steps of 1/30 s add up to just under 2 s: the end comes one frame later.
  Frames(31);
  EXPECT_FLOAT_EQ(On(0).back().AsFloat(2), 6.0f);
  EXPECT_EQ(On(1).size(), 1u) << "finished at 2 s";
  EXPECT_EQ(On(0).size(), 61u);
}

TEST_F(InterpolationNodesTest, LogicNodesRouteBools) {
  struct Case {
    int16_t type;
    Record record;
    uint32_t inputs;
    uint32_t outputs;
    std::vector<std::pair<uint32_t, AGValue>> writes;
    std::vector<uint32_t> expectedOutputs;
    uint32_t lastWord;
  };
  // Node 205 keeps its operands in bytes 0 and 1 and its operator in byte 2; the XOR row writes
  // true against a stored true and so gets false, and unknown operator 7 gives false even for two
  // trues. Node 216 fires the port numbered by its input, so 16 and -1 miss its sixteen ports.
  const Case cases[] = {
      {205, Record().U8(2, 1).Size(4), 2, 3, {{0, AGValue::Bool(false)}}, {0, 2}, 0},  // OR of false, false
      {205, Record().U8(1, 1).U8(2, 2).Size(4), 2, 3, {{0, AGValue::Bool(true)}}, {0, 2}, 0},  // XOR
      {205, Record().U8(0, 1).U8(1, 1).U8(2, 7).Size(4), 2, 3, {{0, AGValue::Bool(true)}}, {0, 2}, 0},
      {210, Record().U8(0, 0), 1, 1, {{0, AGValue::Bool(false)}}, {0}, 1},
      {212, Record().U8(0, 1), 1, 1, {{0, AGValue::Bool(true)}}, {}, 0},   // unchanged
      {212, Record().U8(0, 1), 1, 1, {{0, AGValue::Bool(false)}}, {0}, 0},
      {216, Record().I32(0, 0), 1, 16, {{0, AGValue::Int(16)}}, {}, 0},
      {216, Record().I32(0, 0), 1, 16, {{0, AGValue::Int(-1)}}, {}, 0},
      {216, Record().I32(0, 0), 1, 16, {{0, AGValue::Int(15)}}, {15}, 0},
      {291, Record().I32(0, 77).U8(4, 0), 1, 1, {{0, AGValue::Signal()}}, {0}, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type);
    Rebuild(c.type, c.record, c.inputs, c.outputs);
    for (const auto& [input, value] : c.writes) Write(input, value);
    Drain();
    EXPECT_EQ(Outputs(), c.expectedOutputs);
    // Node 216 answers on port 15 here, so there is no entry on port 0 to read.
    if (!c.expectedOutputs.empty() && c.type != 216) {
      EXPECT_EQ(On(0).at(0).words[0], c.lastWord);
    }
  }
}

}  // namespace
}  // namespace nodetest
