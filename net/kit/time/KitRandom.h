#pragma once
// The kit's random draws: one process-wide MT19937 generator in its 1998 form, whose
// seeding fills the state by repeated multiplication by 69069. It is seeded with 1 before
// the program runs and again from the clock at the first draw.
//
//   uint32_t sessionId = Corvane::GetRandomNumber(0xFFFFFFFFu);   // 0 to 0xFFFFFFFE
//   float jitter = Corvane::GetRandomFloat(20.0f);                 // 0 to 20 in 1/65536 steps

#include <cstdint>

namespace Corvane {

class MersenneTwister {
 public:
  static constexpr uint32_t kStateWords = 624;

  explicit MersenneTwister(uint32_t seed) { Seed(seed); }
  /// Word 0 is the seed, each next word the one before times 69069 (modulo 2^32).
  void Seed(uint32_t seed);
  /// The next tempered output.
  uint32_t Next();

 private:
  void Regenerate();

  uint32_t state_[kStateWords];
  uint32_t index_ = kStateWords;
};

/// Seeds the kit's generator (it is then not seeded from the clock): tests make their
/// draws repeatable so.
void SeedRandomNumbers(uint32_t seed);
/// The next output modulo bound; 0 when bound is 0.
uint32_t GetRandomNumber(uint32_t bound);
/// x × GetRandomNumber(65536) / 65536 for x > 0, else 0.
float GetRandomFloat(float x);

}  // namespace Corvane
