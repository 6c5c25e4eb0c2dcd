/*
 * Pins the engine's random generators to known values, so that a change in seeding, stepping or
 * range reduction shows up as a wrong number. Draws from a local generator need no setup, while
 * tests on the global generator, the effects seed or the runtime generator first put that shared
 * state at a known value. Expected results come from fixed sequences or from a copy of the state
 * stepped alongside.
 */
#include "engine/core/random/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "engine/core/random/RuntimeRand.h"

namespace {

// Multiplies the state out in 64 bits; the expected outputs were computed independently.
TEST(RandomTest, StepsFromTheFixedSeedToKnownOutputs) {
  zyn::Random random;
  EXPECT_EQ(random.low, 0x000D9B4Bu);
  EXPECT_EQ(random.high, 0u);
  const uint32_t expected[] = {0x5AF135AA, 0x9C4BA390, 0x35E9CAEA, 0x11F03417, 0xF7B64DF6};
  for (uint32_t value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(RandomTest, SameDrawOrderGivesTheSameSequence) {
  zyn::Random a;
  zyn::Random b;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(a.NextFloatInRange(-3.0f, 7.0f), b.NextFloatInRange(-3.0f, 7.0f)) << "draw " << i;
  }
}

TEST(RandomTest, FloatDrawReachesBothEndsExactly) {
  struct Case {
    uint32_t low;   // a state whose next output reduces to step (found offline)
    uint32_t step;  // output mod 0x800001
    float expected;
  };
  // The divisor 0x800001 gives steps 0 to 0x800000, so both ends can be hit. The middle step
  // 0x400000 is half of the 6.75 wide range: -2.5 + 3.375 = 0.875.
  const Case cases[] = {{23344147, 0, -2.5f}, {4612355, 0x800000, 4.25f}, {82126405, 0x400000, 0.875f}};
  for (const Case& c : cases) {
    // Next advances the state, so the probe is a separate generator started from the same state as
    // the one under test.
    zyn::Random probe{c.low, 0};
    ASSERT_EQ(probe.Next() % 0x800001, c.step);
    zyn::Random random{c.low, 0};
    EXPECT_EQ(random.NextFloatInRange(-2.5f, 4.25f), c.expected) << "step " << c.step;
  }
}

TEST(RandomTest, FloatDrawStaysInRange) {
  zyn::Random random;
  for (int i = 0; i < 100000; ++i) {
    const float value = random.NextFloatInRange(10.0f, 11.0f);
    ASSERT_GE(value, 10.0f);
    ASSERT_LE(value, 11.0f);
  }
}

TEST(RandomTest, IntegerDrawCoversItsRangeIncludingTheFullWord) {
  // Restarts the shared generator, so the draws do not depend on which tests ran before.
  zyn::GlobalRandom() = zyn::Random{};
  for (int i = 0; i < 100; ++i) EXPECT_EQ(zyn::RandomIntInRange(17, 17), 17u);

  bool seen[2] = {false, false};
  for (int i = 0; i < 100; ++i) {
    const uint32_t value = zyn::RandomIntInRange(0, 1);
    // Must stop the test on failure, because the value indexes a two-element array next.
    ASSERT_LE(value, 1u);
    seen[value] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);

  // hi - lo + 1 wraps to 0 here: the draw must be the raw output, not a division by zero.
  zyn::Random mirror = zyn::GlobalRandom();
  EXPECT_EQ(zyn::RandomIntInRange(0, 0xFFFFFFFFu), mirror.Next());
  // Copies the state again before the draw. The range 5 to 9 has 5 values, hence the remainder by
  // 5 added to 5.
  mirror = zyn::GlobalRandom();
  EXPECT_EQ(zyn::RandomIntInRange(5, 9), 5 + mirror.Next() % 5);
}

TEST(RandomTest, EffectsGeneratorFollowsItsLinearCongruentialSeed) {
  zyn::RandomLcgSeed() = 0;
  // Seeds 12345, then the next two: 15-bit draws 0, 21468, 9988.
  EXPECT_EQ(zyn::RandomFloatLcg(1.0f, 2.0f), 1.0f);
  // With a range as wide as the largest draw, the scaling cancels and the result is the 15-bit
  // draw itself.
  EXPECT_EQ(zyn::RandomFloatLcg(0.0f, 32767.0f), 21468.0f);
  EXPECT_FLOAT_EQ(zyn::RandomFloatLcg(-1.0f, 1.0f), -1.0f + 9988.0f / 32767.0f * 2.0f);
}

TEST(RandomTest, AScopedEffectsSeedKeepsAThreadsDrawsApartFromTheShared) {
  zyn::RandomLcgSeed() = 0;
  uint32_t own = 0;
  uint32_t otherThreadSeed = 0;
  {
    const zyn::ScopedLcgSeed scoped(own);
    EXPECT_EQ(zyn::StepRandomLcg(), 0u);
    EXPECT_EQ(&zyn::RandomLcgSeed(), &own);
    std::thread other([&] { otherThreadSeed = zyn::StepRandomLcg(); });  // the shared seed
    other.join();
    EXPECT_EQ(zyn::StepRandomLcg(), 21468u) << "the other thread's draw did not advance this one";
  }
  // Two draws from 0 leave the seed at 3554416254. Its upper half is 54236, whose low 15 bits are
  // the 21468 drawn above.
  EXPECT_EQ(own, 12345u * 1103515245u + 12345u);
  EXPECT_EQ(otherThreadSeed, 0u);
  EXPECT_EQ(zyn::StepRandomLcg(), 21468u) << "back on the shared seed, one draw in";
}

TEST(RuntimeRandTest, GivesTheClassic15BitSequenceFromSeedOne) {
  zyn::RuntimeSeedRand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(zyn::RuntimeRand(), value);
}

TEST(RuntimeRandTest, EachThreadHasItsOwnState) {
  zyn::RuntimeSeedRand(1);
  // Moves this thread past 41, so that the 18467 below shows the other thread's draw left this
  // state alone.
  zyn::RuntimeRand();
  int fromOtherThread = -1;
  std::thread([&] { fromOtherThread = zyn::RuntimeRand(); }).join();
  EXPECT_EQ(fromOtherThread, 41);  // a fresh thread starts from seed 1
  EXPECT_EQ(zyn::RuntimeRand(), 18467);
}

}  // namespace
