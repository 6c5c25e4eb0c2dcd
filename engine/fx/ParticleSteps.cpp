/*
 * Advances a particle's clocks, size, motion, quad and texture frame one step at a time, and walks
 * the pool's chains to kill, thaw or measure them. Steps that take a TrackPosition expect it to
 * match the age, so the age is advanced first; the texture rectangle likewise reads the frame that
 * UpdateParticleFrame stored. Fall speed, turbulence and distance travelled live in the particle
 * and build up from one move to the next. The pool walks are bounded, so even a looped link cannot
 * keep them running.
 */
#include "engine/fx/ParticleSteps.h"

#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/fx/EffectsVectorMath.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr int kStepOptionLooping = 10;
constexpr int kStepOptionColumns = 15;
constexpr int kStepOptionRows = 16;
constexpr int kStepOptionFirstFrame = 17;
constexpr int kStepOptionLastFrame = 18;
constexpr int kStepOptionNoFollow = 25;
constexpr int kStepOptionThawChain = 31;
constexpr int kStepOptionGravityOnY = 32;
constexpr int kStepOptionFitFrames = 33;

constexpr int kStepParamFrameRate = 8;
constexpr int kStepParamScrollU = 9;
constexpr int kStepParamScrollV = 10;
constexpr int kStepParamShiftX = 11;
constexpr int kStepParamShiftY = 12;
constexpr int kStepParamCellWidth = 13;
constexpr int kStepParamCellHeight = 14;
constexpr int kStepParamFollow = 26;
constexpr int kStepParamTurbulence = 27;
constexpr int kStepParamSpeedLimit = 30;
constexpr int kStepParamOrbit = 33;
constexpr int kStepParamOrbitRadius = 34;
constexpr int kStepParamOrbitRate = 35;
constexpr int kStepParamGravity = 36;
constexpr int kStepParamAttraction = 37;
constexpr int kStepParamAttractionPull = 39;

constexpr int kStepTrackStartSize = 4;
constexpr int kStepTrackSpinSize = 6;
constexpr int kStepTrackVelocity = 9;
constexpr int kStepTrackFollow = 11;
constexpr int kStepTrackTurbulence = 12;
constexpr int kStepTrackOrbitRadiusA = 13;
constexpr int kStepTrackOrbitRadiusB = 14;
constexpr int kStepTrackOrbitRate = 15;
constexpr int kStepTrackParticleValues = 24;

constexpr int kStepKindTwoCorner = 1;
constexpr int kStepKindChain = 3;
constexpr int kStepKindFlat = 5;
constexpr int kStepKindFixedA = 6;
constexpr int kStepKindFixedB = 7;

constexpr float kStepGravityUnits = -981.0f;
constexpr uint32_t kStepOrbitPhaseMask = 0xF;
constexpr float kStepDownward = -10.0f;


Vector3 UnitOrSame(const Vector3& v) {
  const float length = fxmath::Length(v);
  return length > 0.0f ? fxmath::Scale(v, 1.0f / length) : v;
}

float Track(const EmitterDefinition& d, int track, TrackPosition at) {
  return GetTrackValue(d, track, at.index, at.fraction);
}

bool IsFixedKind(uint8_t kind) { return kind == kStepKindFixedA || kind == kStepKindFixedB; }

}  // namespace

float AdvanceParticleAge(Particle& p, const EmitterDefinition& /*d*/, float dt) {
  // An ageless particle stays at its age until ThawChain or ThawOldest clears the flag.
  if ((p.flags & Particle::kFlagUpdated) == 0 || (p.flags & Particle::kFlagAgeless) != 0) return p.age;
  p.age += dt;
  // Reaching the life exactly does not kill; the particle dies on the step that would pass it.
  if (p.age > p.life) {
    p.flags |= Particle::kFlagDied;
    p.age = p.life;
  }
  return p.age;
}

float AdvanceParticleCycle(Particle& p, const EmitterDefinition& d, float dt) {
  float t = p.emitterAge + dt;
  const float length = p.emitterLife;
  if (t > length) {
    if (d.options[kStepOptionLooping] == 0 || (p.flags & Particle::kFlagKeepsEmitterAge) != 0) {
      t = length;
    } else {
      // One cycle is taken off, and a step longer than that restarts at 0: with length 2, a time
      // of 2.5 becomes 0.5, while 5 leaves 3, still too long, and becomes 0.
      t -= length;
      if (t > length) t = 0.0f;
    }
  }
  p.emitterAge = t;
  return t;
}

void UpdateParticleSize(Particle& p, const EmitterDefinition& d, TrackPosition at, float factor) {
  // The factor scales only the start-size term; the spin term is added unscaled.
  p.worldSize = Track(d, kStepTrackSpinSize, at) * p.spin + Track(d, kStepTrackStartSize, at) * p.startSize * factor;
}

// The step's velocity is rebuilt each time and p.velocity is never changed. The order decides what
// each limit covers: the speed limit caps turbulence, fall, drift, orbit and attraction but not
// the shift that follows the emitter, while the travel limit counts that shift too.
void MoveParticle(Particle& p, const EmitterDefinition& d, TrackPosition at, float dt, const Matrix& emitter,
                  const Vector3& previousEmitter, const Vector3& target, uint32_t& seed) {
  const bool screenSprite = (p.flags & Particle::kFlagScreenSprite) != 0;
  p.previousPosition = p.position;
  Vector3 v = fxmath::Scale(p.velocity, Track(d, kStepTrackVelocity, at));

  const float turbulence = d.params[kStepParamTurbulence];
  if (turbulence > 0.0f) {
    // The kick grows with speed and time step, so a motionless particle gets none and draws
    // nothing from the seed.
    const float strength = turbulence * fxmath::Length(v) * dt;
    if (strength > 0.0f) {
      // Three draws in a row, in x, y, z order: the order is part of the behaviour.
      const float x = LcgFloat(seed, -1.0f, 1.0f);
      const float y = LcgFloat(seed, -1.0f, 1.0f);
      const float z = LcgFloat(seed, -1.0f, 1.0f);
      const Vector3 r = {x, y, z, 0.0f};
      const float length = fxmath::Length(r);
      // Dividing by the length of the random vector gives each kick exactly the computed strength,
      // whatever was drawn. Kicks accumulate in the particle, and the track scales their sum when
      // it is applied.
      if (length > 0.0f) p.turbulence = fxmath::Add(p.turbulence, fxmath::Scale(r, strength / length));
    }
    v = fxmath::Add(v, fxmath::Scale(p.turbulence, Track(d, kStepTrackTurbulence, at)));
  }

  // The fall speed lands before it grows, so gravity shows one step late.
  if (screenSprite || d.options[kStepOptionGravityOnY] != 0) v.y += p.fallSpeed;
  else v.z += p.fallSpeed;
  // With gravity 1 and dt 0.1 this adds -98.1, which the next step is the first to use.
  p.fallSpeed += dt * d.params[kStepParamGravity] * kStepGravityUnits;

  v = fxmath::Add(v, p.driftVelocity);

  if (d.params[kStepParamOrbit] != 0.0f) {
    // The low four bits of the frame word add 0 to 15 to the angle, so particles of the same age
    // need not orbit in phase.
    const float angle = p.age * Track(d, kStepTrackOrbitRate, at) * d.params[kStepParamOrbitRate] +
                        static_cast<float>(p.frameWord & kStepOrbitPhaseMask);
    const float radius =
        Track(d, kStepTrackOrbitRadiusB, at) * Track(d, kStepTrackOrbitRadiusA, at) * d.params[kStepParamOrbitRadius];
    // The orbit is added to the velocity, not the position, so the radius acts as a speed.
    v.x += Cos(angle) * radius;
    v.y += Sin(angle) * radius;
  }

  const float attraction = d.params[kStepParamAttraction];
  if (attraction > 0.0f) {
    // Attraction trades the particle's own velocity for a pull whose speed does not depend on
    // distance: 0.25 with a pull of 40 keeps three quarters of v and adds 10 towards the target.
    // At the target itself there is no direction, so only the scaling remains.
    v = fxmath::Scale(v, 1.0f - attraction);
    const Vector3 toTarget = fxmath::Sub(target, p.position);
    const float distance = fxmath::Length(toTarget);
    if (distance != 0.0f) v = fxmath::Add(v, fxmath::Scale(toTarget, attraction * d.params[kStepParamAttractionPull] / distance));
  }

  const float limit = d.params[kStepParamSpeedLimit];
  if (limit > 0.0f) {
    const float speed = fxmath::Length(v);
    if (speed > limit) v = fxmath::Scale(v, limit / speed);
  }

  // Screen sprites move against the computed velocity, so a negative fall speed raises their y.
  Vector3 step = fxmath::Scale(v, screenSprite ? -dt : dt);

  const float follow = d.params[kStepParamFollow];
  // A particle that has not been updated yet, or one of kinds 6 and 7, does not take on the
  // emitter's movement.
  if (d.options[kStepOptionNoFollow] == 0 && (p.flags & Particle::kFlagUpdated) != 0 && !IsFixedKind(d.Kind()) &&
      follow != 0.0f) {
    const Vector3 moved = fxmath::Sub(emitter.GetTranslation(), previousEmitter);
    step = fxmath::Add(step, fxmath::Scale(moved, follow * Track(d, kStepTrackFollow, at)));
  }

  if (p.travelLimit > 0.0f) {
    const float length = fxmath::Length(step);
    if (p.travelled + length >= p.travelLimit) {
      // The last step ends exactly at the limit and the particle dies with it.
      const float remaining = p.travelLimit - p.travelled;
      // Only the age is set here. For a particle that still ages, AdvanceParticleAge raises the
      // died flag on its next step with a positive dt.
      p.age = p.life;
      // With limit 100, 95 travelled and a step of length 8, the step is scaled by 5/8. A
      // zero-length step is left alone to avoid dividing by zero.
      step = length > 0.0f ? fxmath::Scale(step, remaining / length) : step;
      p.travelled = p.travelLimit;
    } else {
      p.travelled += length;
    }
  }

  p.position = fxmath::Add(p.position, step);
}

void UpdateParticleCorners(Particle& p, const EmitterDefinition& d, float depth) {
  const float size = p.currentSize;
  const float h = size * 0.5f;
  // This kind uses two corners only; offsets 2 and 3 keep their old contents.
  if (d.Kind() == kStepKindTwoCorner) {
    p.cornerOffsets[0] = {-h, 0.0f, depth, 0.0f};
    p.cornerOffsets[1] = {h, 0.0f, depth, 0.0f};
    return;
  }
  const float f = size * d.params[kStepParamShiftX];
  const float g = p.aspect * size * d.params[kStepParamShiftY];
  const float k = size * p.aspect * 0.5f;
  // Corner order must match the texture pairs in UpdateParticleTextureRect: left top, right top,
  // right bottom, left bottom. Size 10 and aspect 2 without shifts put corner 0 at (-5, 10) and
  // corner 2 at (5, -10).
  p.cornerOffsets[0] = {f - h, g + k, depth, 0.0f};
  p.cornerOffsets[1] = {f + h, g + k, depth, 0.0f};
  p.cornerOffsets[2] = {f + h, g - k, depth, 0.0f};
  p.cornerOffsets[3] = {f - h, g - k, depth, 0.0f};
}

void UpdateParticleFrame(Particle& p, const EmitterDefinition& d) {
  if (d.Kind() == kStepKindFlat) return;
  const bool fit = d.options[kStepOptionFitFrames] != 0;
  const int32_t first = d.options[kStepOptionFirstFrame];
  const int32_t last = d.options[kStepOptionLastFrame];
  float rate = d.params[kStepParamFrameRate];
  // Fitting spreads the frame range once over the life: frames 0 to 15 over a life of 2 run at 8
  // per unit of time.
  if (fit && first <= last && p.life > 0.0f) rate = static_cast<float>(last - first + 1) / p.life;
  const int32_t frame = GetFrame(d, p.age, p.FrameOffset(), rate);
  // A fitted animation never steps back to an earlier frame.
  if (fit && frame < static_cast<int32_t>(p.Frame())) return;
  p.SetFrame(static_cast<uint32_t>(frame));
}

void UpdateParticleTextureRect(Particle& p, const EmitterDefinition& d, float uScale, float uOffset, float vLength,
                               float vStart) {
  const int32_t columns = d.options[kStepOptionColumns] != 0 ? d.options[kStepOptionColumns] : 1;
  const int32_t rows = d.options[kStepOptionRows] != 0 ? d.options[kStepOptionRows] : 1;
  const int32_t frame = static_cast<int32_t>(p.Frame());
  float u = static_cast<float>(frame % columns) / static_cast<float>(columns);
  // The + 1 makes v the lower edge of the frame's row, from which the top is then subtracted. On a
  // 4 by 4 sheet frame 5 gives u = 0.25 and v = 0.5; with cell sizes and scales of 1 and no
  // offsets, the rectangle spans 0.25 to 0.5 both ways.
  float v = static_cast<float>(frame / columns + 1) / static_cast<float>(rows);
  if (p.age > 0.0f && d.Kind() != kStepKindTwoCorner) {
    u += p.age * d.params[kStepParamScrollU];
    v += p.age * d.params[kStepParamScrollV];
  }
  const float w = d.params[kStepParamCellWidth] / static_cast<float>(columns);
  const float h = d.params[kStepParamCellHeight] / static_cast<float>(rows);
  const float left = w * uOffset + u;
  const float right = w * uScale + left;
  const float bottom = v - h * vStart;
  const float top = bottom - h * vLength;
  const float corners[Particle::kCorners][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (int i = 0; i < Particle::kCorners; ++i) {
    p.uvs[i][0] = corners[i][0];
    p.uvs[i][1] = corners[i][1];
  }
}

void UpdateParticleEvents(Particle& p, const EmitterDefinition& d, float dt) {
  // Integers from 1 on belong to the event lists, as integer 0 is the count ThawOldest uses. A
  // list whose integer is 0 is not evaluated.
  for (int list = 0; list < Particle::kEventLists; ++list)
    p.eventValues[list] = d.integers[list + 1] != 0 ? GetEventValue(d, list, p.age, p.life, dt) : 0.0f;
}

float GetParticleTrackAt(const Particle& p, const EmitterDefinition* d, int n) {
  const int track = kStepTrackParticleValues + n;
  if (d == nullptr || n < 0 || track >= EmitterDataRecord::kTrackCount) return 0.0f;
  return GetTrackValueAt(*d, track, p.age, p.life);
}

Vector3 FlattenByBlend(const Particle& p, const Vector3& v) {
  if (v.z < 0.0f) return {0.0f, 0.0f, kStepDownward, 0.0f};
  // The factor runs from 1 at blend 0 through 0 at blend 0.5 to -1 at blend 1, which reverses the
  // direction.
  const float s = 1.0f - 2.0f * p.blend;
  return {v.x * s, v.y * s, 0.0f, 0.0f};
}

void KillAllParticles(ParticlePool& pool) {
  Particle* p = pool.Newest();
  for (int32_t i = 0; p != nullptr && i < pool.Capacity(); ++i) {
    // Particles are only marked here and stay linked in the pool.
    p->flags |= Particle::kFlagDied;
    p = pool.Linked(*p, false);
  }
}

void ThawChain(ParticlePool& pool, const EmitterDefinition& d) {
  if (d.Kind() != kStepKindChain && d.Kind() != kStepKindFlat && d.options[kStepOptionThawChain] == 0) return;
  Particle* p = pool.Newest();
  for (int32_t i = 0; p != nullptr && i < pool.Capacity(); ++i) {
    p->flags &= ~Particle::kFlagAgeless;
    p = pool.Linked(*p, false);
  }
}

Particle* ThawOldest(ParticlePool& pool, const EmitterDefinition& d) {
  Particle* p = pool.Oldest();
  // The signed 64-bit difference may be negative, in which case nothing is thawed and the oldest
  // is returned. With 10 live and integer 0 at 7, the three oldest thaw and the fourth is
  // returned.
  const int64_t steps = static_cast<int64_t>(pool.LiveCount()) - d.integers[0];
  for (int64_t i = 0; p != nullptr && i < steps; ++i) {
    p->flags &= ~Particle::kFlagAgeless;
    const int32_t newer = p->previous;
    if (newer < 0 || newer >= pool.Capacity()) return nullptr;
    p = pool.GetRecord(newer);
  }
  return p;
}

int32_t MeasureChain(const ParticlePool& pool, const Particle& first, const Particle& before, const Particle* last,
                     float* out) {
  int32_t count = 0;
  float total = 0.0f;
  Vector3 point = before.position;
  const auto add = [&](const Vector3& next) {
    const float length = fxmath::Length(fxmath::Sub(next, point));
    // Lengths start at entry 1. Points at 0, 3 and 7 on a line, the first being `before`, give a
    // count of 2, lengths 3 and 4 and a total of 7. The total keeps growing past the segment cap,
    // so it can exceed the sum of the stored lengths.
    if (count < kChainMostSegments) ++count;
    out[count] = length;  // past the last entry further lengths overwrite it
    total += length;
    point = next;
  };
  const Particle* p = &first;
  int32_t walked = 0;
  for (; p != nullptr && walked < pool.Capacity(); ++walked) {
    add(p->position);
    p = pool.Linked(*p, false);
  }
  if (last != nullptr && walked > 0) add(last->position);
  out[0] = static_cast<float>(count);
  out[kChainTotal] = total;
  return count;
}

void GetTrailUVs(float a, float b, float out[8]) {
  const float values[8] = {b, a, b + 1.0f, a, b + 1.0f, a, b, a};
  for (int i = 0; i < 8; ++i) out[i] = values[i];
}

Vector3 CurvePoint(float t, const Vector3* points, int kind) {
  switch (kind) {
    case 1:
      return points[0];
    case 2:
      return fxmath::Add(points[0], fxmath::Scale(fxmath::Sub(points[1], points[0]), t));
    case 3: {
      // Halving t makes 0 to 1 cover only the first half of the curve: t = 1 weights the points
      // 1/4, 1/2, 1/4, and the third point is reached at t = 2.
      const float s = t * 0.5f;
      const float r = 1.0f - s;
      return fxmath::Add(fxmath::Add(fxmath::Scale(points[0], r * r), fxmath::Scale(points[1], 2.0f * r * s)), fxmath::Scale(points[2], s * s));
    }
    default:
      return {};
  }
}

Vector3 ClampedDirection(const Vector3& from, float a, const Vector3& axis, float b, const Vector3& to) {
  if (a <= 0.0f) return UnitOrSame(to);
  if (b <= 0.0f) return UnitOrSame(fxmath::Scale(from, -1.0f));
  // c is how far `to` reaches along the axis; at 0 or below it is already on the near side and is
  // kept.
  const float c = Dot3(to, axis);
  if (c <= 0.0f) return UnitOrSame(to);
  if (a <= c) return UnitOrSame(fxmath::Sub(to, from));
  // Here `to` reaches less far than a, so its part along the axis is removed, which needs a unit
  // axis. Axis (0, 0, 1), a = 5 and to (3, 0, 4) give c = 4 and the result (1, 0, 0).
  return UnitOrSame(fxmath::Sub(to, fxmath::Scale(axis, c)));
}

}  // namespace zyn
