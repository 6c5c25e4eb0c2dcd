/*
 * Runs the counter, random, statistics and noise nodes one at a time in a small graph and checks
 * what they send. A test packs a node's settings into a record by byte offset, rebuilds the graph,
 * writes inputs, drains, and reads the values by output number; inputs written before one drain
 * act together. Some nodes send while being built, so those tests read outputs without a write.
 * Random results are made repeatable by setting the global streams before the node draws, and the
 * fixture puts both streams back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random/Random.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"

namespace nodetest {
namespace {

using zyn::AGValue;

class CounterNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // Copies both global random states by value, so that tests may seed or draw freely without
  // changing what later tests in the same process get.
  CounterNodesTest() : savedRandom_(zyn::GlobalRandom()), savedLcg_(zyn::RandomLcgSeed()) {}
  ~CounterNodesTest() override {
    zyn::GlobalRandom() = savedRandom_;
    zyn::RandomLcgSeed() = savedLcg_;
  }
  // A counter from minimum to maximum at a start value.
  static Record Counter(float start, float minimum, float maximum, bool wrap, bool hold) {
    // Byte 28 switches wrapping on and byte 32 holding. Byte 33, inside the 35 bytes, is set by
    // one test to make the counter send at the start.
    return Record().F32(0, start).F32(4, minimum).F32(8, maximum).U8(28, wrap).U8(32, hold).Size(35);
  }
  // Seeds the gameplay stream so that its next output is the given high word's draw.
  std::vector<float> Floats(uint32_t output) const {
    std::vector<float> out;
    for (const AGValue& v : On(output)) out.push_back(v.AsFloat());
    return out;
  }

 private:
  zyn::Random savedRandom_;
  uint32_t savedLcg_;
};

TEST_F(CounterNodesTest, CounterStepsClampWrapAndHoldAtItsLimits) {
  struct Case {
    float start;
    bool wrap;
    bool hold;
    uint32_t input;
    AGValue write;
    std::vector<float> values;
    size_t limits;
  };
  const Case cases[] = {
      {10, false, false, 3, AGValue::Signal(), {10}, 0},   // 11 > 10: back to 10, no limit signal
      {9, true, false, 3, AGValue::Signal(), {10}, 1},     // reaches the maximum
      {10, true, false, 3, AGValue::Signal(), {0}, 0},     // 11 wraps to the minimum
      {8, true, false, 7, AGValue::Float(5), {3}, 1},      // 13 wraps to 0 + fmod(3, 10)
      {2, false, false, 8, AGValue::Float(5), {0}, 1},     // clamped at the minimum
      {10, false, true, 3, AGValue::Signal(), {}, 0},      // held at the maximum
      {9, true, false, 5, AGValue::Unsigned(3), {1}, 1},   // 10 (limit), 11 wraps to 0, then 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " input " << c.input);
    Rebuild(238, Counter(c.start, 0, 10, c.wrap, c.hold), 11, 4);
    Write(c.input, c.write);
    Drain();
    EXPECT_EQ(Floats(0), c.values);
    EXPECT_EQ(On(2).size(), c.limits);
    EXPECT_EQ(On(1).size(), c.values.size()) << "changed follows each send";
  }
  // Minimum and maximum are both 3, so working out the position would divide by a span of 0.
  // Nothing is written or drained: the value is sent during the build.
  Rebuild(238, Counter(4, 3, 3, false, false).U8(33, 1), 11, 4);
  EXPECT_EQ(Floats(3), (std::vector<float>{0.0f})) << "a span of 0 gives position 0";
}

TEST_F(CounterNodesTest, HoldingAtALimitSkipsTheLaterInputsOfThatActivation) {
  Rebuild(238, Counter(10, 0, 10, false, true), 11, 4);
  Write(3, AGValue::Signal());   // held: returns
  // Inputs are handled in port order, and the held step on input 3 ends the activation. If input 4
  // were still handled, the counter would go to 9 and send it.
  Write(4, AGValue::Signal());   // would have stepped down
  Drain();
  EXPECT_TRUE(sent.empty());
}

TEST_F(CounterNodesTest, RandomNumberRoundsTowardZeroAndBoundsItsRedraws) {
  // Both ends of the range are -1.7, which rounds toward zero to -1, not down to -2. With one
  // possible result, drawing again until it differs would never end, so three answers to three
  // signals show that the redraws stop.
  Rebuild(230, Record().F32(0, -1.7f).F32(4, -1.7f).U8(8, 0).U8(9, 1), 3, 2);
  for (int i = 0; i < 3; ++i) {
    Write(0, AGValue::Signal());
    Drain();
  }
  ASSERT_EQ(On(1).size(), 3u) << "a range of one integer still draws";
  for (const AGValue& v : On(1)) EXPECT_EQ(v.AsInt(), -1);
}

TEST_F(CounterNodesTest, WeightedChoiceWalksTheRunningSum) {
  // The roll comes from the gameplay stream: find seeds whose rolls fall at 45 and 70.
  struct Case {
    float lowRoll;
    float highRoll;
    uint32_t output;
  };
  // The weights 30 and 20 give running sums of 30 and 50. A roll up to 30 picks output 1, one
  // above 30 and up to 50 picks output 2, and anything higher falls to output 3.
  const Case cases[] = {{30.0f, 50.0f, 2}, {50.0f, 100.0f, 3}, {0.0f, 30.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lowRoll);
    zyn::Random probe;
    zyn::Random seed;
    float roll = -1.0f;
    do {
      // Keeps the state from before the draw, so that starting from it gives this same roll again.
      seed = probe;
      roll = probe.NextFloatInRange(0.0f, 100.0f);
    } while (!(roll > c.lowRoll && roll <= c.highRoll));
    // The node's roll must be the next draw from this stream; anything drawn in between would
    // shift it.
    zyn::GlobalRandom() = seed;
    Rebuild(229, Record().I32(0, 2).U8(8, 0).F32(12, 30).F32(16, 20), 4, 5);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(On(c.output).size(), 1u);
    if (c.output == 3) {
      EXPECT_FLOAT_EQ(On(3)[0].AsFloat(), roll);
      EXPECT_EQ(On(4)[0].AsInt(), 0);
    } else {
      // The chosen output carries the running sum and not its own weight: 30 + 20 = 50 for the
      // second choice.
      EXPECT_FLOAT_EQ(On(c.output)[0].AsFloat(), c.output == 2 ? 50.0f : 30.0f);
      EXPECT_EQ(On(4)[0].AsInt(), int32_t(c.output));
      EXPECT_FLOAT_EQ(On(0)[0].AsFloat(), roll);
    }
  }
}

TEST_F(CounterNodesTest, ChoiceCountsBeyondTheMaskOrTheirDataGetNoPorts) {
  // The data is long enough for 31 weights, so the refusal comes from the count alone.
  Rebuild(229, Record().I32(0, 31).Size(12 + 31 * 4), 0, 0);
  EXPECT_EQ(Node().inputCount, 0u);
  Rebuild(229, Record().I32(0, 3).Size(12 + 2 * 4), 0, 0);  // the third weight lies past the data
  EXPECT_EQ(Node().inputCount, 0u);
}

TEST_F(CounterNodesTest, RandomSubsetFiresKDistinctOutputs) {
  struct Case {
    int32_t n;
    uint32_t k;
    size_t fired;
  };
  // Seventeen is above the 16 outputs allowed, so the node has no ports and fires nothing.
  const Case cases[] = {{3, 3, 3}, {4, 4, 4}, {4, 0, 0}, {8, 3, 3}, {17, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.k);
    const uint32_t outputs = c.n <= 16 ? uint32_t(c.n) : 0;
    Rebuild(232, Record().I32(0, c.n).U32(8, c.k), 2, outputs);
    Write(0, AGValue::Signal());
    Drain();
    std::vector<uint32_t> fired = Outputs();
    EXPECT_EQ(fired.size(), c.fired);
    // Sorting puts equal numbers side by side, which std::unique needs to find them.
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(std::unique(fired.begin(), fired.end()), fired.end()) << "distinct";
    if (c.k >= uint32_t(c.n) && c.n <= 16) {
      std::vector<uint32_t> inOrder;
      for (uint32_t o = 0; o < uint32_t(c.n); ++o) inOrder.push_back(o);
      // Asks for the outputs afresh because the copy above was sorted. When all are chosen they
      // fire in port order; for a smaller k only distinctness is checked.
      EXPECT_EQ(Outputs(), inOrder);
    }
  }
}

TEST_F(CounterNodesTest, RunningStatisticsOfTheLatestValues) {
  struct Case {
    int32_t mode;
    uint32_t length;
    bool prefill;
    uint32_t prefillWord;
    std::vector<float> writes;
    std::vector<float> lastSent;  // average, minimum, maximum after the last write
  };
  // Gives the bits of a float as a word, since the record stores the prefill value as a raw word.
  auto word = [](float f) {
    uint32_t w;
    memcpy(&w, &f, 4);
    return w;
  };
  // A window of 3 over 1, 2, 3, 4 keeps 2, 3, 4, with an average of 3. Prefilled with 10, a window
  // of 4 holds 10, 10, 10, 2 after one write: 32 / 4 = 8. In whole numbers, -3 and -4 average -7 /
  // 2 = -3, cut toward zero.
  const Case cases[] = {
      {0, 3, false, 0, {1, 2, 3, 4}, {3, 2, 4}},
      {0, 3, false, 0, {-5, -2, -9}, {-16.0f / 3.0f, -9, -2}},
      {0, 4, true, word(10), {2}, {8, 2, 10}},
      {1, 2, false, 0, {-3, -4}, {-3, -4, -3}},
      {1, 3, false, 0, {1, 2, 3, 4}, {3, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.length);
    Rebuild(220, Record().I32(8, c.mode).U32(12, c.length).U8(16, c.prefill).U32(20, c.prefillWord), 2, 3);
    for (float v : c.writes) {
      Write(0, c.mode == 0 ? AGValue::Float(v) : AGValue::Int(int32_t(v)));
      Drain();
    }
    for (uint32_t o = 0; o < 3; ++o) {
      ASSERT_FALSE(On(o).empty());
      const AGValue last = On(o).back();
      if (c.mode == 0) {
        EXPECT_FLOAT_EQ(last.AsFloat(), c.lastSent[o]);
      } else {
        EXPECT_EQ(last.AsInt(), int32_t(c.lastSent[o]));
      }
    }
  }
  // A value and a reset together: the value counts, then the window restarts.
  Rebuild(220, Record().I32(8, 1).U32(12, 3), 2, 3);
  Write(0, AGValue::Int(6));
  Drain();
  // The 2 is averaged with the 6 to give 4 before the reset takes effect. The 9 then stands alone;
  // had the window been kept, the average would be 17 / 3, cut to 5.
  Write(0, AGValue::Int(2));
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(0).back().AsInt(), 4);
  Write(0, AGValue::Int(9));
  Drain();
  EXPECT_EQ(On(0).back().AsInt(), 9);
}

TEST_F(CounterNodesTest, HistoriesOfNoneOrBeyondTheBoundAreRefused) {
  // A length of 0 would leave the average nothing to divide by, and the largest one times four
  // bytes does not fit in 32 bits.
  for (uint32_t length : {0u, 65537u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(length);
    Rebuild(220, Record().I32(8, 0).U32(12, length), 2, 3);
    Write(0, AGValue::Float(1));
    Drain();
    EXPECT_TRUE(sent.empty());
  }
  Rebuild(220, Record().I32(8, 2).U32(12, 3), 2, 3);
  Write(0, AGValue::Float(1));
  Drain();
  EXPECT_TRUE(sent.empty()) << "an unknown mode keeps nothing";
}

TEST_F(CounterNodesTest, DiscPointAndNoise) {
  // Fixes the stream that the disc point draws from, so the point is the same on every run.
  zyn::RandomLcgSeed() = 12345;
  Rebuild(231, Record().U8(0, 0).F32(4, 2.0f), 2, 2);  // draws at start
  ASSERT_EQ(On(0).size(), 1u);
  const float x = On(0)[0].AsFloat();
  const float y = On(1)[0].AsFloat();
  // The draw picks just the direction: whatever the angle, the point lies at the radius of 2.
  EXPECT_NEAR(std::sqrt(x * x + y * y), 2.0f, 1e-5f);

  struct Noise {
    float x, y, z;
    float expected;
  };
  // Gradient noise is 0 at whole-number points, negative ones included, so the first two rows
  // expect 0; the third lies in the middle of a cell.
  const Noise points[] = {{1, 2, 3, 0}, {-4, 0, 7, 0}, {0.5f, 0.5f, 0.5f, -0.25f}};
  for (const Noise& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
    Rebuild(228, Record().F32(0, p.x).F32(4, p.y).F32(8, p.z), 1, 1);
    EXPECT_NEAR(On(0).at(0).AsFloat(), p.expected, 1e-6f);
  }
  // Cell |trunc(-0.5)| = 0 with fraction 0.5: the same as +0.5.
  Rebuild(228, Record().F32(0, -0.5f).F32(4, 0.25f), 1, 1);
  // Kept in a local because the next rebuild replaces what was sent.
  const float negative = On(0).at(0).AsFloat();
  Rebuild(228, Record().F32(0, 0.5f).F32(4, 0.25f), 1, 1);
  EXPECT_FLOAT_EQ(negative, On(0).at(0).AsFloat());
}

}  // namespace
}  // namespace nodetest
