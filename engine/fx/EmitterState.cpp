/*
 * Records what an emitter needs from its particles, queues commands for the main thread, and moves
 * emitters when the world origin shifts. The two posting functions leave the emitter unchanged and
 * queue its pool index, which the drain turns back into a record. The origin shift walks list 0
 * and adds one offset to an emitter's points, its transform, its living particles and, when in
 * use, its second spare.
 */
#include "engine/fx/EmitterState.h"

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterSystem.h"

namespace zyn {

namespace {

constexpr int kStateOptionCollision = 27;
constexpr int kStateParamCullDistance = 2;
constexpr int kMatrixTranslationRow = 3;

void Shift(Vector3& point, const Vector3& offset) {
  point.x += offset.x;
  point.y += offset.y;
  point.z += offset.z;
}

void Shift(Vector4& point, const Vector3& offset) {
  point.x += offset.x;
  point.y += offset.y;
  point.z += offset.z;
}

// Only the translation row changes; rotation and scale do not depend on where the origin lies.
void ShiftTranslation(Matrix& m, const Vector3& offset) {
  m.m[kMatrixTranslationRow][0] += offset.x;
  m.m[kMatrixTranslationRow][1] += offset.y;
  m.m[kMatrixTranslationRow][2] += offset.z;
}

// Both positions move by the same offset, so their difference, from which RememberLastParticle
// derives the velocity, stays the same.
void ShiftParticle(Particle& p, const Vector3& offset) {
  Shift(p.previousPosition, offset);
  Shift(p.position, offset);
  ShiftTranslation(p.view.orientation, offset);
  for (Vector4& corner : p.view.corners) Shift(corner, offset);
}

}  // namespace

void RememberLastParticle(EmitterInstance& e, const Particle& p, float dt, Particle* copyTo) {
  e.lastAge = p.age;
  e.lastSize = p.currentSize;
  e.lastColour = p.colour1;
  e.lastPosition = p.position;
  // The velocity is the particle's last step over its time; no step gives no velocity.
  const float scale = dt > 0.0f ? 1.0f / dt : 0.0f;
  // A step in x from 2 to 3 over a dt of 0.5 gives a scale of 2 and a velocity of 2.
  e.lastVelocity = {(p.position.x - p.previousPosition.x) * scale, (p.position.y - p.previousPosition.y) * scale,
                    (p.position.z - p.previousPosition.z) * scale, 0.0f};
  e.lastPresent = true;
  if (copyTo != nullptr) copyTo->position = p.position;
}

void PostParticleEvents(const EmitterInstance& e, const EmitterDefinition& d, const Particle& p) {
  for (int list = 0; list < Particle::kEventLists; ++list) {
    if (GetEventTarget(d, list) == 0 || p.eventValues[list] <= 0.0f) continue;
    // One particle can post several commands in a step, one per list that passes; the list number
    // travels as the value.
    PostEmitterCommand(kEmitterCommandParticleEvent, static_cast<uint32_t>(e.poolIndex), p.Index(),
                       static_cast<uint32_t>(list));
  }
}

void PostCollisionRequest(const EmitterInstance& e, const EmitterDefinition& d) {
  // The limit itself is already too far: a parameter of 50 at a distance of 50 posts nothing.
  if (d.options[kStateOptionCollision] == 0 || d.params[kStateParamCullDistance] <= e.viewDistance) return;
  PostEmitterCommand(kEmitterCommandRunProbes, static_cast<uint32_t>(e.poolIndex));
}

void ShiftEmitterOrigin(EmitterInstance& e, const Vector3& offset) {
  Shift(e.fixedPosition, offset);
  Shift(e.position, offset);
  Shift(e.previousPosition, offset);
  Shift(e.earlierPosition, offset);
  Shift(e.lastSortPosition, offset);
  Shift(e.positionSum, offset);
  for (Vector3& point : e.attachPoints) Shift(point, offset);
  ShiftTranslation(e.transform, offset);
  // Anything cached for the attachment dates from before the shift, so the mark is dropped to keep
  // it from being taken as current.
  e.stateFlags &= ~EmitterInstance::kStateAttachCached;
  ParticlePool& pool = e.particles;
  // Goes through the slots by index and skips dead ones, whose positions stay unshifted.
  for (int32_t i = 0; i < pool.Capacity(); ++i) {
    Particle* p = pool.GetRecord(i);
    if (p->IsAlive()) ShiftParticle(*p, offset);
  }
  // The spare lies outside the capacity loop and is shifted only while the flag says it is in use.
  if ((e.flags & EmitterInstance::kFlagSecondSpare) != 0) {
    if (Particle* spare = pool.Spare1()) ShiftParticle(*spare, offset);
  }
}

void ShiftAllEmitterOrigins(const Vector3& offset) {
  EmitterSystem& system = GetEmitterSystem();
  const int32_t count = system.pool.LiveCount();
  EmitterInstance* e = system.pool.Head();
  // The live count bounds the walk as well as the end link, so it visits no more records than are
  // allocated.
  for (int32_t i = 0; e != nullptr && i < count; ++i) {
    ShiftEmitterOrigin(*e, offset);
    const int32_t next = e->links[kEmitterListAll].next;
    e = next >= 0 ? &system.pool.Record(next) : nullptr;
  }
}

}  // namespace zyn
