#pragma once
// A runtime emitter definition built by hand for the effects tests: every track and colour
// channel constant at 255 unless a test sets it; the shared effects seed is restored after.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random/Random.h"
#include "engine/fx/EffectInstance.h"
#include "engine/world/emitters/EmitterDefinition.h"

namespace zyn {


/// An owning effect for emitter tests, which only test the pointer against null: a plain
/// header of no kind, so releasing its emitter leaves it alone.
inline EffectInstance gStandInEffect = {};
inline EffectInstance* const kStandInEffect = &gStandInEffect;

struct DefinitionFixture : ::testing::Test {
  DefinitionFixture() {
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    for (EmitterTrack& t : d.tracks) SetTrack(t, 255);
    for (EmitterGradientChannel& c : d.gradients) {
      c.constant = 1;
      c.constantValue = 1.0f;
      std::memset(c.keys, 255, sizeof c.keys);
    }
    savedSeed = RandomLcgSeed();
  }
  ~DefinitionFixture() override { RandomLcgSeed() = savedSeed; }
  static void SetTrack(EmitterTrack& t, uint8_t key) {
    std::memset(t.keys, key, sizeof t.keys);
    t.constant = 1;
    t.constantValue = key / 255.0f;
  }
  EmitterDefinition d;
  uint32_t savedSeed = 0;
};

}  // namespace zyn
