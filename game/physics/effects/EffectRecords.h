#pragma once
// The effect system's records as the game's effect hooks read them: an emitter with its
// definition and particle chain, a particle, and a particle's hit. The effect system fills
// them and calls the hooks of EffectHookTable.h; runtime only, so they hold real pointers.
//
//   const zyn::EffectParticle* p = emitter.Particle(emitter.firstParticle);
//   for (; p != nullptr; p = emitter.Next(*p)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;
struct CollisionGeomEntry;

/// One response of an effect definition: kind 0 disturbs water around spawned particles
/// (radius), kind 1 stops a beam at the first obstacle.
struct EffectResponse {
  static constexpr int32_t kDisturbsWater = 0;
  static constexpr int32_t kStopsAtObstacle = 1;

  int32_t kind;
  float radius;
};
static_assert(sizeof(EffectResponse) == 8);

struct EffectDefinition {
  /// Bytes of the definition's name.
  static constexpr int kNameBytes = 8;

  const EffectResponse* responses = nullptr;
  int32_t responseCount = 0;
  uint16_t strikeObjectId = 0;  ///< 0: none
  uint8_t transformParticles = 0;
  char name[kNameBytes] = {};
  int32_t count = 0;  ///< the emitter definition's shot count
};

struct EffectParticle {
  /// The particle's id: the low 12 bits of its id word.
  static constexpr uint32_t kIdMask = 0xFFF;
  static constexpr int32_t kEnd = -1;

  uint32_t idWord = 0;
  Vector3 colours[2] = {};
  Vector3 position = {};
  Vector3 rotation = {};
  int32_t next = kEnd;

  uint32_t Id() const { return idWord & kIdMask; }
};

struct EffectEmitter {
  /// Bit of `flags`: the game processes the emitter.
  static constexpr uint8_t kGameProcessing = 0x1;

  uint8_t flags = 0;
  Vector3 position = {};
  Vector3 direction = {};
  Vector3 spawnPoint = {};
  const EffectDefinition* definition = nullptr;
  InstanceHandle instance = {0, 0};
  int32_t firstParticle = EffectParticle::kEnd;
  int32_t lastParticle = EffectParticle::kEnd;
  EffectParticle* particles = nullptr;
  int32_t particleCount = 0;
  Matrix matrix;

  /// The particle with that index; null outside the pool.
  EffectParticle* Particle(int32_t index) const {
    return index >= 0 && index < particleCount ? &particles[index] : nullptr;
  }
};

/// What a particle hit.
struct ParticleHit {
  int32_t projectileObjectId = 0;
  Vector3 position = {};
  Vector3 direction = {};  ///< the particle's travel direction
  Vector3 rayStart = {};
  Vector3 rayEnd = {};
  Vector3 normal = {};
  Instance* victim = nullptr;
  CollisionGeomEntry* entry = nullptr;
};

/// The particle ray cast's arguments, as its hit filter sees them.
struct ParticleRayQuery {
  Instance* shooter = nullptr;
  bool statics = false;
  bool dynamics = false;
  bool flagC = false;
  bool characters = false;
  bool noFilter = false;
};

}  // namespace zyn
