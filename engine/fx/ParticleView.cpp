/*
 * Takes one particle through its steps for a view: turning it, building an orientation, colouring
 * it, placing its corners and deciding whether it shows. Results collect in the particle's view
 * block, where later steps read what earlier ones left. The visibility test needs the corner
 * colours, the eye distance and the orientation to be in place. The corner step moves that same
 * orientation, so running it twice would push the particle twice.
 */
#include "engine/fx/ParticleView.h"

#include <cmath>

#include "engine/fx/EffectsVectorMath.h"

namespace zyn {

namespace {

constexpr float kViewPi = 3.14159265f;
constexpr float kViewTwoPi = 6.2831855f;
constexpr int kViewParamMaxDistance = 2;
constexpr int kViewParamShiftY = 12;
constexpr int kViewParamDepthOffset = 41;
constexpr int kViewOptionAlwaysVisible = 36;
constexpr uint8_t kViewKindTwoCorner = 1;
constexpr int kViewOptionTintMode = 9;
constexpr float kTintDivisor = 5.0f;
constexpr int kTintMultiply = 1;
constexpr int kTintAdd = 2;
constexpr int kTintSubtract = 3;
constexpr uint32_t kModeVelocityA = 4;
constexpr uint32_t kModeVelocityB = 5;
constexpr uint32_t kModeStill = 7;

// One correction is enough while a step turns by less than a full circle: 4.0 becomes -2.283, but
// 10.0 would become 3.717 and stay out of range.
float WrapOnce(float a) {
  if (a > kViewPi) return a - kViewTwoPi;
  if (a < -kViewPi) return a + kViewTwoPi;
  return a;
}

Vector3 Unit(const Vector3& v) {
  const float length = fxmath::Length(v);
  return length > 0.0f ? fxmath::Scale(v, 1.0f / length) : v;
}

Vector3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

}  // namespace

void UpdateParticleRotation(Particle& p, const EmitterDefinition& d, float dt, const Matrix* frame) {
  if (d.Kind() == 6 || d.Kind() == 7) return;
  const uint32_t mode = (p.modeWord >> Particle::kFacingShift) & Particle::kFacingMask;
  if (mode == kModeStill) return;
  if (mode == kModeVelocityA || mode == kModeVelocityB) {
    const Vector3 moved = fxmath::Sub(p.position, p.previousPosition);
    // Without movement there is no heading, so the last one is kept.
    if (fxmath::Length(moved) == 0.0f) return;
    if ((p.flags & Particle::kFlagScreenSprite) != 0) {
      // Angle zero points towards negative y: a move of (1, 0) gives a quarter turn, pi / 2.
      p.angles.z = std::atan2(moved.x, -moved.y);
      return;
    }
    Vector3 direction = Unit(moved);
    if (frame != nullptr) direction = fxmath::TransformDirection(*frame, direction);
    // In these modes the x, y and z speeds carry the unit heading instead of a turn rate; w is
    // kept.
    p.angularSpeeds = {direction.x, direction.y, direction.z, p.angularSpeeds.w};
    return;
  }
  p.angles.x = WrapOnce(p.angles.x + dt * p.angularSpeeds.x);
  p.angles.y = WrapOnce(p.angles.y + dt * p.angularSpeeds.y);
  p.angles.z = WrapOnce(p.angles.z + dt * p.angularSpeeds.z);
}

Matrix OrientationFromVectors(const Vector3& forward, const Vector3& other, bool normalise) {
  Matrix m;
  m.SetIdentity();
  if (fxmath::Length(forward) <= 0.0f || fxmath::Length(other) <= 0.0f) return m;
  const Vector3 f = Unit(forward);
  Vector3 o = Unit(other);
  // Without normalise the side keeps the sine of the angle between the vectors as its length, 0.5
  // at 30 degrees.
  Vector3 side = Cross(o, f);
  if (normalise) {
    // Parallel vectors give no side, so a fixed one stands in; for f = (0, 0, 1) it makes o = (0,
    // -1, 0).
    side = fxmath::Length(side) > 0.0f ? Unit(side) : Vector3{-1.0f, 0.0f, 0.0f, 0.0f};
    o = Cross(f, side);
  }
  m.Build(side, f, o, {0.0f, 0.0f, 0.0f, 1.0f});
  return m;
}

void TransformParticleCorners(Particle& p, const EmitterDefinition& d, const FXView& view) {
  Matrix& m = p.view.orientation;
  const float offset = d.params[kViewParamDepthOffset];
  if (offset != 0.0f) {
    const Vector3 at = Translation(m);
    const Vector3 toEye = fxmath::Sub(view.eye, at);
    const float h = fxmath::Length(toEye);
    if (h > 0.0f) {
      // A positive offset makes t negative, a step away from the eye. With h = 10 and offset = 2,
      // t is -0.2: the centre lands 12 away and the rows grow by 1.2, so the apparent size holds.
      const float t = -offset / h;
      const Vector3 moved = fxmath::Add(at, fxmath::Scale(toEye, t));
      for (int row = 0; row < 3; ++row)
        for (int lane = 0; lane < 3; ++lane) m.m[row][lane] *= 1.0f - t;
      m.m[3][0] = moved.x;
      m.m[3][1] = moved.y;
      m.m[3][2] = moved.z;
    }
  }
  const int corners = d.Kind() == kViewKindTwoCorner ? 2 : Particle::kCorners;
  for (int i = 0; i < corners; ++i) {
    const Vector4& c = p.cornerOffsets[i];
    const Vector3 world = fxmath::TransformPoint(&m, {c.x, c.y, c.z, 0.0f});
    p.view.corners[i] = {world.x, world.y, world.z, 1.0f};
  }
}

Vector4 BlendTint(int mode, const Vector4& colour, const Vector4& tint) {
  Vector4 r = tint;
  if (mode == kTintMultiply) r = {colour.x * tint.x, colour.y * tint.y, colour.z * tint.z, 0.0f};
  else if (mode == kTintAdd) r = {colour.x + tint.x, colour.y + tint.y, colour.z + tint.z, 0.0f};
  else if (mode == kTintSubtract)
    r = {std::fmax(colour.x - tint.x, 0.0f), std::fmax(colour.y - tint.y, 0.0f), std::fmax(colour.z - tint.z, 0.0f),
         0.0f};
  // The division makes 5 the neutral tint for multiplying: 0.6 * 5 / 5 is 0.6.
  return {r.x / kTintDivisor, r.y / kTintDivisor, r.z / kTintDivisor, colour.w};
}

void EvaluateParticleColour(Particle& p, const EmitterDefinition& d, TrackPosition at, const Vector4* tint) {
  const bool angleFaded = (p.flags & Particle::kFlagViewAngleFade) != 0;
  const float age = angleFaded ? p.blend : p.emitterAge;
  const float life = angleFaded ? 1.0f : p.emitterLife;
  Vector4 colour = ApplyGradientsAt(d, p.colour0, age, life, at.index, at.fraction);
  if (tint != nullptr) colour = BlendTint(d.options[kViewOptionTintMode], colour, *tint);
  p.colour1 = colour;
}

float ParticleEyeDistance(Particle& p, const EmitterDefinition& d, const FXView& view, const Vector3& anchor,
                          bool placed, const Matrix* frame) {
  const uint8_t kind = d.Kind();
  float distance = 0.0f;
  // Kinds 6 and 7 without a placement fall through to the particle's own position.
  if (kind == 3 || ((kind == 6 || kind == 7) && placed)) distance = fxmath::Length(fxmath::Sub(anchor, view.eye));
  else if (kind != 2) distance = fxmath::Length(fxmath::Sub(fxmath::TransformPoint(frame, p.position), view.eye));
  p.view.eyeDistance = distance;
  return distance;
}

bool TestVisibleInView(Particle& p, const EmitterDefinition& d, const FXView& view) {
  float w = 0.0f;
  // The first corner with positive alpha is enough; w stays 0 when none has any.
  for (const Vector4& colour : p.view.cornerColours) {
    if (colour.w > 0.0f) {
      w = colour.w;
      break;
    }
  }
  bool visible = false;
  if ((p.flags & Particle::kFlagScreenSprite) != 0) {
    visible = w > 0.0f && p.position.z >= 0.0f;
  } else if (d.Kind() == kViewKindTwoCorner) {
    visible = true;
  } else if (w > 0.0f && p.view.eyeDistance < d.params[kViewParamMaxDistance]) {
    if (d.options[kViewOptionAlwaysVisible] != 0) {
      visible = true;
    } else {
      // A world size of 2, a current size of 3 and a shift of 0.5 give 1 * 3 * 1.5 = 4.5.
      float radius = 0.5f * p.worldSize;
      if (p.currentSize > 1.0f) radius *= p.currentSize;
      radius *= std::fabs(d.params[kViewParamShiftY]) + 1.0f;
      const Vector3 ahead = fxmath::Sub(Translation(p.view.orientation), view.eye);
      // Passes when the eye is inside the sphere or the sphere reaches past the plane through the
      // eye; the sides of the view are not tested.
      visible = radius > p.view.eyeDistance || Dot3(ahead, view.forward) > -radius;
    }
  }
  p.view.word = (p.view.word & ~ParticleViewBlock::kVisible) | (visible ? ParticleViewBlock::kVisible : 0u);
  return visible;
}

}  // namespace zyn
