/*
 * Creates emitters from a definition and an anchor, and moves them on later steps. Creation
 * acquires the definition, tests its switch and range, takes a pool record, fills it and lists it
 * by state; an early exit after the definition is acquired gives it back.
 * InitEmitterFromDefinition draws the random start values and places the emitter through the same
 * UpdateEmitterPosition that PreUpdateEmitter calls once per step.
 */
#include "engine/fx/process/EmitterStart.h"

#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/EmitterTimers.h"
#include "engine/fx/FXView.h"
#include "engine/fx/ParticleSteps.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/effects/EffectHookTable.h"

namespace zyn {

namespace {

using namespace emitter;

constexpr float kMoveThreshold = 1.0f / 16384.0f;
constexpr int kDataFlagParticleHook = 0;
constexpr int kDataFlagEmitterHook = 1;
constexpr int kModeRecycle = 2;

bool Moved(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) >= kMoveThreshold || std::fabs(a.y - b.y) >= kMoveThreshold ||
         std::fabs(a.z - b.z) >= kMoveThreshold;
}

/// The frame the emitter hangs off: its owner's world matrix, or its fixed point.
Matrix AnchorFrame(const EmitterInstance& e) {
  // A world-placed emitter ignores even a live owner, and when the owner is gone the fixed point
  // takes over. The fixed point gives a translation without rotation.
  Matrix m;
  const Instance* owner = GetInstance(e.owner);
  if (owner != nullptr && (e.flags & EmitterInstance::kFlagWorldPlaced) == 0) owner->GetWorldMatrix(m);
  else m.BuildTranslation(e.fixedPosition);
  return m;
}

void Refuse(EmitterDefinition* d) { ReleaseEmitterDefinition(d); }

// Runs after the creation defaults are in place, because it overwrites the bones, fixed position
// and owner distance set there.
void ApplyParams(EmitterInstance& e, const EffectSpawnParams& p, uint8_t kind) {
  if (p.Has(EffectSpawnParams::kOverrideBone)) {
    e.firstBone = p.overrideBone;
    e.lastBone = 0;
  }
  if (p.Has(EffectSpawnParams::kPosition)) {
    e.fixedPosition = p.position;
    e.flags |= EmitterInstance::kFlagWorldPlaced;
  }
  if (p.Has(EffectSpawnParams::kPlacement)) e.flags |= EmitterInstance::kFlagPlacement;
  if (p.Has(EffectSpawnParams::kDuration)) e.maxOwnerDistance = p.duration;
  if (IsBeamKind(kind)) {
    if (p.Has(EffectSpawnParams::kTargetInstance)) e.carrier = p.targetInstance;
    if (p.Has(EffectSpawnParams::kTargetObject)) e.target = p.targetObject;
  }
  if (p.Has(EffectSpawnParams::kScaleA)) e.scaleBlock.scales[2] = p.scaleA;
  if (p.Has(EffectSpawnParams::kScaleB)) e.scaleBlock.scales[4] = p.scaleB;
}

}  // namespace

EmitterInstance* CreateEmitterInstance(const EmitterCreation& c) {
  EmitterSystem& system = GetEmitterSystem();
  if (c.anchor == nullptr || !system.enabled) return nullptr;
  EmitterDefinition* d = AcquireEmitterDefinition(c.record, c.setId);
  if (d == nullptr) return nullptr;
  if (d->options[kOptionEnabled] == 0) {
    Refuse(d);
    return nullptr;
  }
  Vector3 spawnPoint = c.anchor->position;
  if (c.params != nullptr && c.params->Has(EffectSpawnParams::kPosition)) spawnPoint = c.params->position;
  const FXView& view = GetEffectsView(0);
  const bool inRange = fxmath::Length(fxmath::Sub(spawnPoint, view.GetEye())) <= d->params[kParamRange];
  // Range is measured from view 0's eye. Out of range, a beam or a non-looping emitter is refused,
  // while a looping one of another kind is still created: with range 1000 and distance 1200, the
  // one-shot gets null and the loop goes on to the pool.
  if (!inRange && (IsBeamKind(d->Kind()) || d->options[kOptionLooping] == 0)) {
    Refuse(d);
    return nullptr;
  }
  EmitterInstance* e = system.pool.Allocate();
  if (e == nullptr) {
    Refuse(d);
    return nullptr;
  }
  ResetEmitterRecord(*e);
  e->definition = d;
  const int32_t slots = AllocateEmitterParticles(*e, *d);
  e->usedVertices.store(0, std::memory_order_relaxed);
  e->vertices.Allocate(slots, &e->usedVertices);
  e->owner = c.anchor->handle;
  e->spawnerValue = c.spawnerValue;
  e->flags |= static_cast<uint32_t>(c.definitionIndex) << EmitterInstance::kKeyShift;
  e->owningEffect = c.effect;
  if (c.componentSet) e->flags |= EmitterInstance::kFlagComponentSet;
  e->firstBone = c.firstBone;
  e->lastBone = c.lastBone;
  e->maxOwnerDistance = d->params[kParamOwnerDistance];
  e->fixedPosition = spawnPoint;
  if (c.params != nullptr) ApplyParams(*e, *c.params, d->Kind());
  if (c.playerBound) e->stateFlags |= EmitterInstance::kStateFollowsPlayer;
  if (GetEffectHook(kParticleSpawnedHook) != nullptr && GetDataFlag(*d, kDataFlagParticleHook))
    e->flags |= EmitterInstance::kFlagFirstHook;
  if (GetEffectHook(kEmitterUpdatedHook) != nullptr && GetDataFlag(*d, kDataFlagEmitterHook))
    e->flags |= EmitterInstance::kFlagSecondHook;
  // Needs the carrier that ApplyParams may have set. The initialisation after it reads the owner,
  // bones, flags and fixed point, so those must be filled by now.
  RefreshEmitterPlacement(*e);
  InitEmitterFromDefinition(*e, *d);
  if (d->options[kOptionLooping] != 0 && d->params[kParamFadeIn] > 0.0f) e->fadeTime = d->params[kParamFadeIn];
  system.lists.PushByState(*e);
  CountLiveEmitter(d, 1);
  e->stateFlags |= EmitterInstance::kStateReady;
  return e;
}

void InitEmitterFromDefinition(EmitterInstance& e, EmitterDefinition& d) {
  e.definition = &d;
  e.life = RandomEmitterLife(d);
  const int32_t extra = d.options[kOptionRandomExtra];
  // Scales a draw below 32768 to 0 through extra: with extra 3, a draw of 20000 gives 80000 /
  // 32768, so 2. The product is 64-bit so that it cannot overflow before the division.
  e.randomExtra = static_cast<int32_t>(static_cast<int64_t>(StepRandomLcg()) * (extra + 1) / 32768);
  e.spawnTimer = RandomRecordValue(d) + d.params[kParamStartDelay];
  // Cleared so that the UpdateEmitterPosition call at the end takes its first-time branch and does
  // not treat the old place as motion.
  e.flags &= ~EmitterInstance::kFlagUpdated;
  e.stateFlags &= ~1u;  // no remembered collision plane
  e.sortKey = 1.0f;
  const uint8_t kind = d.Kind();
  if (kind == 1) {
    const auto frame = static_cast<uint32_t>(RandomStartFrame(d)) & kStartFrameMask;
    e.flags = (e.flags & ~(kStartFrameMask << kStartFrameShift)) | (frame << kStartFrameShift);
    if (d.params[kParamScrollU] > 0.0f && d.params[kParamScrollV] > 0.0f) {
      e.scrollU = RandomFloatLcg(0.0f, 1.0f);
      e.scrollV = RandomFloatLcg(0.0f, 1.0f);
    }
  }
  const int mode = d.options[kOptionMode];
  // Kind 3 and mode 2 recycle regardless. Otherwise an enabled, looping emitter does, unless its
  // kind is 1 or 5 or its mode is 0 or 1.
  bool recycle = mode == kModeRecycle || kind == 3;
  if (!recycle)
    recycle = kind != 1 && kind != 5 && mode != 0 && mode != 1 && d.options[kOptionEnabled] != 0 &&
              d.options[kOptionLooping] != 0;
  if (recycle) e.flags |= EmitterInstance::kFlagRecycle;
  else e.flags &= ~EmitterInstance::kFlagRecycle;
  if ((d.options[kOptionCollisions] & 1) != 0) e.flags |= EmitterInstance::kFlagOption4;
  ResetEmissionState(e, d, GetInstance(e.owner) != nullptr, e.firstBone, e.lastBone);
  UpdateEmitterPosition(e, d, 0, 0.0f);
}

void PreUpdateEmitter(EmitterInstance& e, EmitterDefinition& d, float dt) {
  // An ended emitter stops ageing but is still positioned below.
  const bool dying = (e.flags & EmitterInstance::kFlagLifeEnded) != 0;
  if (!dying) StepEmitterLife(e, d, dt);
  if (IsBeamKind(d.Kind())) {
    // An all-zero handle means no carrier was set; a set handle that no longer resolves kills the
    // particles and ends the emitter's life.
    const bool carrierGone = (e.carrier.slotIndex != 0 || e.carrier.uniqueId != 0) && GetInstance(e.carrier) == nullptr;
    if (carrierGone) {
      KillAllParticles(e.particles);
      e.flags |= EmitterInstance::kFlagLifeEnded;
    }
  }
  TrackPosition at = {0, 0.0f};
  if ((d.flags & EmitterDefinition::kFlagTrack2Constant) == 0) at = GetTrackPosition(e.age, e.life);
  // Kept because UpdateEmitterPosition overwrites it: 3 units in 1/30 s become a velocity of 90
  // units per second, and a zero dt gives a zero vector.
  const Vector3 before = e.position;
  UpdateEmitterPosition(e, d, at.index, at.fraction);
  // The emitter's own motion over the step, the first attach velocity new particles follow.
  e.attachVelocities[0] = dt > 0.0f ? fxmath::Scale(fxmath::Sub(e.position, before), 1.0f / dt) : Vector3{};
}

void UpdateEmitterPosition(EmitterInstance& e, EmitterDefinition& d, int32_t index, float fraction) {
  const Vector4 offset = GetScaledVector0(d, index, fraction);
  const Vector3 local = {offset.x, offset.y, offset.z, 0.0f};
  Matrix m;
  const Instance* owner = GetInstance(e.owner);
  switch (d.Kind()) {
    case 2:
      m.BuildTranslation({-offset.x, -offset.y, offset.z, 0.0f});
      break;
    case 5:
      // Kind 5 takes the owner's position without its rotation or the track offset, and stays
      // where it was once the owner is gone.
      m.BuildTranslation(owner != nullptr ? owner->position : e.position);
      break;
    default:
      m = AnchorFrame(e);
      m.SetTranslation(fxmath::TransformPoint(&m, local));
      break;
  }
  e.transform = m;
  const Vector3 now = {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
  if ((e.flags & EmitterInstance::kFlagUpdated) != 0) {
    // The older slot must be shifted first, or both would hold the same position.
    e.earlierPosition = e.previousPosition;
    e.previousPosition = e.position;
    if (Moved(now, e.position)) e.stateFlags |= EmitterInstance::kStateMoved;
    else e.stateFlags &= ~EmitterInstance::kStateMoved;
  } else {
    e.earlierPosition = e.previousPosition = now;
    e.stateFlags &= ~EmitterInstance::kStateMoved;
  }
  e.position = now;
  // Distance is taken from the last marked place, so slow motion adds up: with a step of 10 and 4
  // units per update in one direction, the third update, at 12, sets the flag. It is not cleared
  // here.
  if (fxmath::Length(fxmath::Sub(now, e.lastSortPosition)) > d.params[kParamSortStep]) {
    e.lastSortPosition = now;
    e.stateFlags |= EmitterInstance::kStateMovedFar;
  }
}

void RefreshEmitterPlacement(EmitterInstance& e) { e.carrierLive = GetInstance(e.carrier) != nullptr; }

}  // namespace zyn
