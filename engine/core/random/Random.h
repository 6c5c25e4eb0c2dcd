#pragma once
// The engine's pseudo-random generators.
//
//   float spread = zyn::RandomFloatInRange(-0.5f, 0.5f);     // shared gameplay stream
//   uint32_t pick = zyn::RandomIntInRange(0, count - 1);
//   zyn::Random own;                                         // a private, repeatable stream
//   float t = own.NextFloatInRange(0.0f, 1.0f);
//   float jitter = zyn::RandomFloatLcg(0.0f, 1.0f);          // visual-effects stream
//
// Both shared streams start from fixed seeds and are never reseeded, so a run that
// draws in the same order draws the same numbers. Neither is thread-safe: they
// belong to the main thread, as the code that draws from them does.

#include <cstdint>

namespace zyn {

/// Multiplier of the 64-bit generator; code that steps a state inline uses it too.
inline constexpr uint64_t kRandomMultiplier = 0x27BB2EE687B0B0FDull;

/// Seed of the shared gameplay stream (low word 0x000D9B4B, high word 0).
inline constexpr uint64_t kRandomInitialState = 891723;

/// 64-bit multiplicative generator (no increment) whose output is the high word.
struct Random {
  uint32_t low = static_cast<uint32_t>(kRandomInitialState);
  uint32_t high = static_cast<uint32_t>(kRandomInitialState >> 32);

  /// Steps the state and returns the new high word.
  uint32_t Next() {
    const uint64_t state = ((static_cast<uint64_t>(high) << 32) | low) * kRandomMultiplier;
    low = static_cast<uint32_t>(state);
    high = static_cast<uint32_t>(state >> 32);
    return high;
  }

  /// Steps the state; one of 2^23 + 1 evenly spaced floats in [lo, hi], both ends included.
  float NextFloatInRange(float lo, float hi);

  /// Steps the state and returns the new high word modulo n. n = 0 has no modulus: the
  /// answer is 0, and the state still steps so a caller's sequence of draws is kept.
  uint32_t NextBelow(uint32_t n) {
    const uint32_t drawn = Next();
    return n != 0 ? drawn % n : 0;
  }
};

/// The shared gameplay stream.
Random& GlobalRandom();

/// NextBelow on the shared gameplay stream (the generator of the AI code).
inline uint32_t RandomBelow(uint32_t n) { return GlobalRandom().NextBelow(n); }

/// NextFloatInRange on the shared gameplay stream.
float RandomFloatInRange(float lo, float hi);

/// lo + (output mod (hi - lo + 1)) from the shared gameplay stream, unsigned; lo <= hi.
/// The full 32-bit range (lo 0, hi 0xFFFFFFFF) returns the output itself.
uint32_t RandomIntInRange(uint32_t lo, uint32_t hi);

/// Steps a visual-effects seed held by the caller (32-bit LCG); its 15-bit draw. Code off the
/// main thread keeps its own seed and draws with this, never with the shared one.
inline uint32_t StepLcg(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 16) & 0x7FFF;
}

/// lo + r / 32767 * (hi - lo) for one StepLcg draw of the caller's seed.
inline float LcgFloat(uint32_t& seed, float lo, float hi) {
  return lo + static_cast<float>(StepLcg(seed)) / 32767.0f * (hi - lo);
}

/// Steps the visual-effects seed (32-bit LCG); lo + r / 32767 * (hi - lo) for its 15-bit r.
float RandomFloatLcg(float lo, float hi);

/// Steps the visual-effects seed; its 15-bit draw (bits 16-30 of the new seed).
uint32_t StepRandomLcg();

/// lo + trunc(draw / 32768 * (hi - lo + 1)) for one step of the visual-effects seed; lo <= hi.
int32_t RandomIntLcg(int32_t lo, int32_t hi);

/// The visual-effects seed, for code that needs to save or inspect it: the calling thread's
/// own while a ScopedLcgSeed is in force on it, else the shared one.
uint32_t& RandomLcgSeed();

/// Points this thread's visual-effects draws at `seed` until destroyed (then back to what was
/// in force before). A job that evaluates effects sets its own seed from its batch seed, so
/// concurrent jobs never interleave their draws and their results do not depend on scheduling.
class ScopedLcgSeed {
 public:
  explicit ScopedLcgSeed(uint32_t& seed);
  ~ScopedLcgSeed();
  ScopedLcgSeed(const ScopedLcgSeed&) = delete;
  ScopedLcgSeed& operator=(const ScopedLcgSeed&) = delete;

 private:
  uint32_t* previous_;
};

}  // namespace zyn
