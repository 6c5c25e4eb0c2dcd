#pragma once
// One slot of an emitter's particle pool: the pool's links and index, the particle's ages,
// sizes, motion, rotation, texture rectangle and its first view's quad block. The effects
// system (ParticlePool.h here, engine/fx/ParticleSteps.h) owns the records; they stay in place for
// the pool's life and only move between its free and live lists.
//
//   zyn::Particle* p = pool.Take();         // newest live particle
//   p->AdvanceAge(definition, dt);           // engine/fx/ParticleSteps.cpp

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct EmitterDefinition;
struct TrackPosition;

/// The view-0 block of a particle: its visibility, quad and corner set-up in that view.
struct ParticleViewBlock {
  static constexpr uint32_t kVisible = 0x1;
  static constexpr uint32_t kFirstVertexShift = 1;
  static constexpr uint32_t kFirstVertexMask = 0xFFF;  ///< all ones: no quad
  uint32_t word = 0;
  float eyeDistance = 0.0f;
  Vector4 normal = {};
  Matrix orientation = {};  ///< its first row is the tangent
  Vector4 corners[4] = {};
  Vector4 cornerColours[4] = {};
};

struct alignas(32) Particle {
  /// flags.
  static constexpr uint32_t kIndexMask = 0xFFF;
  static constexpr uint32_t kFlagScreenSprite = 1u << 12;
  static constexpr uint32_t kFlagViewAngleFade = 1u << 13;
  static constexpr uint32_t kFlagDied = 1u << 14;
  static constexpr uint32_t kEmitterIndexShift = 15;
  static constexpr uint32_t kEmitterIndexMask = 0xFFF;
  static constexpr uint32_t kFlagMotionFrozen = 1u << 27;
  static constexpr uint32_t kFlagUpdated = 1u << 28;
  static constexpr uint32_t kFlagKeepsEmitterAge = 1u << 29;
  static constexpr uint32_t kFlagAgeless = 1u << 30;
  /// frame word.
  static constexpr uint32_t kRandomByteMask = 0xFF;
  static constexpr uint32_t kFrameShift = 8;
  static constexpr uint32_t kFrameMask = 0x7F;
  static constexpr uint32_t kFrameAlive = 1u << 15;
  static constexpr uint32_t kFrameOffsetShift = 16;
  static constexpr uint32_t kFrameOffsetMask = 0x7F;
  static constexpr uint32_t kFrameReferenceB = 1u << 23;
  /// mode word.
  static constexpr uint16_t kFacingShift = 7;
  static constexpr uint16_t kFacingMask = 0x7;
  static constexpr uint16_t kFollowsParent = 1u << 10;
  static constexpr int kEventLists = 2;
  static constexpr int kCorners = 4;

  uint32_t flags = 0;
  uint32_t frameWord = 0;
  uint16_t modeWord = 0;
  int32_t streamUnit = 0;
  uint64_t windMask = 0;
  float age = 0.0f;
  float life = 0.0f;
  float emitterAge = 0.0f;   ///< the particle's copy of the emitter time
  float emitterLife = 0.0f;  ///< the emitter's cycle length at spawn
  float worldSize = 0.0f;
  float startSize = 0.0f;
  float spin = 0.0f;
  float baseSize = 0.0f;
  float currentSize = 0.0f;
  float blend = 0.0f;
  float travelLimit = 0.0f;  ///< 0: no limit
  float travelled = 0.0f;    ///< distance so far against the travel limit
  float eventValues[kEventLists] = {};
  Vector4 colour0 = {};  ///< base colour
  Vector4 colour1 = {};  ///< evaluated colour
  float fallSpeed = 0.0f;
  float aspect = 1.0f;  ///< height-to-width factor of the quad
  Vector3 previousPosition = {};
  Vector3 position = {};
  Vector3 stepVelocity = {};
  Vector3 driftVelocity = {};
  Vector3 velocity = {};
  Vector3 acceleration = {};
  Vector3 turbulence = {};
  Vector4 angles = {};         ///< three rotation angles and a word
  Vector4 angularSpeeds = {};  ///< facing modes 4 and 5: the facing direction
  float uvs[kCorners][2] = {};
  Vector4 cornerOffsets[kCorners] = {};  ///< the quad corners from the size, before the view
  ParticleViewBlock view = {};
  const EmitterDefinition* definition = nullptr;
  int32_t previous = -1;  ///< pool link: the newer neighbour in the live list
  int32_t next = -1;      ///< pool link: the older neighbour in the live list
  int32_t scratch = -1;

  uint32_t Index() const { return flags & kIndexMask; }
  bool IsAlive() const { return (frameWord & kFrameAlive) != 0; }
  uint32_t Frame() const { return (frameWord >> kFrameShift) & kFrameMask; }
  void SetFrame(uint32_t frame) {
    frameWord = (frameWord & ~(kFrameMask << kFrameShift)) | ((frame & kFrameMask) << kFrameShift);
  }
  int32_t FrameOffset() const { return static_cast<int32_t>((frameWord >> kFrameOffsetShift) & kFrameOffsetMask); }
};

}  // namespace zyn
