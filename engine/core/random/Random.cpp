#include "engine/core/random/Random.h"

#include <bit>

namespace zyn {

namespace {

Random gRandom;
uint32_t gLcgSeed = 0;
thread_local uint32_t* tLcgSeed = nullptr;  // a job's own seed while it runs

constexpr uint32_t kFloatDrawSteps = 0x800000;  // 2^23: the mantissa's range

}  // namespace

float Random::NextFloatInRange(float lo, float hi) {
  const uint32_t d = Next() % (kFloatDrawSteps + 1);
  if (d == kFloatDrawSteps) return hi;
  // The mantissa bits make 1 + d / 2^23 exactly; subtracting 1 leaves t in [0, 1).
  const float t = std::bit_cast<float>(d | 0x3F800000u) - 1.0f;
  return lo + (hi - lo) * t;
}

Random& GlobalRandom() { return gRandom; }

float RandomFloatInRange(float lo, float hi) { return gRandom.NextFloatInRange(lo, hi); }

uint32_t RandomIntInRange(uint32_t lo, uint32_t hi) {
  const uint32_t output = gRandom.Next();
  const uint32_t span = hi - lo + 1;
  // The full 32-bit range wraps the span to 0: every output is already in range.
  return span == 0 ? output : lo + output % span;
}

uint32_t StepRandomLcg() { return StepLcg(RandomLcgSeed()); }

float RandomFloatLcg(float lo, float hi) {
  const uint32_t r = StepRandomLcg();
  return lo + static_cast<float>(r) / 32767.0f * (hi - lo);
}

int32_t RandomIntLcg(int32_t lo, int32_t hi) {
  const uint32_t r = StepRandomLcg();
  const int64_t span = static_cast<int64_t>(hi) - lo + 1;
  return static_cast<int32_t>(lo + static_cast<int64_t>(static_cast<double>(r) / 32768.0 * static_cast<double>(span)));
}

uint32_t& RandomLcgSeed() { return tLcgSeed != nullptr ? *tLcgSeed : gLcgSeed; }

ScopedLcgSeed::ScopedLcgSeed(uint32_t& seed) : previous_(tLcgSeed) { tLcgSeed = &seed; }

ScopedLcgSeed::~ScopedLcgSeed() { tLcgSeed = previous_; }

}  // namespace zyn
