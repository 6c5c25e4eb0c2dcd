/*
 * Decides how many particles an emitter makes in a step and fills in each new one. UpdateEmission
 * runs down the start delay, asks EmissionCount for a number and gives it to SpawnParticles, which
 * takes records from the emitter's pool and has InitParticle set them up. The emitter carries the
 * state between steps: the fraction of a particle still owed, the has-emitted flag and the list of
 * recent particles, which ResetEmission returns to a fresh start. UpdateWander moves a point that
 * InitParticle can aim velocities at. Ground drops, particle hooks, probes and emission left over
 * by a failed take are posted to the emitter command queue.
 */
#include "engine/fx/process/ParticleSpawning.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/process/EmitterIndices.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

using namespace emitter;
using fxmath::Add;
using fxmath::Length;
using fxmath::Scale;
using fxmath::Sub;

constexpr float kTwoPi = 6.2831855f;
constexpr int kShapeBox = 1;
constexpr int kShapeRing = 2;
constexpr int kModeOnce = 1;
constexpr int kBoxFaces = 6;
constexpr int kBoxCells = 26;
constexpr int kRingSides = 4;
constexpr float kWanderSlowest = 0.7f;

constexpr float kMostCount = 65536.0f;  // far beyond any pool: the spawn clamps to its free count

float Uniform() { return RandomFloatLcg(0.0f, 1.0f); }

/// A particle count from a float the definition's values can make huge or not a number.
int32_t SaturatedCount(float v) {
  // The negated test sends not-a-number to 0 together with zero and negative values; casting it,
  // or a float too large for the integer, would be undefined.
  if (!(v > 0.0f)) return 0;
  return v >= kMostCount ? static_cast<int32_t>(kMostCount) : static_cast<int32_t>(v);
}
float Between(float lo, float hi) { return lo + Uniform() * (hi - lo); }

bool NearZero(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}
Vector3 V3(float x, float y, float z) { return {x, y, z, 0.0f}; }
Vector3 Xyz(const Vector4& v) { return V3(v.x, v.y, v.z); }
float Axis(const Vector4& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetAxis(Vector4& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }
// Uses an estimate, so the length is only close to 1. A zero vector has no direction, and callers
// rule it out first.
Vector3 FastUnit(const Vector3& v) {
  return Scale(v, InverseSqrtEstimate(v.x * v.x + v.y * v.y + v.z * v.z));
}

/// The first emission's bookkeeping: the emission mode, the spawn interval, the flag.
void StartEmitting(EmitterInstance& e, const EmitterDefinition& d) {
  const uint32_t mode = d.options[kOptionMode] & EmitterInstance::kEmissionModeMask;
  e.flags = (e.flags & ~(EmitterInstance::kEmissionModeMask << EmitterInstance::kEmissionModeShift)) |
            (mode << EmitterInstance::kEmissionModeShift);
  const float life = d.params[kParamParticleLife];
  // 20 particles with a life of 2 give 10; a life of zero or less gives 0 instead of a division by
  // zero.
  e.spawnInterval = life > 0.0f ? static_cast<float>(d.integers[0]) / life : 0.0f;
  e.flags |= EmitterInstance::kFlagHasEmitted;
}

/// One of the four slabs of a flat rectangular ring between the inner and outer extents on
/// axes a and b.
void RingSlab(Vector4& out, const Vector4& inner, const Vector4& outer, int a, int b) {
  const float ha = Axis(outer, a), hb = Axis(outer, b), ia = Axis(inner, a), ib = Axis(inner, b);
  switch (RandomIntLcg(0, kRingSides - 1)) {
    case 0:
      SetAxis(out, a, Between(-ha, ha));
      SetAxis(out, b, Between(ib, hb));
      break;
    case 1:
      SetAxis(out, a, Between(-ha, ha));
      SetAxis(out, b, Between(-hb, -ib));
      break;
    case 2:
      SetAxis(out, a, Between(-ha, -ia));
      SetAxis(out, b, Between(-hb, hb));
      break;
    default:
      SetAxis(out, a, Between(ia, ha));
      SetAxis(out, b, Between(-hb, hb));
      break;
  }
}

// The inner box is a hole in the outer one, and the cases must be tried in this order: no hole
// fills the whole box, a flat outer box becomes a ring, a hole as large as the box leaves its
// surface, a hole that spans some axes leaves a ring along the first of them, and the rest is the
// shell round the hole.
Vector4 BoxOffset(const Vector4& inner, const Vector4& outer) {
  Vector4 out = {0.0f, 0.0f, 0.0f, 1.0f};
  if (NearZero(Xyz(inner))) {
    for (int i = 0; i < 3; ++i) SetAxis(out, i, Between(-Axis(outer, i), Axis(outer, i)));
    return out;
  }
  for (int flat = 0; flat < 3; ++flat) {
    if (Axis(outer, flat) != 0.0f) continue;
    // The two ring axes are the ones that are not flat: 1 and 2 for flat axis 0, 0 and 2 for axis
    // 1, 0 and 1 for axis 2.
    RingSlab(out, inner, outer, flat == 0 ? 1 : 0, flat == 2 ? 1 : 2);
    return out;
  }
  int covered = 0;
  int firstCovered = -1;
  for (int i = 0; i < 3; ++i) {
    // Inner 5, 1, 1 in outer 5, 3, 3 covers axis 0 alone, so x is drawn from -5..5 and y and z
    // from the ring between 1 and 3.
    if (Axis(inner, i) < Axis(outer, i)) continue;
    ++covered;
    if (firstCovered < 0) firstCovered = i;
  }
  if (covered == 3) {
    // Faces top, bottom, +y, -y, -x, +x; the face's own axis sits on the outer box.
    static constexpr int kFaceAxis[kBoxFaces] = {2, 2, 1, 1, 0, 0};
    static constexpr float kFaceSide[kBoxFaces] = {1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    const int face = RandomIntLcg(0, kBoxFaces - 1);
    for (int i = 0; i < 3; ++i) {
      if (i == kFaceAxis[face]) SetAxis(out, i, kFaceSide[face] * Axis(outer, i));
      else SetAxis(out, i, Between(-Axis(outer, i), Axis(outer, i)));
    }
    return out;
  }
  if (covered > 0) {
    SetAxis(out, firstCovered, Between(-Axis(outer, firstCovered), Axis(outer, firstCovered)));
    RingSlab(out, inner, outer, firstCovered == 0 ? 1 : 0, firstCovered == 2 ? 1 : 2);
    return out;
  }
  // One of the 26 cells of the 3 x 3 x 3 split round the inner box (all but the centre).
  int cell = RandomIntLcg(0, kBoxCells - 1) + 1;
  for (int i = 0; i < 3; ++i, cell /= 3) {
    const float h = Axis(outer, i), in = Axis(inner, i);
    const int digit = cell % 3;
    SetAxis(out, i, digit == 1 ? Between(-h, -in) : (digit == 2 ? Between(in, h) : Between(-in, in)));
  }
  return out;
}

Vector4 CapsuleOffset(const Vector4& inner, const Vector4& outer) {
  const float z = Between(-outer.z, outer.z);
  const float a = 2.0f * Uniform() - 1.0f;
  const float b = 2.0f * Uniform() - 1.0f;
  const float rx = Between(inner.x, outer.x);
  const float ry = Between(inner.x, outer.x);
  const float straight = outer.z - outer.x;
  if (std::fabs(z) <= straight) {
    Vector3 ab = V3(a, b, 0.0f);
    ab = NearZero(ab) ? V3(1.0f, 0.0f, 0.0f) : FastUnit(ab);
    return {ab.x * rx, ab.y * ry, z, 1.0f};
  }
  const bool below = z < -straight;
  const float c = below ? Between(-1.0f, 0.0f) : Between(0.0f, 1.0f);
  const float height = below ? -straight : straight;
  const float radius = Between(inner.x, outer.x);
  Vector3 abc = V3(a, b, c);
  if (!NearZero(abc)) abc = FastUnit(abc);
  return {abc.x * rx, abc.y * ry, abc.z * radius + height, 1.0f};
}

/// Modes 4 and 5: the particle faces along its motion, else away from where it came from.
Vector3 MotionDirection(const EmitterInstance& e, const EmitterDefinition& d, const Particle& p, const Matrix& frame) {
  Vector3 dir = p.velocity;
  const Particle* predecessor = e.particles.GetRecord(p.next);
  if (predecessor != nullptr && !predecessor->IsAlive()) predecessor = nullptr;
  if (NearZero(dir)) dir = predecessor != nullptr ? Sub(predecessor->position, p.position) : Scale(e.attachVelocities[0], -1.0f);
  if (NearZero(dir)) {
    const Vector3 before = predecessor != nullptr ? Xyz(predecessor->angularSpeeds) : V3(0.0f, 0.0f, 0.0f);
    if (predecessor != nullptr && !NearZero(before)) dir = before;
    else if (predecessor == nullptr && d.options[kOptionFramePlaced] != 0)
      dir = fxmath::TransformDirection(frame, V3(0.0f, 0.0f, 1.0f));
  }
  return dir;
}

void SetVector4(Vector4& out, const Vector3& v) { out = {v.x, v.y, v.z, 0.0f}; }

}  // namespace

int32_t UpdateEmission(EmitterInstance& e, EmitterDefinition& d, float dt, const EmitterJobScratch& scratch) {
  if (d.options[kOptionEnabled] == 0 || e.particles.Capacity() + e.particles.SpareCount() == 0) return 0;
  e.spawnTimer -= dt;
  if (e.spawnTimer > 0.0f) return 0;
  // The timer is a start delay and is not wound up again here: 0.25 with steps of 0.125 lets the
  // second call through, and later calls with a positive step pass at once.
  e.spawnTimer = 0.0f;
  // Kind 5 makes no particles here; it asks for its probes while the view is nearer than its
  // range.
  if (d.Kind() == 5) {
    if (d.options[kOptionProbes] != 0 && d.params[kParamRange] > e.viewDistance)
      PostEmitterCommand(kEmitterCommandRunProbes, CommandIndex(e));
    return 0;
  }
  return SpawnParticles(e, d, scratch, EmissionCount(e, d, dt));
}

// Besides giving the number, this updates the carry and, on a first emission, the emitter's flags,
// so it should run once per step. The pool's free space is not considered here; SpawnParticles
// limits the count.
int32_t EmissionCount(EmitterInstance& e, const EmitterDefinition& d, float dt) {
  const int32_t extra = d.options[kOptionRandomExtra];
  const int64_t base = d.integers[0];  // from data: sums must not overflow
  const float scale = d.scaleBlock.scales[0] * e.scaleBlock.scales[0];
  const int mode = d.options[kOptionMode];
  int64_t live = e.particles.LiveCount();
  if (extra + base == 0) return 0;
  if (d.options[kOptionBurst] != 0 && (e.stateFlags & EmitterInstance::kStatePrewarmed) == 0) {
    // A burst asks for its whole count at once and keeps no fraction: base 10, extra 0 and scale
    // 1.5 give 15.
    const int32_t count = SaturatedCount(static_cast<float>(base + RandomIntLcg(0, extra)) * scale);
    StartEmitting(e, d);
    e.spawnCarry = 0.0f;
    return count;
  }
  if (mode == kModeOnce) {
    if ((e.flags & EmitterInstance::kFlagHasEmitted) != 0) return 0;
    // Cleared so that the rate below yields the full count even when particles are alive; the flag
    // test above is what stops a second emission.
    live = 0;
  } else if (mode != 0 && live >= base + extra) {
    return 0;
  }
  const float life = d.params[kParamParticleLife];
  float rate = 0.0f;
  if (life <= 0.0f) rate = 0.0f;
  else if (IsBeamKind(d.Kind())) rate = 1.0f;
  else if (mode == kModeOnce) rate = live <= 0 ? static_cast<float>(base + RandomIntLcg(0, extra)) : 0.0f;
  else rate = static_cast<float>(e.randomExtra + base) / life * dt;
  // A base of 8 with life 2, no extra, scale 1 and a step of 0.125 gives 0.5 a call, so the carry
  // makes one particle every second call.
  float v = e.spawnCarry + rate * scale;
  // The negated comparison also catches not-a-number, which would otherwise stay in the carry
  // through later calls.
  if (!(v < kMostCount)) v = std::isnan(v) ? 0.0f : kMostCount;  // the carry stays a fraction
  int32_t count = SaturatedCount(v);
  if ((e.flags & EmitterInstance::kFlagHasEmitted) == 0) {
    if (count < 1) {
      count = 1;
      // The first emission makes at least one particle. Raising v along with the count keeps the
      // carry from going negative: 0.5 becomes 1, one is made and 0 is left.
      v = std::max(v, 1.0f);
    }
    StartEmitting(e, d);
  }
  e.spawnCarry = v - static_cast<float>(count);
  return count;
}

int32_t SpawnParticles(EmitterInstance& e, EmitterDefinition& d, const EmitterJobScratch& scratch, int32_t count) {
  count = std::min(count, e.particles.FreeCount());
  if (count <= 0) return 0;
  // Read before the loop, since taking records changes the live count.
  const bool hadLive = e.particles.LiveCount() > 0;
  // A kind 1 emitter with nothing alive starts from a single particle even when more were asked
  // for, unless it bursts or kOptionSingleTrail is set.
  const bool singleTrail = d.Kind() == 1 && count >= 2 && d.options[kOptionBurst] == 0 && !hadLive &&
                           d.options[kOptionSingleTrail] == 0;
  int32_t made = 0;
  for (int32_t i = 0; i < count; ++i) {
    Particle* p = e.particles.Take();
    // The take can fail although the count was limited to the free records, so the rest is posted
    // for later: 5 asked and a failure at i = 3 posts 2.
    if (p == nullptr) {
      PostEmitterCommand(kEmitterCommandEmit, CommandIndex(e), static_cast<uint32_t>(count - i));
      break;
    }
    InitParticle(e, d, *p, scratch);
    ++made;
    if ((e.flags & EmitterInstance::kFlagFirstHook) != 0)
      PostEmitterCommand(kEmitterCommandParticleHook, CommandIndex(e), p->Index());
    if (singleTrail) break;
  }
  return made;
}

// Sets up a record that may have served another particle, so old state is overwritten or its bits
// cleared. The order matters: the position comes before the velocity, which may be aimed from it,
// and both come before the facing direction, which may be derived from them.
void InitParticle(EmitterInstance& e, EmitterDefinition& d, Particle& p, const EmitterJobScratch& scratch) {
  const uint8_t kind = d.Kind();
  const uint32_t serial = p.Index();
  p.driftVelocity = {};
  p.turbulence = {};
  p.definition = &d;
  p.emitterAge = e.age;
  p.emitterLife = e.life;
  p.flags = (p.flags & ~(Particle::kEmitterIndexMask << Particle::kEmitterIndexShift)) |
            ((CommandIndex(e) & Particle::kEmitterIndexMask) << Particle::kEmitterIndexShift);
  const TrackPosition at = GetTrackPosition(e.age, e.life);
  // Size, alpha and speed are scaled only when emitter and definition both carry the flag; the
  // life scale applies regardless.
  const bool scalesParticles = (e.scaleBlock.flags & d.scaleBlock.flags & EmitterScaleBlock::kFlagScalesParticles) != 0;
  const float lifeScale = d.scaleBlock.scales[1] * e.scaleBlock.scales[1];
  const float sizeScale = scalesParticles ? d.scaleBlock.scales[2] * e.scaleBlock.scales[2] : 1.0f;
  const float alphaScale = scalesParticles ? d.scaleBlock.scales[3] * e.scaleBlock.scales[3] : 1.0f;
  const float speedScale = scalesParticles ? d.scaleBlock.scales[4] * e.scaleBlock.scales[4] : 1.0f;
  const float life = (d.params[kParamParticleLife] + Uniform() * d.params[kParamParticleLifeSpread]) * lifeScale;
  const float startSize = GetTrackValue(d, kTrackStartScale, at.index, at.fraction) * d.params[kParamStartScale] * sizeScale;
  uint32_t facing = d.options[kOptionFacing] & Particle::kFacingMask;
  // Kind 1 keeps facing 1 or 4; other values become 5, which takes the motion-aligned branch
  // further down.
  if (kind == 1 && facing != 1 && facing != 4) facing = 5;
  p.flags &= ~(Particle::kFlagDied | Particle::kFlagUpdated);
  p.age = 0.0f;
  p.modeWord = 0;
  p.fallSpeed = 0.0f;
  p.streamUnit = static_cast<int32_t>(e.streamUnit);
  p.windMask = e.windMask;
  // Keeps the alive bit and drops the former frame bits, which lets the later lines simply OR
  // theirs in. A draw of 16384 becomes random byte 128.
  p.frameWord = (p.frameWord & Particle::kFrameAlive) | (static_cast<uint32_t>(StepRandomLcg() * 256 / 32768) & Particle::kRandomByteMask);
  p.life = life;
  p.startSize = startSize;
  p.spin = GetTrackValue(d, kTrackSpin, at.index, at.fraction) * Uniform() * d.params[kParamSpin];
  p.baseSize = d.params[kParamSize] + Uniform() * d.params[kParamSizeSpread];
  uint32_t offset = 0;
  if (d.options[kOptionRandomStart] != 0) {
    // A sheet whose last frame lies before its first has no frames to start from.
    const int span = std::max(0, d.options[18] - d.options[17] + 2);
    offset = static_cast<uint32_t>(static_cast<float>(StepRandomLcg()) / 32768.0f * static_cast<float>(span));
  }
  p.frameWord |= (offset & Particle::kFrameOffsetMask) << Particle::kFrameOffsetShift;
  if (d.referenceB != nullptr) p.frameWord |= Particle::kFrameReferenceB;
  p.SetFrame(offset);
  if (kind == 2 || kind == 3) p.flags |= Particle::kFlagScreenSprite;
  else p.flags &= ~Particle::kFlagScreenSprite;
  if (kind == 3) p.flags |= Particle::kFlagViewAngleFade;
  else p.flags &= ~Particle::kFlagViewAngleFade;
  if ((d.options[kOptionFrozen] & 1) != 0) p.flags |= Particle::kFlagMotionFrozen;
  else p.flags &= ~Particle::kFlagMotionFrozen;
  // Assigns the whole word, so kFollowsParent has to be added after it.
  p.modeWord = static_cast<uint16_t>(facing << Particle::kFacingShift);
  p.travelLimit = e.maxOwnerDistance;
  p.travelled = 0.0f;
  const bool ageless = d.options[kOptionAgeless] != 0 || IsBeamKind(kind) || (d.options[kOptionLooping] != 0 && kind == 3);
  if (ageless) p.flags |= Particle::kFlagAgeless;
  else p.flags &= ~Particle::kFlagAgeless;
  if (e.carrierLive) p.modeWord |= Particle::kFollowsParent;

  // Colour and blend (the shape-point start of kind 3 is not kept apart: it starts as the rest).
  p.colour0 = {1.0f, 1.0f, 1.0f, alphaScale};
  p.colour1 = ApplyGradients(d, p.colour0, at.index, at.fraction, 0, 0.0f);
  // With a last bone set, each particle draws its own mix of the two attach velocities. The value
  // is kept on the emitter, so a particle started during a hand-over reuses the latest one.
  const float blend = e.lastBone != 0 && (e.stateFlags & EmitterInstance::kStateHandOver) == 0 ? Uniform() : e.attachBlend;
  e.attachBlend = blend;

  const Vector4 v0 = GetScaledVector5(d, at.index, at.fraction);
  Vector3 velocity = Xyz(v0);
  // The override replaces the direction and is multiplied by the definition's speed, so it must
  // have length 1 for that speed to hold.
  if (scratch.overrideDirection != nullptr) velocity = Scale(Xyz(*scratch.overrideDirection), Length(velocity));
  velocity = Scale(velocity, speedScale);
  Vector3 acceleration = Scale(Xyz(d.vectors[kVectorAcceleration]), speedScale);

  const Vector4 o = SampleSpawnOffset(d, static_cast<int32_t>(serial));
  Matrix frame;
  // Particles kept in the emitter's space get an identity frame, so the transforms below leave
  // them there. CollidesInEmitterSpace makes the same test, and the two must agree.
  if (d.options[kOptionLocalFrame] != 0 && kind != 4) frame.SetIdentity();
  else frame = e.transform;
  const Vector3 offset3 = Xyz(o);
  if (e.carrierLive) p.position = Add(offset3, e.fixedPosition);
  else if (d.options[kOptionFramePlaced] != 0) p.position = fxmath::TransformPoint(&frame, offset3);
  else p.position = Add(offset3, e.position);
  // Set to the start point so that a reused record does not bring its former place along.
  p.previousPosition = p.position;
  if (d.options[kOptionGroundDrop] != 0) PostEmitterCommand(kEmitterCommandDropToGround, CommandIndex(e), serial);

  if (d.options[kOptionRadial] != 0) {
    Vector3 dir = Sub(p.position, frame.GetTranslation());
    // A particle right at the frame's origin has no outward direction, so it gets a random one, or
    // +z if that is near zero too.
    if (NearZero(dir)) {
      const float z = 2.0f * Uniform() - 1.0f;
      const float y = 2.0f * Uniform() - 1.0f;
      const float x = 2.0f * Uniform() - 1.0f;
      dir = V3(x, y, z);
      if (NearZero(dir)) dir = V3(0.0f, 0.0f, 1.0f);
    }
    const float speed = Length(velocity);
    if (speed > 0.0f) velocity = Scale(FastUnit(dir), speed);
  } else if (d.options[kOptionRotateByFrame] != 0) {
    velocity = fxmath::TransformDirection(frame, velocity);
    acceleration = fxmath::TransformDirection(frame, acceleration);
  }
  const float follow = d.params[kParamFollow];
  if (follow != 0.0f && d.options[kOptionFollowInstance] != 0 && !IsBeamKind(kind)) {
    Vector3 m = e.attachVelocities[0];
    if (e.lastBone != 0) m = Add(m, Scale(Sub(e.attachVelocities[1], m), blend));
    velocity = Add(velocity, Scale(m, follow));
  }
  // Comes after the other velocity steps, so it overrides their direction and keeps their speed: a
  // speed of 6 with the wander point 3 away scales the offset by 2.
  if ((e.flags & EmitterInstance::kFlagPlacement) != 0) {
    const Vector3 toWander = Sub(e.wander.world, p.position);
    const float distance = Length(toWander);
    if (distance > 0.0f) velocity = Scale(toWander, Length(velocity) / distance);
  }
  // Must be stored before the direction is worked out, because MotionDirection reads the velocity
  // from the particle.
  p.velocity = velocity;
  p.acceleration = acceleration;
  p.angles = scratch.overrideAngles != nullptr ? *scratch.overrideAngles : RandomAxisAngles(d, at.index, at.fraction);

  const bool aligned = facing == 4 || facing == 5;
  // Beams and aligned particles keep a unit direction in angularSpeeds, the field where a bounce
  // also stores its surface normal; other particles get random values there.
  if (IsBeamKind(kind) || aligned) {
    Vector3 dir = IsBeamKind(kind) ? e.direction : MotionDirection(e, d, p, frame);
    if (IsBeamKind(kind) && e.carrierLive) dir = fxmath::TransformDirection(frame, dir);
    // With the local-frame option `frame` may be the identity, so the emitter's own transform is
    // used to turn the direction.
    if (scratch.emissionFrame)
      dir = fxmath::TransformDirection(d.options[kOptionLocalFrame] != 0 ? e.transform : frame, dir);
    const float length = Length(dir);
    if (length > 0.0f) dir = Scale(dir, 1.0f / length);
    SetVector4(p.angularSpeeds, dir);
  } else {
    p.angularSpeeds = RandomDirectionAngles(d, at.index, at.fraction);
  }
  if ((e.flags & EmitterInstance::kFlagWorldPlaced) != 0) SetVector4(p.view.normal, e.direction);
  p.blend = blend;
  e.flags |= EmitterInstance::kFlagHasEmitted;
  // Shifts from the back so that no entry is overwritten before it has moved; the newest index
  // goes to the front.
  for (int i = EmitterInstance::kRememberedParticles - 1; i > 0; --i)
    e.rememberedParticles[i] = e.rememberedParticles[i - 1];
  e.rememberedParticles[0] = static_cast<int32_t>(serial);
}

Vector4 SampleSpawnOffset(const EmitterDefinition& d, int32_t serial) {
  const Vector4& inner = d.vectors[kVectorInner];
  const Vector4& outer = d.vectors[kVectorOuter];
  if (NearZero(Xyz(outer))) return {0.0f, 0.0f, 0.0f, 1.0f};
  const int shape = d.options[kOptionShape];
  if (shape == kShapeRing) {
    const int32_t n = d.integers[0];
    if (n <= 0) return {0.0f, 0.0f, 0.0f, 1.0f};
    // Neighbouring serials are placed k steps apart, not side by side. For n = 16, k is 3, so each
    // serial is 67.5 degrees past the one before, and serials 0 to 15 fill all 16 places on a
    // circle of radius outer.z.
    const int32_t k = static_cast<int32_t>(std::sqrt(static_cast<float>(n))) / 2 + 1;
    const float angle = static_cast<float>(k) * kTwoPi / static_cast<float>(n) * static_cast<float>(serial);
    return {Cos(angle) * outer.z, Sin(angle) * outer.z, 0.0f, 1.0f};
  }
  if (shape == kShapeBox) {
    Vector4 out = BoxOffset(inner, outer);
    // Ground-dropped particles all start at the top of the box and differ only in x and y.
    if (d.options[kOptionGroundDrop] != 0) out.z = outer.z;
    return out;
  }
  return CapsuleOffset(inner, outer);
}

void UpdateWander(EmitterInstance& e, EmitterDefinition& d, float dt) {
  const Vector4& outer = d.vectors[kVectorOuter];
  const float extent = Length(Xyz(outer));
  // Refuses a zero, infinite or not-a-number extent, leaving the wander point as it was.
  if (!(extent > 0.0f) || !std::isfinite(extent)) return;
  // Shared by every emitter of the definition, each job reading and writing it whole.
  std::atomic_ref<float> speed(d.params[kParamWanderSpeed]);
  const float s = std::fabs(dt * speed.load(std::memory_order_relaxed));
  EmitterWander& w = e.wander;
  const Vector3 toTarget = Sub(w.target, w.current);
  if (toTarget.x != 0.0f || toTarget.y != 0.0f || toTarget.z != 0.0f)
    w.current = Add(w.current, Scale(FastUnit(toTarget), s));
  float distance = Length(Sub(w.target, w.current));
  // The point has stopped getting nearer, so it has arrived or stepped past: with 0.2 remaining, a
  // step of 0.5 ends 0.3 beyond, and a new target is drawn.
  if (distance >= w.remaining) {
    if (d.options[kOptionShape] == kShapeBox) {
      w.target = V3(Between(-outer.x, outer.x), Between(-outer.y, outer.y), Between(-outer.z, outer.z));
    } else {
      const float z = Between(-outer.z, outer.z);
      const float beyond = std::fabs(z) - (outer.z - outer.x);
      float radius = outer.x;
      // Narrows the range inside the rounded ends: with outer.x 5 and outer.z 8, z = 7 lies 4
      // beyond the straight part, leaving a radius of 3.
      if (beyond > 0.0f) radius = std::sqrt(std::max(0.0f, outer.x * outer.x - beyond * beyond));
      const float x = Between(-radius, radius);
      const float y = Between(-radius, radius);
      w.target = V3(x, y, z);
    }
    const float top = d.params[kParamWanderTop];
    // A top speed of 10 gives the next leg a speed between 7 and 10, shared through the
    // definition.
    speed.store(Between(kWanderSlowest * top, top), std::memory_order_relaxed);
    distance = Length(Sub(w.target, w.current));
  }
  // Must hold the distance to the present target, since the next call compares against it.
  w.remaining = distance;
  w.current.w = 1.0f;
  w.world = fxmath::TransformPoint(&e.transform, w.current);
}

// Restarts the emitter's clock and bookkeeping; live particles and the spawn timer are left alone.
void ResetEmission(EmitterInstance& e, const EmitterDefinition& d) {
  e.flags &= ~(EmitterInstance::kFlagHasEmitted | EmitterInstance::kFlagSecondSpare);
  e.age = 0.0f;
  e.totalTime = 0.0f;
  e.spawnCarry = 0.0f;
  StartEmitting(e, d);
  // StartEmitting has just set the flag. Clearing it again makes the next EmissionCount a first
  // emission, so a once-only emitter can emit anew.
  e.flags &= ~EmitterInstance::kFlagHasEmitted;
  for (int32_t& serial : e.rememberedParticles) serial = -1;
}

}  // namespace zyn
