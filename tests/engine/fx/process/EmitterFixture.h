#pragma once
// Emitters for the emitter-process tests: a loaded one-emitter effect set whose shared
// definition the test shapes (all tracks and gradients full unless changed), a view looking
// down the y axis, and emitters made by hand on the active list. Every test starts and ends
// with no emitter, no view and an empty queue; the shared effects seed is restored after.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProcess.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EmitterStart.h"
#include "tests/engine/fx/EffectSetFixture.h"

namespace zyn::test {

class EmitterFixture : public EffectSetTest {
 protected:
  static constexpr uint32_t kSetId = 7301;

  EmitterFixture() {
    savedSeed_ = RandomLcgSeed();
    Clean();
    EmitterDataRecord* record = PlaceEmitter(kSetId, EnabledEmitter());
    definition = AcquireEmitterDefinition(record, kSetId);
    Shape(*definition);
  }
  ~EmitterFixture() override {
    Clean();
    ReleaseEmitterDefinition(definition);
    UnqueueEffect(effect);
    RandomLcgSeed() = savedSeed_;
  }
  static void Clean() {
    ShutdownEmitters();
    GetEmitterCommandQueue().Reset();
    ClearEffectsViews();
  }
  /// Full tracks and gradients, a looping rate emitter of 8 particles living a second.
  static void Shape(EmitterDefinition& d) {
    for (EmitterTrack& t : d.tracks) {
      std::memset(t.keys, 255, sizeof t.keys);
      t.constant = 1;
      t.constantValue = 1.0f;
    }
    for (EmitterGradientChannel& c : d.gradients) {
      std::memset(c.keys, 255, sizeof c.keys);
      c.constant = 1;
      c.constantValue = 1.0f;
    }
    std::memset(d.options, 0, sizeof d.options);
    std::memset(d.params, 0, sizeof d.params);
    std::memset(d.vectors, 0, sizeof d.vectors);
    d.flags &= EmitterDefinition::kUseCountMask;
    d.options[0] = 1;    // enabled
    d.options[10] = 1;   // looping
    d.integers[0] = 8;   // base particles
    d.params[0] = 10.0f;  // emitter life
    d.params[2] = 5000.0f;  // range
    d.params[3] = 1.0f;   // particle life
    d.params[13] = 1.0f;  // texture cell
    d.params[14] = 1.0f;
    d.params[15] = 1.0f;  // start scale
    d.params[18] = 10.0f;  // size
    d.vectors[5] = {0.0f, 0.0f, 100.0f, 0.0f};  // upward start velocity
    d.vectors[2] = {20.0f, 20.0f, 20.0f, 0.0f};  // box of the spawn shape
    d.options[22] = 1;
  }
  /// A camera at the origin looking along +y.
  static void LookDownY(int pass = 0) {
    Matrix camera;
    camera.SetRows({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
    Matrix identity;
    identity.SetIdentity();
    SetEffectsView(pass, 1.0f, 0.8f, 1.7777778f, 0.0f, identity, camera, identity);
  }
  /// An emitter of the definition at `at`, started and on the active list.
  EmitterInstance& Emitter(const Vector3& at = {0.0f, 500.0f, 0.0f, 0.0f}) {
    EmitterInstance& e = *GetEmitterSystem().pool.Allocate();
    ResetEmitterRecord(e);
    e.definition = AcquireEmitterDefinition(definition->record, kSetId);
    const int32_t slots = AllocateEmitterParticles(e, *e.definition);
    e.vertices.Allocate(slots, &e.usedVertices);
    e.owningEffect = &effect;
    e.fixedPosition = at;
    e.flags |= EmitterInstance::kFlagWorldPlaced;
    InitEmitterFromDefinition(e, *e.definition);
    e.spawnTimer = 0.0f;
    GetEmitterSystem().lists.PushByState(e);
    CountLiveEmitter(e.definition, 1);
    return e;
  }
  /// How many of `words` carry command number `command`.
  static int Count(const std::vector<uint32_t>& words, uint32_t command) {
    int n = 0;
    for (uint32_t word : words)
      if (DecodeEmitterCommand(word).command == command) ++n;
    return n;
  }
  /// The queue's words, drained into a copy (the queue is left empty).
  static std::vector<uint32_t> Words() {
    std::vector<uint32_t> words;
    GetEmitterCommandQueue().Drain(
        [](const EmitterCommand& c, void* out) {
          static_cast<std::vector<uint32_t>*>(out)->push_back(EncodeEmitterCommand(c.command, c.emitter, c.particle, c.argument));
        },
        &words);
    GetEmitterCommandQueue().Reset();
    return words;
  }

  EmitterDefinition* definition = nullptr;
  EffectInstance effect = {};

 private:
  uint32_t savedSeed_ = 0;
};

}  // namespace zyn::test
