/*
 * Lays a trail's joints along the emitter's path and links them into a strip, from an optional
 * head at the emitter through the pool's particles, newest to oldest, to an optional tail.
 * BuildTrail runs the stages in a fixed order: new particles are spread and the ends placed first,
 * because the chain is measured from those positions, and the measured lengths then set the
 * texture rows as the joints are written. The tail depends on the last* fields of the emitter,
 * which carry over between updates.
 */
#include "engine/fx/process/PathTrails.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/ParticleQuads.h"
#include "engine/fx/ParticleSteps.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/fx/process/ParticleUpdate.h"
#include "engine/fx/process/ParticleWind.h"
#include "engine/fx/process/TrailJoints.h"

namespace zyn {

namespace {

using namespace emitter;

constexpr int kTrackEndSize = 4;
constexpr int kParamFall = 36;
constexpr float kGravity = -981.0f;
constexpr uint16_t kFacingBits = Particle::kFacingMask << Particle::kFacingShift;
/// GetFrame's cue to use the definition's own frame rate.
constexpr float kDefinitionRate = -1.0f;

void ClearQuadCount(EmitterInstance& e) {
  e.stateFlags &= ~(EmitterInstance::kStateQuadMask << EmitterInstance::kStateQuadShift);
}

/// The end record takes the newest joint's facing and rotation, its corners from its size, and
/// its quad set-up in every view of the pass.
void FinishTrailEnd(Particle& end, const EmitterInstance& e, const EmitterDefinition& d, const Particle& newest,
                    float size, const EmitterJobScratch& s) {
  end.worldSize = size;
  end.currentSize = size;
  end.modeWord = static_cast<uint16_t>((end.modeWord & ~kFacingBits) | (newest.modeWord & kFacingBits));
  end.angles = newest.angles;
  end.angularSpeeds = newest.angularSpeeds;  // facing modes 4 and 5 face along it
  UpdateParticleCorners(end, d, 0.0f);
  for (int v = s.viewCount - 1; v >= 0; --v) BuildViewQuad(end, d, s.views[v], e.position, s.vertices, s.scales[1], &s, true);
}

// The old position is saved before it is overwritten, so the head keeps its last movement. In a
// local frame the emitter itself is the origin, hence the zero vector. Colour follows the
// emitter's age, not a particle's.
void PlaceHead(Particle& head, const EmitterInstance& e, const EmitterDefinition& d) {
  head.previousPosition = head.position;
  head.position = d.options[kOptionLocalFrame] != 0 ? Vector3{} : e.position;
  const TrackPosition at = GetTrackPosition(e.age, e.life);
  head.colour1 = ApplyGradients(d, {1.0f, 1.0f, 1.0f, 1.0f}, at.index, at.fraction, 0, 0.0f);
}

// The start scale follows the emitter's age, but the second track is read at its very beginning,
// whatever that age is.
float HeadSize(const EmitterInstance& e, const EmitterDefinition& d) {
  const TrackPosition at = GetTrackPosition(e.age, e.life);
  return GetTrackValue(d, kTrackStartScale, at.index, at.fraction) * d.params[kParamStartScale] *
         GetTrackValue(d, kTrackEndSize, 0, 0.0f);
}

/// The tail slides from where the last dead particle went towards the oldest joint's
/// extrapolated end; returns its size.
float SlideTail(Particle& tail, EmitterInstance& e, const Particle& oldest, float dt) {
  const float remaining = oldest.life - oldest.age;
  e.lastAge += dt;
  const Vector3 a = fxmath::Add(tail.position, fxmath::Scale(e.lastVelocity, dt));
  tail.position = a;
  // Counts the steps the oldest joint has left, so b repeats its last movement that many times:
  // 0.5 s left at a dt of 0.1 gives 5. A zero dt gives 0 and b is the joint itself.
  const float reach = dt > 0.0f ? remaining / dt : 0.0f;
  const Vector3 b = fxmath::Add(oldest.position, fxmath::Scale(fxmath::Sub(oldest.position, oldest.previousPosition), reach));
  const float span = e.lastAge - oldest.age;
  // The weight of the dead particle's side. With life 2, age 1.5 and lastAge 2.5, 0.5 remains of a
  // span of 1, so f is 0.5 and the tail lies midway. As the joint nears its end f falls to 0, and
  // the tail meets it in both position and size.
  const float f = span != 0.0f ? remaining / span : 0.0f;
  tail.position = fxmath::Add(b, fxmath::Scale(fxmath::Sub(a, b), f));
  return oldest.currentSize + f * (e.lastSize - oldest.currentSize);
}

}  // namespace

void UpdateTrailEnds(EmitterInstance& e, const EmitterDefinition& d, float dt, const Particle& newest, Particle* first,
                     Particle* last, const EmitterJobScratch& s) {
  if (first != nullptr) {
    PlaceHead(*first, e, d);
    FinishTrailEnd(*first, e, d, newest, HeadSize(e, d), s);
  }
  if (last == nullptr) return;
  const Particle* oldest = e.particles.Oldest();
  float size = e.lastSize;
  // Sliding needs a surviving joint whose life is no longer than lastAge. While lastPresent is set
  // the tail is put at lastPosition instead; the flag is cleared below, after this test, so that
  // the next update may slide.
  if (oldest != nullptr && oldest->life <= e.lastAge && !e.lastPresent) {
    size = SlideTail(*last, e, *oldest, dt);
  } else {
    last->position = e.lastPosition;
  }
  last->colour1 = e.lastColour;
  e.lastPresent = false;
  FinishTrailEnd(*last, e, d, newest, size, s);
}

// Spreads a batch that was spawned together so that it does not sit in one spot. The newest
// particle keeps its place and the walk goes from it towards older ones. Returns how many were
// moved, 0 for a batch of one.
int32_t SpreadNewParticles(EmitterInstance& e, EmitterDefinition& d, float dt, Particle& newest, int32_t spawned,
                           const EmitterJobScratch& s) {
  const bool path = d.Kind() == kKindPath;
  if (path || d.options[kOptionWorldPlaced] != 0) RememberNewestParticle(e, newest);
  ParticlePool& pool = e.particles;
  Particle* p = pool.Linked(newest, false);
  if (spawned <= 1 || p == nullptr) return 0;
  const Vector3 movement = fxmath::Sub(e.position, e.previousPosition);
  const auto n = static_cast<float>(spawned);
  int32_t placed = 0;
  if (path) {
    Vector3 points[3];
    const int kind = GetTrailNeighbours(e, newest, points);
    // Spaces the batch evenly in time and along the curve: 4 particles over 0.04 s put k = 1, 2, 3
    // at ages 0.01, 0.02, 0.03 and at curve fractions 0.25, 0.5, 0.75.
    const float step = dt / n;
    for (int32_t k = 1; k < spawned && p != nullptr; ++k, p = pool.Linked(*p, false)) {
      // A dead particle is skipped but still uses up its k, so the others keep their spacing.
      if (!p->IsAlive()) continue;
      const float time = static_cast<float>(k) * step;
      p->position = CurvePoint(static_cast<float>(k) / n, points, kind);
      p->age = time;
      p->flags &= ~Particle::kFlagUpdated;
      p->position.z += time * d.params[kParamFall] * kGravity;
      ApplyParticleWind(*p, d, time, nullptr);
      // A zero step re-evaluates size, colour and quads for the age and position just set, without
      // ageing the particle further; it also sets kFlagUpdated again.
      UpdateParticle(*p, d, 0.0f, s);
      ++placed;
    }
    return placed;
  }
  if (std::fabs(movement.x) < kNearZero && std::fabs(movement.y) < kNearZero && std::fabs(movement.z) < kNearZero)
    return 0;
  // The oldest of the batch lies on the first stretch of the movement, the newest's neighbour
  // on the last one before the emitter.
  const Vector3 stretch = fxmath::Scale(movement, 1.0f / n);
  for (int32_t k = 1; k < spawned && p != nullptr; ++k, p = pool.Linked(*p, false)) {
    // With 4 spawned, k = 1 draws between 2 and 3 stretches from the previous position and k = 3
    // between 0 and 1, so the random offsets cannot change the order along the path.
    const float along = static_cast<float>(spawned - 1 - k) + RandomFloatLcg(0.0f, 1.0f);
    p->position = fxmath::Add(e.previousPosition, fxmath::Scale(stretch, along));
    ++placed;
  }
  return placed;
}

void BuildTrail(EmitterInstance& e, EmitterDefinition& d, float dt, const EmitterJobScratch& s) {
  if (d.Kind() != kKindPath) return;
  ParticlePool& pool = e.particles;
  Particle* first = e.owningEffect != nullptr || d.options[kOptionOwnedTrail] != 0 ? pool.Spare0() : nullptr;
  Particle* last = (e.flags & EmitterInstance::kFlagSecondSpare) != 0 ? pool.Spare1() : nullptr;
  // A jump beyond maxOwnerDistance would draw a strip across the gap, so the trail is dropped for
  // this update and a reset is queued. A distance of 0 or less turns the check off.
  if (first != nullptr && e.maxOwnerDistance > 0.0f &&
      fxmath::Length(fxmath::Sub(e.position, e.previousPosition)) > e.maxOwnerDistance) {
    PostEmitterCommand(kEmitterCommandResetEmission, CommandIndex(e));
    ClearQuadCount(e);
    return;
  }
  Particle* newest = pool.Newest();
  if (pool.LiveCount() == 0 || newest == nullptr || s.views == nullptr || s.viewCount <= 0) return;
  if (d.options[kOptionSingleTrail] != 0) SpreadNewParticles(e, d, dt, *newest, s.spawned, s);
  UpdateTrailEnds(e, d, dt, *newest, first, last, s);
  float chain[kChainEntries];
  // Without a head the measuring starts at the newest particle.
  MeasureChain(pool, *newest, first != nullptr ? *first : *newest, last, chain);
  const float total = chain[kChainTotal];
  const auto startFrame = static_cast<int32_t>((e.flags >> kStartFrameShift) & kStartFrameMask);
  // Taken from the emitter's total time, so the joints of a trail share one texture frame.
  const auto frame = static_cast<uint32_t>(GetFrame(d, e.totalTime, startFrame, kDefinitionRate));
  const int views = std::min(s.viewCount, EmitterInstance::kMostViews);
  // Each view runs its own texture row, so one view's joints do not advance another's.
  TrailRow rows[EmitterInstance::kMostViews];
  for (TrailRow& row : rows) row = StartTrailRow(e);
  const auto join = [&](Particle& joint, const Particle* newer, int32_t segment) {
    // The front of the strip has nothing to join to, so without a head the newest particle only
    // serves as the anchor for the next joint.
    if (newer == nullptr) return;
    joint.SetFrame(frame);
    // Joints past the last chain entry share its length, which keeps the index inside the array.
    const float length = chain[std::min(segment, kChainMostSegments)];
    for (int v = 0; v < views; ++v) {
      JoinToPrevious(joint, *newer);
      CopySideBlock(joint, *newer);
      TrailTextureRow(rows[v], d, e, joint, length, total);
      if (s.vertices != nullptr) WriteParticleQuad(joint, *s.vertices, true);
    }
  };
  const Particle* newer = first;
  Particle* p = newest;
  int32_t walked = 0;
  // The capacity bound ends the walk even if the links should form a ring. With a head and three
  // particles the joints are segments 1, 2 and 3, and the tail becomes segment 4.
  for (; p != nullptr && walked < pool.Capacity(); ++walked) {
    join(*p, newer, walked + 1);
    newer = p;
    p = pool.Linked(*p, false);
  }
  if (last != nullptr && walked > 0) join(*last, newer, walked + 1);
}

}  // namespace zyn
