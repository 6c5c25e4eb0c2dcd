#pragma once
// A running particle emitter: one record of the effects system's fixed pool of 2048, linked
// into up to five state lists, owning a particle pool. The effects system (engine/fx) takes
// records from the pool, moves them between the lists and advances them each frame; this
// header holds the record as the lists, the timers and the jobs read it.
//
//   zyn::EmitterInstance* e = zyn::GetEmitterSystem().pool.Allocate();   // engine/fx
//   e->particles.Allocate(size.particles, size.spares);

#include <atomic>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterVertexBuffer.h"
#include "engine/world/emitters/ParticlePool.h"

namespace zyn {

struct EffectInstance;
struct EmitterDefinition;

/// One emitter's cue state for one view: the vision cue it takes up after its delay.
struct EmitterCueRow {
  static constexpr uint32_t kNoId = 48827;
  uint8_t state = 0;  ///< 0 idle, 1 on, 2 fading in, 3 fading out, 4 delayed
  float blend = 0.0f;
  float timer = 0.0f;
  uint32_t id = kNoId;
};

/// Previous and next record of one state list (-1 none); list 0 shares its pair with the
/// free list.
struct EmitterLink {
  int32_t previous = -1;
  int32_t next = -1;
};

/// The point that drifts round inside the emitter's volume for particles to aim at.
struct EmitterWander {
  float remaining = 0.0f;  ///< distance to the target when last measured
  Vector3 current = {};    ///< emitter space
  Vector3 target = {};     ///< emitter space
  Vector3 world = {};      ///< the current point in the world
};

struct EmitterInstance {
  static constexpr int kListCount = 5;
  static constexpr int kProbeRows = 8;
  static constexpr int kMostViews = 4;  ///< views of a pass step record, each with a cue row
  static constexpr int kRememberedParticles = 3;
  static constexpr int kAttachPoints = 2;
  /// flags.
  static constexpr uint32_t kFlagAllocated = 1u << 0;
  static constexpr uint32_t kKeyShift = 8;
  static constexpr uint32_t kEmissionModeShift = 16;
  static constexpr uint32_t kFlagUpdated = 1u << 19;
  static constexpr uint32_t kFlagLifeEnded = 1u << 20;
  static constexpr uint32_t kFlagComponentSet = 1u << 21;
  static constexpr uint32_t kFlagHasEmitted = 1u << 22;
  static constexpr uint32_t kFlagSecondSpare = 1u << 23;
  static constexpr uint32_t kFlagWorldPlaced = 1u << 24;
  static constexpr uint32_t kFlagKeepLast = 1u << 25;
  static constexpr uint32_t kFlagParked = 1u << 26;
  static constexpr uint32_t kFlagRecycle = 1u << 27;
  static constexpr uint32_t kFlagOption4 = 1u << 28;
  static constexpr uint32_t kFlagFirstHook = 1u << 29;
  static constexpr uint32_t kFlagSecondHook = 1u << 30;
  static constexpr uint32_t kFlagPlacement = 1u << 31;
  static constexpr uint32_t kEmissionModeMask = 0x7;
  /// state flags.
  static constexpr uint32_t kStatePlaneKnown = 1u << 0;  ///< planeHeight holds the last counted hit's height
  static constexpr uint32_t kStateSightVisible = 1u << 1;
  static constexpr uint32_t kStateHandOver = 1u << 2;
  static constexpr uint32_t kStateMovedFar = 1u << 3;  ///< beyond the sort threshold since the last sort
  static constexpr uint32_t kStateAttachTaken = 1u << 4;  ///< the world transform is this update's attach transform
  static constexpr uint32_t kStatePrewarmed = 1u << 5;
  static constexpr uint32_t kStateAsleep = 1u << 6;
  static constexpr uint32_t kStateWaiting = 1u << 7;
  static constexpr uint32_t kStateQuadShift = 8;
  static constexpr uint32_t kStateQuadMask = 0xFFF;  ///< visible quads of the last update
  static constexpr uint32_t kStateEventListsShift = 20;
  static constexpr uint32_t kStateOption3Not2 = 1u << 22;
  static constexpr uint32_t kStateBoneSamples = 1u << 23;
  static constexpr uint32_t kStateAttachCached = 1u << 24;
  static constexpr uint32_t kStateFinished = 1u << 26;
  static constexpr uint32_t kStateMoved = 1u << 27;
  static constexpr uint32_t kStateReady = 1u << 28;
  static constexpr uint32_t kStateFollowsPlayer = 1u << 29;
  static constexpr uint32_t kGenerationMask = 0x1F;

  int32_t poolIndex = 0;
  uint32_t streamUnit = 0;
  uint64_t windMask = 0;
  uint32_t flags = 0;
  uint32_t stateFlags = 0;
  uint32_t generation = 0;
  uint8_t probeRows[kProbeRows] = {};  ///< probe-cache entries, 0 none
  float viewDistances[kMostViews] = {};
  float viewDistance = 0.0f;  ///< to the pass view's camera
  int32_t randomExtra = 0;
  int16_t firstBone = 0;
  int16_t lastBone = 0;
  float attachBlend = 0.0f;
  float age = 0.0f;
  float totalTime = 0.0f;
  float life = 0.0f;
  float fadeTime = 0.0f;  ///< positive fading in, negative fading out
  float settleTime = 0.0f;
  float spawnTimer = 0.0f;
  uint32_t spawnerValue = 0;  ///< the object the spawner handed over
  float spawnCarry = 0.0f;     ///< the fraction of a particle owed to the next update
  float spawnInterval = 0.0f;
  float scrollU = 0.0f;
  float scrollV = 0.0f;
  float sortKey = 0.0f;  ///< the largest particle sort value of the last update
  float lastStep = 0.0f;
  float blendTime = 0.0f;
  float maxOwnerDistance = 0.0f;  ///< 0: none
  float handOverTime = 0.0f;
  float planeHeight = 0.0f;  ///< collision plane mode: the height of the last counted hit
  EmitterCueRow cueRows[kMostViews] = {};
  int32_t rememberedParticles[kRememberedParticles] = {-1, -1, -1};
  Vector4 tint = {};
  Vector3 fixedPosition = {};
  Vector3 direction = {};
  Vector3 position = {};
  Vector3 previousPosition = {};
  Vector3 earlierPosition = {};
  Vector3 lastSortPosition = {};
  Particle* newest = nullptr;  ///< the newest particle after the last emission
  Vector3 positionSum = {};
  Vector3 velocitySum = {};
  Vector3 attachPoints[kAttachPoints] = {};
  Vector3 attachVelocities[kAttachPoints] = {};
  Matrix transform = {};
  EmitterDefinition* definition = nullptr;  ///< one counted use of the shared definition
  EmitterScaleBlock scaleBlock;
  EmitterWander wander;
  ParticlePool particles;
  EffectInstance* owningEffect = nullptr;
  EmitterVertexBuffer vertices;
  std::atomic<uint32_t> usedVertices{0};
  const void* target = nullptr;  ///< the object the emitter aims at, or null
  InstanceHandle owner = {0, 0};
  InstanceHandle carrier = {0, 0};
  bool carrierLive = false;  ///< the carrier resolved when the main thread last looked (jobs read this)
  EmitterLink links[kListCount] = {};
  /// The last particle's state, kept for emitters that hold their last particle.
  bool lastPresent = false;
  float lastAge = 0.0f;
  float lastSize = 0.0f;
  Vector4 lastColour = {};
  Vector3 lastPosition = {};
  Vector3 lastVelocity = {};

  EmitterInstance() = default;
  EmitterInstance(const EmitterInstance&) = delete;
  EmitterInstance& operator=(const EmitterInstance&) = delete;

  bool IsAllocated() const { return (flags & kFlagAllocated) != 0; }
  bool IsAsleep() const { return (stateFlags & kStateAsleep) != 0; }
  bool IsParked() const { return (flags & kFlagParked) != 0; }
  bool IsWaiting() const { return (stateFlags & kStateWaiting) != 0; }
};

}  // namespace zyn
