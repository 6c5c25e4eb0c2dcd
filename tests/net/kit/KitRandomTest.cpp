#include "net/kit/time/KitRandom.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// The standard library's MT19937 started from the state the 69069 seeding gives, as an
// independent reference for the generator's recurrence and tempering.
std::mt19937 ReferenceFromSeed(uint32_t seed) {
  std::stringstream state;
  uint32_t word = seed;
  for (uint32_t i = 0; i < Corvane::MersenneTwister::kStateWords; ++i) {
    state << word << ' ';
    word *= 69069u;
  }
  state << Corvane::MersenneTwister::kStateWords;  // the whole state is still to be used
  std::mt19937 reference;
  state >> reference;
  return reference;
}

TEST(KitRandom, OutputsMatchTheReferenceGeneratorFromThe69069State) {
  for (uint32_t seed : {1u, 4357u, 0xDEADBEEFu}) {
    Corvane::MersenneTwister generator(seed);
    std::mt19937 reference = ReferenceFromSeed(seed);
    for (int i = 0; i < 2000; ++i) {  // past the first regeneration of 624 words
      ASSERT_EQ(generator.Next(), reference()) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(KitRandom, DrawsStayInTheirBounds) {
  EXPECT_EQ(Corvane::GetRandomNumber(0), 0u);
  EXPECT_EQ(Corvane::GetRandomFloat(0.0f), 0.0f);
  EXPECT_EQ(Corvane::GetRandomFloat(-3.0f), 0.0f);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(Corvane::GetRandomNumber(7), 7u);
    EXPECT_LT(Corvane::GetRandomNumber(0xFFFFFFFFu), 0xFFFFFFFFu);
    const float f = Corvane::GetRandomFloat(20.0f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 20.0f);
  }
}

}  // namespace
