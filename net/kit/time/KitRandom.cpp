#include "net/kit/time/KitRandom.h"

#include <mutex>

#include "platform/system/Clock.h"

namespace Corvane {

namespace {

constexpr uint32_t kSeedMultiplier = 69069;
constexpr uint32_t kMiddleWord = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kTemperingB = 0x9D2C5680u;
constexpr uint32_t kTemperingC = 0xEFC60000u;
constexpr uint32_t kInitialSeed = 1;
constexpr uint32_t kFloatSteps = 65536;
constexpr uint64_t kTicksPerMillisecond = platform::kMonotonicTicksPerSecond / 1000;

struct KitGenerator {
  std::mutex lock;  // draws may come from any kit thread
  MersenneTwister generator{kInitialSeed};
  bool reseeded = false;
};

KitGenerator& Generator() {
  static KitGenerator generator;
  return generator;
}

// Built before the program runs, as the kit's other static objects are.
const bool gGeneratorBuilt = (Generator(), true);

}  // namespace

void MersenneTwister::Seed(uint32_t seed) {
  state_[0] = seed;
  for (uint32_t i = 1; i < kStateWords; ++i) state_[i] = state_[i - 1] * kSeedMultiplier;
  index_ = kStateWords;
}

void MersenneTwister::Regenerate() {
  for (uint32_t i = 0; i < kStateWords; ++i) {
    const uint32_t y = (state_[i] & kUpperMask) | (state_[(i + 1) % kStateWords] & kLowerMask);
    state_[i] = state_[(i + kMiddleWord) % kStateWords] ^ (y >> 1) ^ ((y & 1) != 0 ? kMatrixA : 0);
  }
  index_ = 0;
}

uint32_t MersenneTwister::Next() {
  if (index_ >= kStateWords) Regenerate();
  uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & kTemperingB;
  y ^= (y << 15) & kTemperingC;
  y ^= y >> 18;
  return y;
}

void SeedRandomNumbers(uint32_t seed) {
  KitGenerator& kit = Generator();
  std::lock_guard<std::mutex> hold(kit.lock);
  kit.reseeded = true;
  kit.generator.Seed(seed);
}

uint32_t GetRandomNumber(uint32_t bound) {
  (void)gGeneratorBuilt;
  KitGenerator& kit = Generator();
  std::lock_guard<std::mutex> hold(kit.lock);
  if (!kit.reseeded) {
    kit.reseeded = true;
    kit.generator.Seed(static_cast<uint32_t>(platform::ReadMonotonicTicks() / kTicksPerMillisecond));
  }
  const uint32_t value = kit.generator.Next();
  return bound == 0 ? 0 : value % bound;
}

float GetRandomFloat(float x) {
  if (!(x > 0)) return 0;
  return x * static_cast<float>(GetRandomNumber(kFloatSteps)) / static_cast<float>(kFloatSteps);
}

}  // namespace Corvane
