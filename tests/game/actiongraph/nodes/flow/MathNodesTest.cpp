/*
 * Checks the arithmetic, comparison, range, vector, set and spring nodes by building each from a
 * record of operands and reading its output ports. A result comes either at build, when the node
 * evaluates at start, or after a write to an input that triggers it; other inputs are merely
 * stored. Tests therefore check that nothing was sent before they write the triggering port. Most
 * cases sit in tables whose rows are rebuilt one by one, so no state passes from row to row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace {

using zyn::AGValue;

class MathNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The float sent last on an output (NaN when none).
  float Last(uint32_t output) const {
    // NaN compares unequal to everything, so a float comparison against an output that sent
    // nothing fails instead of matching a default such as 0.
    const auto values = On(output);
    return values.empty() ? std::numeric_limits<float>::quiet_NaN() : values.back().AsFloat();
  }
};

TEST_F(MathNodesTest, ArithmeticTrigAndUnaryNodesComputeTheirTables) {
  struct Case {
    int16_t type;
    float a;
    float b;
    int8_t code;
    float expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Node 219 takes codes 0 to 4 as add, subtract, multiply, divide and remainder; dividing by zero
  // gives 0 in both of the last two. The remainder uses a truncated quotient: -7 / 3 becomes -2,
  // and -7 + 6 = -1. For node 237, code 3 of 2 gives pi/2, the arcsine of 1, so the argument is
  // clamped first.
  const Case cases[] = {
      {219, 7, 2, 0, 9},       {219, 7, 2, 1, 5},     {219, 7, 2, 2, 14},     {219, 7, 2, 3, 3.5f},
      {219, 7, 0, 3, 0},       {219, 7, 0, 4, 0},     {219, -7, 3, 4, -1},    {219, 7, 3, 4, 1},
      {219, 3e38f, 1e-3f, 4, 3e38f - 2147483647.0f * 1e-3f},  // a quotient beyond 32 bits saturates
      {219, 7, 2, 5, 0},       {219, 7, 2, -1, 0},    // unknown operators: 0
      {237, 2, 0, 3, 1.5707964f}, {237, 0, 0, 1, 1},  {237, 1, 1, 6, 0.7853982f},  // atan2(b, a)
      {237, 1, 0, 7, 0},       // unknown function: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.a << " " << c.b << " " << int(c.code));
    Rebuild(c.type, Record().F32(0, c.a).F32(4, c.b).Put<int8_t>(8, c.code).U8(9, 0), 2, 1);
    EXPECT_TRUE(sent.empty()) << "nothing at start without the flag";
    // Writing the value the record already holds still evaluates; b comes from the record.
    Write(0, AGValue::Float(c.a));
    Drain();
    EXPECT_FLOAT_EQ(Last(0), c.expected);
  }
  const struct {
    int16_t type;
    float x;
    float expected;
  } unary[] = {{217, -3, 3}, {217, 2, 2}, {218, 9, 3}, {218, -1, nan}};
  for (const auto& c : unary) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.x);
    Rebuild(c.type, Record().F32(0, c.x).U8(4, 1), 1, 1);  // evaluates at start
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(Last(0)));
    } else {
      EXPECT_FLOAT_EQ(Last(0), c.expected);
    }
  }
  // The sign survives because negative zero is not below zero. A float comparison treats 0.0 and
  // -0.0 as equal, so the sign bit has to be checked itself.
  Rebuild(217, Record().F32(0, -0.0f).U8(4, 1), 1, 1);
  EXPECT_TRUE(std::signbit(Last(0))) << "-0.0 stays -0.0";
}

TEST_F(MathNodesTest, ComparisonsSendTheResultThenTheirSignal) {
  struct Case {
    int16_t type;
    float a;
    float b;
    int8_t op;
    bool expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The NaN rows come out false for codes 0 and 3, and unknown code 9 is false although 1 is less
  // than 2.
  const Case cases[] = {
      {224, 1, 2, 0, true},  {224, 1, 2, 1, false}, {224, 2, 2, 2, true}, {224, 2, 2, 3, true},
      {224, 1, 2, 4, false}, {224, nan, 2, 0, false}, {224, nan, 2, 3, false}, {224, 1, 2, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << int(c.op));
    Rebuild(c.type, Record().F32(0, c.a).F32(4, c.b).Put<int8_t>(8, c.op), 2, 3);
    Write(1, AGValue::Float(c.b));
    Drain();
    // The result goes out on port 0 before the branch signal, 1 for true or 2 for false, so a
    // listener on the signal can already have the result.
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, c.expected ? 1u : 2u}));
    EXPECT_EQ(On(0)[0].words[0], c.expected ? 1u : 0u);
  }
  // Read as unsigned, -3 would be 4294967293 and the less-than test would fail.
  Rebuild(223, Record().I32(0, -3).I32(4, 2).Put<int8_t>(8, 0).U8(9, 1), 2, 3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1})) << "signed, and at start when asked";
}

TEST_F(MathNodesTest, RangeAngleAndClampFollowTheirModes) {
  // Angle: 0.1 against 6.2 differs by 0.1 - 6.2 + 2 pi.
  Rebuild(222, Record().F32(0, 0.1f).F32(4, 6.2f).F32(8, 0.2f).Put<int8_t>(12, 3), 3, 4);
  // The wrapped difference is about 0.183, inside the tolerance 0.2, so port 1 fires; the plain
  // difference of -6.1 would have taken port 2.
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 3}));
  EXPECT_NEAR(Last(3), 0.1f - 6.2f + 6.2831855f, 1e-5f);

  struct Range {
    int8_t mode;
    float a, b, c;
    bool result;
    float deviation;
  };
  // Mode 0 accepts a within c of b and reports a - b, so 5 against 7 gives -2. Mode 1 takes b and
  // c as minimum and maximum and reports the signed distance past the nearer bound: 2 - 3 = -1
  // below, 7 - 6 = 1 above, 0 inside.
  const Range ranges[] = {
      {0, 5.0f, 5.5f, 1.0f, true, -0.5f}, {0, 5.0f, 7.0f, 1.0f, false, -2.0f},
      {1, 2.0f, 3.0f, 6.0f, false, -1.0f}, {1, 7.0f, 3.0f, 6.0f, false, 1.0f}, {1, 4.0f, 3.0f, 6.0f, true, 0.0f},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << int(r.mode) << " " << r.a);
    Rebuild(225, Record().F32(0, r.a).F32(4, r.b).F32(8, r.c).Put<int8_t>(12, r.mode).U8(13, 0), 3, 4);
    Write(2, AGValue::Float(r.c));  // the tolerance or maximum alone does not evaluate
    Drain();
    EXPECT_TRUE(sent.empty());
    Write(0, AGValue::Float(r.a));
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, r.result ? 1u : 2u, 3}));
    EXPECT_FLOAT_EQ(Last(3), r.deviation);
  }
  Rebuild(225, Record().Put<int8_t>(12, 2).Size(14), 0, 0);
  EXPECT_EQ(Node().inputCount, 0u) << "an unknown mode leaves no ports";

  // The bounds are crossed on purpose, minimum 5 above maximum 3, to show which one is applied
  // last. For 4, integer mode cuts to 3 and then raises to 5, while float mode raises to 5 and
  // then cuts to 3.
  for (uint32_t integer : {1u, 0u}) {
    Record record = Record().U32(0, integer);
    if (integer != 0) record.I32(4, 4).I32(8, 5).I32(12, 3);
    else record.F32(4, 4).F32(8, 5).F32(12, 3);
    Rebuild(221, record, 4, 1);
    Write(1, integer != 0 ? AGValue::Int(4) : AGValue::Float(4));
    Drain();
    EXPECT_TRUE(sent.empty()) << "the value alone sends nothing";
    Write(0, AGValue::Signal());
    Drain();
    ASSERT_EQ(On(0).size(), 1u);
    if (integer != 0) {
      EXPECT_EQ(On(0)[0].AsInt(), 5) << "integer mode: the minimum";
    } else {
      EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), 3.0f) << "float mode: the maximum";
    }
  }
}

TEST_F(MathNodesTest, HysteresisSwitchesOnlyAcrossItsThresholds) {
  // The record holds value 7, upper threshold 10 and lower threshold 5. 11 crosses the upper one
  // and sends 0 and 1, 8 lies between them and sends nothing, 4 crosses the lower one and sends 0
  // and 2.
  Rebuild(226, Record().F32(0, 7).F32(4, 10).F32(8, 5), 3, 3);
  EXPECT_TRUE(sent.empty()) << "the first evaluation decides silently";
  for (float v : {11.0f, 8.0f, 4.0f}) {
    Write(0, AGValue::Float(v));
    Drain();
  }
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 0, 2}));
}

TEST_F(MathNodesTest, DirectionAndRotationConvertBothWays) {
  // The direction (0, -1, 0) is the forward axis, so the three angles are zero.
  Rebuild(227, Record().F32(0, 0).F32(4, -1).F32(8, 0).F32(12, 0), 2, 1);
  ASSERT_EQ(On(0).size(), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(On(0)[0].AsFloat(i), 0.0f, 1e-6f);
  Rebuild(227, Record().Size(16), 2, 1);
  EXPECT_TRUE(sent.empty()) << "a zero direction sends nothing";

  Rebuild(233, Record().Size(12), 1, 2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1}));
  // Zero rotation maps back to the same -Y forward axis that gave zero angles above.
  EXPECT_NEAR(On(0)[0].AsFloat(1), -1.0f, 1e-6f);
  EXPECT_EQ(On(1)[0].AsFloat(), 0.0f);

  // A heading of 90 degrees turns the forward axis to +X; back again gives the heading.
  Rebuild(233, Record().F32(8, 1.5707964f), 1, 2);
  EXPECT_NEAR(On(0)[0].AsFloat(0), 1.0f, 1e-5f);
  Rebuild(227, Record().F32(0, 1.0f), 2, 1);
  // The heading is the third angle, the same place (byte 8) from which node 233 read it.
  EXPECT_NEAR(On(0)[0].AsFloat(2), 1.5707964f, 1e-3f);
}

TEST_F(MathNodesTest, VectorNodesComputeTheirFormulas) {
  struct Case {
    int16_t type;
    Record record;
    uint32_t inputs;
    uint32_t outputs;
    uint32_t output;
    std::vector<float> expected;
  };
  // Operands are packed as three floats each, the second from byte 12, and the start flag follows
  // the last one. Node 535 gives 4 + 10 + 18 = 32, node 534 crosses X with Y into Z, and nodes 536
  // and 537 find the length 5 of (3, 0, 4). `output` exists for node 537, whose length is on port
  // 1.
  const Case cases[] = {
      {541, Record().F32(0, 1).F32(4, 2).F32(8, 3).U8(12, 1), 3, 1, 0, {1, 2, 3}},
      {533, Record().F32(0, 1).F32(4, 2).F32(8, 3).F32(12, 4).F32(16, 5).F32(20, 6).U8(24, 1), 2, 1, 0, {5, 7, 9}},
      {540, Record().F32(0, 1).F32(4, 2).F32(8, 3).F32(12, 4).F32(16, 5).F32(20, 6).U8(24, 1), 2, 1, 0, {-3, -3, -3}},
      {535, Record().F32(0, 1).F32(4, 2).F32(8, 3).F32(12, 4).F32(16, 5).F32(20, 6).U8(24, 1), 2, 1, 0, {32}},
      {534, Record().F32(0, 1).F32(12 + 4, 1).U8(24, 1), 2, 1, 0, {0, 0, 1}},
      {538, Record().F32(0, 1).F32(4, 2).F32(8, 3).F32(12, 2).U8(16, 1), 2, 1, 0, {2, 4, 6}},
      {536, Record().F32(0, 3).F32(8, 4).U8(12, 1), 1, 1, 0, {5}},
      {537, Record().F32(0, 3).F32(8, 4).U8(12, 1), 1, 2, 1, {5}},
      {539, Record().F32(0, 1).F32(4, 2).F32(8, 3).U8(12, 1), 2, 1, 0, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Rebuild(c.type, c.record, c.inputs, c.outputs);  // fire at start
    ASSERT_FALSE(On(c.output).empty());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(On(c.output)[0].AsFloat(uint32_t(i)), c.expected[i]);
  }
  Rebuild(537, Record().U8(12, 0).Size(13), 1, 2);
  Write(0, AGValue::Vector(3, 0, 4));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0})) << "the length first";
  // The vector is divided by its length: 3 / 5 and 4 / 5.
  EXPECT_NEAR(On(0)[0].AsFloat(0), 0.6f, 1e-3f);
  EXPECT_NEAR(On(0)[0].AsFloat(2), 0.8f, 1e-3f);

  Rebuild(542, Record().U8(12, 0).Size(13), 1, 3);
  Write(0, AGValue::Vector(1, 2, 3));
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
  Rebuild(539, Record().F32(0, 1).U8(12, 0), 2, 1);
  Write(1, AGValue::Vector(4, 5, 6));
  Drain();
  EXPECT_TRUE(sent.empty()) << "the set node sends only on its signal";
}

TEST_F(MathNodesTest, SetNodesFollowTheSignalRule) {
  Rebuild(235, Record().F32(0, 2.5f).U8(4, 1), 2, 1);
  EXPECT_FLOAT_EQ(Last(0), 2.5f);
  Write(1, AGValue::Float(4));
  Drain();
  // The single entry is the 2.5 sent at start; 4 waits until the signal on input 0.
  EXPECT_EQ(On(0).size(), 1u) << "the value alone is stored";
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(Last(0), 4.0f);
  Rebuild(236, Record().I32(0, -5).U8(4, 0), 2, 1);
  EXPECT_TRUE(sent.empty());
  // No start flag is set in this record, and the word must come back with its top bit intact.
  Rebuild(234, Record().U32(0, 0x80000001u), 2, 1);
  EXPECT_EQ(On(0).at(0).words[0], 0x80000001u) << "flags always at start";
}

TEST_F(MathNodesTest, SpringFollowsItsTargetAndHoldsWithoutMass) {
  for (float mass : {1.0f, 0.0f}) {
    SCOPED_TRACE(mass);
    // The first float is the mass. Sixty frames cover 2 s, and the tolerance of 0.5 leaves room
    // for a spring that is still settling.
    Rebuild(239, Record().F32(0, mass).F32(4, 4.0f).F32(8, 1.0f).U8(12, 1), 7, 1);
    Write(0, AGValue::Float(0.0f));
    Write(1, AGValue::Float(10.0f));
    Drain();
    Frames(60);
    if (mass > 0.0f) {
      EXPECT_NEAR(Last(0), 10.0f, 0.5f);
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

}  // namespace
}  // namespace nodetest
